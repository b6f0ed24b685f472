// Random records drawn from every field that shapes a curve: symmetry keys
// and turn letters, plane spacings and uneven planes in the orders their
// symmetry stores them, gamma steps (0 among them) and stored gamma angles.
// A sound record loads in both loaders and carries the flux of its stored
// data, integrated here on their own: straight lines between gamma angles
// and between planes, mirrored as its symmetry says. A record spoiled by a
// step its data block contradicts, or by a single value per section, is
// refused by both with its reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "PhotometryFixtures.h"
#include "photometry/AngleGridFlux.h"
#include "photometry/StoredCurveGrid.h"
#include "photometry/StoredRecord.h"

namespace zo {
namespace {

using test::TSectionValues;
using test::TStoredRecord;

// One plane of the record's reading over the circle.
struct TModelPlane {
  double c;
  std::size_t section;  // the stored section it reads
};

double OnCircle(double c) {
  c = std::fmod(c + 720, 360.0);
  return c > 360 - 1e-6 ? 0.0 : c;
}

bool KindFromLetter(const TStoredRecord& r) {
  return r.letter == "E" || r.letter == "H" || r.letter == "I" || r.letter == "L" || r.letter == "M";
}

int KindOf(const TStoredRecord& r) {
  if (r.letter == "E" || r.letter == "H") return 1;
  if (r.letter == "I") return 2;
  if (r.letter == "L") return 3;
  if (r.letter == "M") return 4;
  return r.kind;
}

bool KeptBy(int kind, double c) {
  return kind == 2 ? c <= 180 : kind == 3 ? c <= 90 || c >= 270 : kind == 4 ? c <= 90 : true;
}

std::vector<double> ImagesOf(int kind, double c) {
  switch (kind) {
    case 2: return {c, 360 - c};
    case 3: return {c, 180 - c};
    case 4: return {c, 180 - c, 180 + c, 360 - c};
    default: return {c};
  }
}

// The planes of the circle and the sections they read: a single section
// stands for the whole circle; planes stored for symmetry 2, 3 or 4 stand
// also at their mirror images, unless a turn letter's symmetry meets planes
// past the part it keeps: then the record holds the measured circle as it
// is. Several planes of a rotational record are read as they stand.
std::vector<TModelPlane> CircleOf(const TStoredRecord& r) {
  const int kind = KindOf(r);
  if (r.planes.size() == 1) return {{0, 0}};
  const bool pastKept = std::ranges::any_of(r.planes, [&](double c) { return !KeptBy(kind, c); });
  const bool asStored = kind < 2 || (KindFromLetter(r) && pastKept);
  std::vector<TModelPlane> planes;
  for (std::size_t i = 0; i < r.planes.size(); ++i)
    for (const double image : asStored ? std::vector<double>{r.planes[i]} : ImagesOf(kind, r.planes[i]))
      planes.push_back({OnCircle(image), i});
  std::ranges::stable_sort(planes, {}, &TModelPlane::c);
  std::vector<TModelPlane> unique;
  for (const TModelPlane& p : planes)
    if (unique.empty() || p.c - unique.back().c > 1e-6) unique.push_back(p);
  return unique;
}

// ∫ I sin γ dγ of one section read along straight lines between its angles.
double PlaneIntegral(const std::vector<double>& gammas, const std::vector<double>& values) {
  double sum = 0;
  for (std::size_t k = 1; k < gammas.size(); ++k)
    sum += test::StraightSegmentIntegral(gammas[k - 1] * kDegToRad, gammas[k] * kDegToRad, values[k - 1], values[k]);
  return sum;
}

// Each plane weighs half the angles to its neighbours over the circle.
double RecordFlux(const TStoredRecord& r, const TSectionValues& values) {
  const std::vector<TModelPlane> circle = CircleOf(r);
  if (circle.size() == 1) return kTwoPi * PlaneIntegral(r.gammas, values[circle[0].section]);
  double flux = 0;
  for (std::size_t p = 0; p < circle.size(); ++p) {
    const double before = circle[p].c - (p == 0 ? circle.back().c - 360 : circle[p - 1].c);
    const double after = (p + 1 == circle.size() ? circle[0].c + 360 : circle[p + 1].c) - circle[p].c;
    flux += (before + after) / 2 * kDegToRad * PlaneIntegral(r.gammas, values[circle[p].section]);
  }
  return flux;
}

class TRecordDraw {
 public:
  explicit TRecordDraw(unsigned seed) : random_(seed) {}

  double Uniform(double a, double b) { return std::uniform_real_distribution<>(a, b)(random_); }
  int Pick(int a, int b) { return std::uniform_int_distribution<int>(a, b)(random_); }

  TStoredRecord Record() {
    TStoredRecord r;
    const char* const letters[] = {"", "", "", "E", "H", "I", "L", "M", "A", "B"};
    r.letter = letters[Pick(0, 9)];
    r.kind = Pick(0, 4);
    const int kind = KindOf(r);
    if (kind == 1) {
      r.planes = {0};
      if (Pick(0, 2) == 0) UnevenPlanes(r, 0);  // a rotational record of several planes
    } else if (Pick(0, 1) == 0) {
      const double spacings[] = {5, 10, 15, 22.5, 30, 45, 90};
      r.spacing = spacings[Pick(0, 6)];
      const int circle = static_cast<int>(std::lround(360 / r.spacing));
      for (int i = 0; i < PlanesForSymmetry(circle, kind); ++i)
        r.planes.push_back(std::fmod((kind == 3 ? 270 : 0) + i * r.spacing, 360));
    } else {
      // A turn letter's symmetry may meet a measured circle.
      UnevenPlanes(r, KindFromLetter(r) && Pick(0, 1) == 0 ? 0 : kind);
    }
    Gammas(r);
    return r;
  }

