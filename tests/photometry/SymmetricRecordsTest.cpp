// Records stored for a symmetry read the same at a plane and at its mirror
// image, whatever the spacing of their planes and gamma angles; a record
// whose planes its symmetry cannot mirror is refused at load with its reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "photometry/CurveIntensity.h"
#include "photometry/IntensityAt.h"
#include "photometry/StoredRecord.h"

namespace zo {
namespace {

using test::Regular;
using test::Steps;
using test::StoredValue;
using test::TSectionValues;
using test::TStoredRecord;

int Load(const TStoredRecord& r, std::optional<TCurveHeader>& header, std::string& reason, double inclination = 0,
         const TSectionValues* values = nullptr) {
  return test::LoadCurve(r, test::StoredUnits(inclination), header, reason, values);
}

// Uneven planes of a half or a quarter, regular and uneven gamma angles: the
// mirror image of a stored plane reads that plane's values. The expected
// values are the stored ones at the mirrored angle, between two stored planes
// the straight line between them.
TEST(SymmetricRecords, UnevenPlanesReadTheirMirrorImages) {
  const std::vector<double> half = {0, 20, 45, 90, 135, 160, 180};
  const std::vector<double> quarter = {0, 30, 90};
  const std::vector<double> evenGamma = Regular(10, 90);
  const std::vector<double> unevenGamma = {0, 2.5, 10, 30, 60, 90};
  const struct {
    const char* what;
    TStoredRecord record;
    double c, gamma, expected;
  } cases[] = {
      {"half, C270 is C90", {2, 0, half, Steps(7, 10), evenGamma}, 270, 30, StoredValue(90, 30)},
      {"half, C200 is C160", {2, 0, half, Steps(7, 10), evenGamma}, 200, 60, StoredValue(160, 60)},
      {"half, C340 is C20", {2, 0, half, Steps(7, 10), evenGamma}, 340, 0, StoredValue(20, 0)},
      // C315 mirrors C45.
      {"half, C315 is C45", {2, 0, half, Steps(7, 10), evenGamma}, 315, 90, StoredValue(45, 90)},
      {"half of uneven gamma, C270 is C90", {2, 0, half, {}, unevenGamma}, 270, 30, StoredValue(90, 30)},
      {"quarter, C270 is C90", {4, 0, quarter, Steps(3, 10), evenGamma}, 270, 30, StoredValue(90, 30)},
      {"quarter, C180 is C0", {4, 0, quarter, Steps(3, 10), evenGamma}, 180, 30, StoredValue(0, 30)},
      // C135 mirrors C45, a quarter of the way from C30 to C90: 130 + 60 / 4.
      {"quarter, C135 is C45", {4, 0, quarter, Steps(3, 10), evenGamma}, 135, 0, 145},
      {"quarter, C330 is C30", {4, 0, quarter, Steps(3, 10), evenGamma}, 330, 60, StoredValue(30, 60)},
      // About C90-C270: C180 mirrors C0, C120 mirrors C60.
      {"C270 to C90, C180 is C0", {3, 0, {0, 60, 90, 270, 300}, Steps(5, 10), evenGamma}, 180, 30,
       StoredValue(0, 30)},
      {"C270 to C90, C120 is C60", {3, 0, {0, 60, 90, 270, 300}, Steps(5, 10), evenGamma}, 120, 30,
       StoredValue(60, 30)},
      {"C270 to C90, C240 is C300", {3, 0, {0, 60, 90, 270, 300}, Steps(5, 10), evenGamma}, 240, 30,
       StoredValue(300, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<TCurveHeader> header;
    std::string reason;
    ASSERT_EQ(Load(c.record, header, reason), kCurveLoaded) << reason;
    EXPECT_NEAR(CurveIntensity(*header, c.c, c.gamma, 0), c.expected, 1e-6 * c.expected);
  }
}

// The planes of a regular grid must fall on the mirror planes of its
// symmetry; a plane stored outside the part of the circle its looked-up
// symmetry keeps has no place to be mirrored from.
TEST(SymmetricRecords, RefusesWhatItsSymmetryCannotMirror) {
  const std::vector<double> gamma = Regular(10, 90);
  const auto regular = [&](int kind, double spacing, int sections) {
    std::vector<double> planes;
    for (int i = 0; i < sections; ++i) planes.push_back(i * spacing);
    return TStoredRecord{kind, spacing, planes, Steps(static_cast<std::size_t>(sections), 10), gamma};
  };
  const struct {
    const char* what;
    TStoredRecord record;
    int code;
    std::string reason;
  } cases[] = {
      {"20° planes, symmetry 4", regular(4, 20, 5), kCurveBadSections,
       "18 planes of 20° are not a multiple of 4 as symmetry 4 needs"},
      {"24° planes, symmetry 2", regular(2, 24, 8), kCurveBadSections,
       "15 planes of 24° are not a multiple of 2 as symmetry 2 needs"},
      {"24° planes, symmetry 3", regular(3, 24, 8), kCurveBadSections,
       "15 planes of 24° are not a multiple of 4 as symmetry 3 needs"},
      // Planes 20° apart from C0 miss C90 and C270, the mirror planes.
      {"20° planes, symmetry 3", regular(3, 20, 10), kCurveBadSections,
       "18 planes of 20° are not a multiple of 4 as symmetry 3 needs"},
      {"60° planes, symmetry 4", regular(4, 60, 2), kCurveBadSections,
       "6 planes of 60° are not a multiple of 4 as symmetry 4 needs"},
      {"a quarter with a plane at C120", {4, 0, {0, 45, 120}, Steps(3, 10), gamma}, kCurveBadPlaneSpacing,
       "section 3 of 3: C angle 120° lies outside the part of the circle symmetry 4 keeps"},
      {"a half with a plane at C200", {2, 0, {0, 90, 200}, Steps(3, 10), gamma}, kCurveBadPlaneSpacing,
       "section 3 of 3: C angle 200° lies outside the part of the circle symmetry 2 keeps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const double inclination : {0.0, 30.0}) {
      std::optional<TCurveHeader> header;
      std::string reason;
      EXPECT_EQ(Load(c.record, header, reason, inclination), c.code);
      EXPECT_EQ(reason, c.reason);
    }
  }
  // The same grids with a symmetry they can carry load.
  for (const TStoredRecord& sound : {regular(2, 20, 10), regular(0, 24, 15), regular(4, 30, 4)}) {
    std::optional<TCurveHeader> header;
    std::string reason;
    EXPECT_EQ(Load(sound, header, reason), kCurveLoaded) << reason;
  }
}

// Random records of every symmetry, even and uneven planes, gamma steps and
// stored gamma angles: the table that the main window's loader fills reads,
// at each of its planes and whole gamma degrees, what the curve the export
// loads reads there. A record the curve loader takes, the table loader takes.
TEST(SymmetricRecords, TheTableAndTheCurveReadAlike) {
  std::mt19937 random(9302);
  const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<>(a, b)(random); };
  const auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
  int compared = 0;
  // Each record is re-sampled whole by both loaders: a few hundred, probed
  // a dozen times each, keep the test within seconds under the sanitizers.
  for (int n = 0; n < 400; ++n) {
    TStoredRecord r;
    const int kinds[] = {0, 2, 3, 4};
    r.kind = kinds[pick(0, 3)];
    if (pick(0, 1) == 0) {
      // Uneven planes within the part of the circle the symmetry keeps.
      const double last = r.kind == 0 ? 359.5 : r.kind == 2 ? 180 : 90;
      for (int count = pick(2, 12); static_cast<int>(r.planes.size()) < count;) {
        double c = std::round(uniform(0, last) * 2) / 2;
        if (r.kind == 3 && pick(0, 1) == 0) c = 360 - std::max(c, 0.5);
        if (std::ranges::find(r.planes, c) == r.planes.end()) r.planes.push_back(c);
      }
      std::ranges::sort(r.planes);
    } else {
      const double spacings[] = {5, 10, 15, 22.5, 30, 45, 90};
      r.spacing = spacings[pick(0, 6)];
      const int circle = static_cast<int>(std::lround(360 / r.spacing));
      const int stored = PlanesForSymmetry(circle, r.kind);
      for (int i = 0; i < stored; ++i) r.planes.push_back(std::fmod((r.kind == 3 ? 270 : 0) + i * r.spacing, 360));
    }
    const double lastGamma = pick(0, 1) == 0 ? 90 : 180;
    double step = 0;
    if (pick(0, 1) == 0) {
      const double steps[] = {1, 2.5, 5, 10};
      step = steps[pick(0, 3)];
      for (double g = 0; g <= lastGamma + 1e-9; g += step) r.gammas.push_back(g);
    } else {
      r.gammas = {0, lastGamma};
      while (r.gammas.size() < 8) r.gammas.push_back(std::round(uniform(1, lastGamma - 1) * 2) / 2);
      std::ranges::sort(r.gammas);
      r.gammas.erase(std::unique(r.gammas.begin(), r.gammas.end()), r.gammas.end());
    }
    r.steps = Steps(r.planes.size(), step);
    TSectionValues values;
    for (std::size_t i = 0; i < r.planes.size(); ++i) {
      std::vector<double>& plane = values.emplace_back();
      for (std::size_t k = 0; k < r.gammas.size(); ++k) plane.push_back(uniform(1, 1000));
    }
    SCOPED_TRACE("record " + std::to_string(n) + ": kind " + std::to_string(r.kind) + ", spacing " +
                 std::to_string(r.spacing) + ", " + std::to_string(r.planes.size()) + " planes, gamma step " +
                 std::to_string(step));

    std::optional<TCurveHeader> header;
    std::string reason;
    if (Load(r, header, reason, 0, &values) != kCurveLoaded) continue;
    const std::unique_ptr<TIntensityTable> table = test::LoadTable(r, test::StoredUnits(), &values);
    ASSERT_TRUE(table);
    for (int probe = 0; probe < 12; ++probe) {
      const auto p = static_cast<std::size_t>(pick(0, table->PlaneCount - 1));
      const double c = table->PlaneAngles[p];
      const double g = pick(0, static_cast<int>(lastGamma));
      const double expected = CurveIntensity(*header, c, g, 0);
      ASSERT_NEAR(TableIntensityAt(*table, c, g), expected, 1e-6 * (1 + expected)) << "C" << c << " gamma " << g;
    }
    ++compared;
  }
  EXPECT_GT(compared, 250);
}

}  // namespace
}  // namespace zo
