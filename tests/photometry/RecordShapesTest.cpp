// Records shaped by a turn letter, by the order in which a symmetry stores
// its planes, or by a section without a gamma step among stepped ones load
// in the exports' curve loader and in the main window's table loader alike;
// a record that contradicts itself or carries no flux is refused by both,
// with a reason that names what is wrong.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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
using test::TStoredRecord;

// A direction and the value the record stores there, or at its mirror image.
struct TProbe {
  double c, gamma, expected;
};

TEST(RecordShapes, LoadsWhatTheLetterOrTheStoredOrderShapes) {
  const std::vector<double> circle = {0, 40, 90, 150, 200, 270, 330};
  const std::vector<double> fromC270 = {270, 300, 0, 60, 90};
  const std::vector<double> gamma = Regular(10, 90);
  const auto measured = [&](const char* letter) { return TStoredRecord{0, 0, circle, Steps(7, 10), gamma, letter}; };
  // Read as stored, without the filters: every plane its own.
  const std::vector<TProbe> asStored = {{200, 30, StoredValue(200, 30)}, {330, 60, StoredValue(330, 60)},
                                        {90, 0, StoredValue(90, 0)}};
  // C120 mirrors C60 and C240 mirrors C300 about C90-C270.
  const std::vector<TProbe> aboutC90 = {{120, 30, StoredValue(60, 30)}, {240, 30, StoredValue(300, 30)},
                                        {0, 90, StoredValue(0, 90)}};
  const struct {
    const char* what;
    TStoredRecord record;
    std::vector<TProbe> probes;
  } cases[] = {
      {"letter M over a measured circle", measured("M"), asStored},
      {"letter I over a measured circle", measured("I"), asStored},
      {"letter L over a measured circle", measured("L"), asStored},
      {"letter L over a measured circle, gamma angles stored", {0, 0, circle, {}, gamma, "L"}, asStored},
      {"symmetry 3 from C270 through C0 to C90", {3, 0, fromC270, Steps(5, 10), gamma}, aboutC90},
      {"letter L from C270 through C0 to C90", {0, 0, fromC270, Steps(5, 10), gamma, "L"}, aboutC90},
      {"symmetry 3 from C270, gamma angles stored", {3, 0, fromC270, {}, gamma}, aboutC90},
      {"a section of step 0 among steps of 5",
       {0, 90, {0, 90, 180, 270}, {5, 5, 0, 5}, Regular(5, 45)},
       {{90, 20, StoredValue(90, 20)}, {180, 45, StoredValue(180, 45)}, {270, 7.5, StoredValue(270, 7.5)}}},
      {"the first section of step 0 among steps of 5",
       {4, 0, {0, 30, 90}, {0, 5, 5}, Regular(5, 90)},
       {{330, 20, StoredValue(30, 20)}, {180, 45, StoredValue(0, 45)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const double inclination : {0.0, 30.0}) {
      std::optional<TCurveHeader> header;
      std::string reason;
      ASSERT_EQ(test::LoadCurve(c.record, test::StoredUnits(inclination), header, reason), kCurveLoaded) << reason;
      ASSERT_TRUE(test::LoadTable(c.record, test::StoredUnits(inclination)));
      if (inclination != 0) continue;
      const std::unique_ptr<TIntensityTable> table = test::LoadTable(c.record, test::StoredUnits());
      for (const TProbe& p : c.probes) {
        EXPECT_NEAR(CurveIntensity(*header, p.c, p.gamma, 0), p.expected, 1e-6 * p.expected) << "C" << p.c;
        // The window's table stands on whole degrees of gamma: between two
        // stored angles it reads the straight line between them as well.
        EXPECT_NEAR(TableIntensityAt(*table, p.c, p.gamma), p.expected, 1e-6 * p.expected) << "C" << p.c;
      }
    }
  }
}

// "I" averages each plane with its mirror image about C0-C180, "L" about
// C90-C270, "M" the four images of each quadrant: a measured circle of one
// value per plane, 100 at C0 doubling to 3200 at C330, reads the means.
TEST(RecordShapes, TheLetterAveragesAMeasuredCircle) {
  const std::vector<double> planes = {0, 30, 150, 180, 210, 330};
  const std::vector<double> stored = {100, 200, 400, 800, 1600, 3200};
  test::TSectionValues values;
  const std::vector<double> gamma = Regular(10, 90);
  for (const double v : stored) values.emplace_back(gamma.size(), v);
  const struct {
    const char* letter;
    std::vector<TProbe> probes;
  } cases[] = {
      {"M", {{30, 30, (200 + 3200 + 400 + 1600) / 4.0}, {150, 30, 1350}, {210, 60, 1350}, {330, 45, 1350},
             {0, 30, (100 + 100 + 800 + 800) / 4.0}, {180, 30, 450}}},
      {"I", {{30, 30, (200 + 3200) / 2.0}, {330, 30, 1700}, {150, 30, (400 + 1600) / 2.0}, {210, 30, 1000},
             {0, 30, 100}, {180, 30, 800}}},
      {"L", {{30, 30, (200 + 400) / 2.0}, {150, 30, 300}, {210, 30, (1600 + 3200) / 2.0}, {330, 30, 2400},
             {0, 30, (100 + 800) / 2.0}, {180, 30, 450}}},
  };
  for (const auto& c : cases) {
    for (const std::vector<double>& steps : {Steps(planes.size(), 10), std::vector<double>{}}) {
      SCOPED_TRACE(std::string(c.letter) + (steps.empty() ? ", gamma angles stored" : ", gamma step 10"));
      TStoredRecord record{0, 0, planes, steps, gamma, c.letter, 0};
      std::optional<TCurveHeader> header;
      std::string reason;
      ASSERT_EQ(test::LoadCurve(record, test::StoredUnits(), header, reason, &values), kCurveLoaded) << reason;
      const std::unique_ptr<TIntensityTable> table = test::LoadTable(record, test::StoredUnits(), &values);
      ASSERT_TRUE(table);
      for (const TProbe& p : c.probes) {
        EXPECT_NEAR(CurveIntensity(*header, p.c, p.gamma, 0), p.expected, 1e-6 * p.expected) << "C" << p.c;
        EXPECT_NEAR(TableIntensityAt(*table, p.c, p.gamma), p.expected, 1e-6 * p.expected) << "C" << p.c;
      }
    }
  }
}

// A gamma step that puts values elsewhere than the data block's angles say
// is refused, in every section and whether the record is regular or not; a
// block without angles is read by its step. Values at one gamma angle span
// no solid angle.
TEST(RecordShapes, RefusesARecordThatContradictsItselfOrCarriesNoFlux) {
  const std::vector<double> four = {0, 90, 180, 270};
  const std::vector<double> at5 = Regular(5, 90);
  const struct {
    const char* what;
    TStoredRecord record;
    int code;  // kCurveLoaded: the record holds together
    std::string reason;
  } cases[] = {
      {"steps of 10 over blocks 5 apart", {0, 90, four, Steps(4, 10), at5}, kCurveBadSectionData,
       "section 1 of 4: the gamma step 10° puts value 2 at gamma 10°, its data block at 5°"},
      {"steps of 2.5 over blocks 5 apart", {0, 90, four, Steps(4, 2.5), at5}, kCurveBadSectionData,
       "section 1 of 4: the gamma step 2.5° puts value 2 at gamma 2.5°, its data block at 5°"},
      {"one step of 10 among steps of 5", {0, 90, four, {5, 5, 10, 5}, at5}, kCurveBadSectionData,
       "section 3 of 4: the gamma step 10° puts value 2 at gamma 10°, its data block at 5°"},
      {"one step of 10 among steps of 0", {0, 90, four, {0, 0, 0, 10}, at5}, kCurveBadSectionData,
       "section 4 of 4: the gamma step 10° puts value 2 at gamma 10°, its data block at 5°"},
      {"uneven planes, steps of 10 over blocks 5 apart", {0, 0, {0, 45, 90, 200}, Steps(4, 10), at5},
       kCurveBadSectionData, "section 1 of 4: the gamma step 10° puts value 2 at gamma 10°, its data block at 5°"},
      {"the last value off its step", {1, 0, {0}, {5}, {0, 5, 10, 15, 21}}, kCurveBadSectionData,
       "section 1 of 1: the gamma step 5° puts value 5 at gamma 20°, its data block at 21°"},
      {"one value in each section", {0, 90, four, Steps(4, 5), {0}}, kCurveNoLight,
       "every section holds a single value: the record carries no flux"},
      {"one section of one value", {1, 0, {0}, {5}, {0}}, kCurveNoLight,
       "every section holds a single value: the record carries no flux"},
      {"steps of 5 over blocks 5 apart", {0, 90, four, Steps(4, 5), at5}, kCurveLoaded, ""},
      {"steps of 5 over blocks without angles", {0, 90, four, Steps(4, 5), std::vector<double>(19, 0.0)},
       kCurveLoaded, ""},
      {"blocks within a twentieth of a degree of their steps", {1, 0, {0}, {2.5}, {0, 2.5, 5.04, 7.46, 10}},
       kCurveLoaded, ""},
      {"two values in each section", {0, 90, four, Steps(4, 90), {0, 90}}, kCurveLoaded, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const double inclination : {0.0, 30.0}) {
      std::optional<TCurveHeader> header;
      std::string reason;
      EXPECT_EQ(test::LoadCurve(c.record, test::StoredUnits(inclination), header, reason), c.code);
      EXPECT_EQ(reason, c.reason);
      EXPECT_EQ(test::LoadTable(c.record, test::StoredUnits(inclination)) != nullptr, c.code == kCurveLoaded);
    }
  }
}

}  // namespace
}  // namespace zo