  TSectionValues Values(const TStoredRecord& r) {
    TSectionValues values;
    for (std::size_t i = 0; i < r.planes.size(); ++i) {
      std::vector<double>& plane = values.emplace_back();
      for (std::size_t k = 0; k < r.gammas.size(); ++k) plane.push_back(Uniform(1, 1000));
    }
    return values;
  }

 private:
  // Planes within the part of the circle the symmetry keeps, rising from C0,
  // or for symmetry 3 either so or from C270 through C0 to C90.
  void UnevenPlanes(TStoredRecord& r, int kind) {
    const double last = kind == 2 ? 180 : kind == 3 || kind == 4 ? 90 : 359.5;
    const int count = Pick(2, 12);
    while (static_cast<int>(r.planes.size()) < count) {
      double c = std::round(Uniform(0, last) * 2) / 2;
      if (kind == 3 && Pick(0, 1) == 0) c = 360 - std::max(c, 0.5);
      if (std::ranges::find(r.planes, c) == r.planes.end()) r.planes.push_back(c);
    }
    std::ranges::sort(r.planes);
    if (kind == 3 && Pick(0, 1) == 0)
      std::ranges::stable_partition(r.planes, [](double c) { return c >= 270; });
  }

  // A common step, the same with one section of step 0, or stored angles.
  void Gammas(TStoredRecord& r) {
    const double last = Pick(0, 1) == 0 ? 90 : 180;
    const int form = Pick(0, 2);
    if (form < 2) {
      const double steps[] = {1, 2.5, 5, 10, 22.5};
      const double step = steps[Pick(0, 4)];
      r.gammas = test::Regular(step, last);
      r.steps = test::Steps(r.planes.size(), step);
      if (form == 1) r.steps[static_cast<std::size_t>(Pick(0, static_cast<int>(r.planes.size()) - 1))] = 0;
    } else {
      r.gammas = {0, last};
      while (r.gammas.size() < 8) r.gammas.push_back(std::round(Uniform(1, last - 1) * 2) / 2);
      std::ranges::sort(r.gammas);
      r.gammas.erase(std::unique(r.gammas.begin(), r.gammas.end()), r.gammas.end());
      r.steps = test::Steps(r.planes.size(), 0);
    }
  }

  std::mt19937 random_;
};

std::string Described(const TStoredRecord& r) {
  std::string text = "kind " + std::to_string(r.kind) + " letter \"" + r.letter + "\" spacing " +
                     std::to_string(r.spacing) + " planes";
  for (const double c : r.planes) text += " " + std::to_string(c);
  text += " steps";
  for (const double s : r.steps) text += " " + std::to_string(s);
  return text + " gammas " + std::to_string(r.gammas.size()) + " to " + std::to_string(r.gammas.back());
}

TEST(RandomRecords, SoundRecordsCarryTheFluxOfTheirDataAndSpoiledOnesAreRefused) {
  TRecordDraw draw(10404);
  int loaded = 0, contradicted = 0, flat = 0;
  for (int n = 0; n < 400; ++n) {
    TStoredRecord r = draw.Record();
    TSectionValues values = draw.Values(r);
    // A quarter of the records are spoiled: a stepped section whose step
    // doubles against its data block, or a single value per section.
    int expected = kCurveLoaded;
    std::string reason;
    const int spoil = draw.Pick(0, 7);
    const auto stepped = std::ranges::find_if(r.steps, [](double s) { return s > 0; });
    if (spoil == 0 && stepped != r.steps.end()) {
      *stepped *= 2;
      expected = kCurveBadSectionData;
      // Named by its data block's angles, or by values its step puts past 180°.
      reason = "section " + std::to_string(stepped - r.steps.begin() + 1) + " of " + std::to_string(r.planes.size());
    } else if (spoil == 1) {
      r.gammas.resize(1);
      for (std::vector<double>& plane : values) plane.resize(1);
      expected = kCurveNoLight;
      reason = "every section holds a single value: the record carries no flux";
    }
    SCOPED_TRACE("record " + std::to_string(n) + ": " + Described(r));

    TCurveLoadOptions options = test::StoredUnits();
    options.KeepStoredGrid = true;
    std::optional<TCurveHeader> header;
    std::string refusal;
    ASSERT_EQ(test::LoadCurve(r, options, header, refusal, &values), expected) << refusal;
    ASSERT_EQ(test::LoadTable(r, options, &values) != nullptr, expected == kCurveLoaded);
    if (expected != kCurveLoaded) {
      EXPECT_EQ(refusal.substr(0, reason.size()), reason);
      ++(expected == kCurveNoLight ? flat : contradicted);
      continue;
    }
    const std::optional<TAngleGrid> grid = StoredCurveGrid(*header);
    ASSERT_TRUE(grid);
    const double flux = RecordFlux(r, values);
    EXPECT_NEAR(AngleGridFlux(*grid), flux, 1e-6 * flux);
    if (n % 4 == 0) {
      std::optional<TCurveHeader> tilted;
      EXPECT_EQ(test::LoadCurve(r, test::StoredUnits(30), tilted, refusal, &values), kCurveLoaded) << refusal;
    }
    ++loaded;
  }
  EXPECT_GT(loaded, 250);
  EXPECT_GT(contradicted, 20);
  EXPECT_GT(flat, 20);
}

}  // namespace
}  // namespace zo
