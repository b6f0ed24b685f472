/*
 * Checks how photometric curves and intensity tables are carried over into one another.
 * ProcessCurveData brings values onto a grid of whole degrees of gamma, applies a factor and
 * optional filters, and hands values back to the curve when a filter or a rebuild has changed
 * them; ResampleCurveToGrid is also tested on its own. The tests build curves from closed-form
 * distributions, so the expected values can be worked out by hand, and several pass the table on
 * to ComputePhotometricClasses to see that its flux survived. Table planes are indexed from 0,
 * while curve.Section(i) counts from 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PhotometryFixtures.h"
#include "photometry/CurveIntensity.h"
#include "photometry/OrientIntensityTable.h"
#include "photometry/PhotometricClasses.h"
#include "photometry/ProcessCurveData.h"
#include "photometry/ResampleCurveToGrid.h"

namespace zo {
namespace {

using test::MakeCurve;

// Gamma adds at most 0.18, so a value tells which plane it came from, and a swapped or wrongly
// mixed plane shows up at once.
double RisingByPlane(double c, double gamma) { return 1 + c + gamma / 1000; }

// An irregular curve: sections at uneven angles, gamma angles at uneven steps
// (the first section has no gamma step), values from the distribution.
TCurveHeader IrregularCurve(const std::vector<double>& planes, const std::vector<double>& gammas,
                            const test::TDistribution& intensity) {
  TCurveHeader curve = AllocCurve(static_cast<int>(planes.size())).value();
  curve.PlaneCount = curve.StoredPlaneCount = curve.SectionCount;
  for (std::size_t i = 0; i < planes.size(); ++i) {
    // Sections is indexed from 0 here, unlike Section(i), which starts at 1.
    TCurveSection& section = curve.Sections[i];
    section.PlaneAngle = planes[i];
    section.ValueCount = static_cast<std::uint8_t>(gammas.size());
    for (std::size_t k = 0; k < gammas.size(); ++k) {
      section.Data.SetAngle(static_cast<int>(k), gammas[k]);
      section.Data.SetValue(static_cast<int>(k), intensity(planes[i], gammas[k]));
    }
  }
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in a
  // function that returns a curve.
  EXPECT_TRUE(CheckCurveSections(curve));
  return curve;
}

std::vector<double> EveryDegreeUpTo(double last, double step) {
  std::vector<double> angles;
  // The margin of 1e-9 keeps the last angle in when the summed steps overshoot it by a rounding
  // error. Up to 90 in steps of 2.5 this gives 37 angles.
  for (double a = 0; a <= last + 1e-9; a += step) angles.push_back(a);
  return angles;
}

// A curve row without filter fields still hands on a table of the whole
// circle on whole degrees, with the steps, angles and extremes of its planes:
// classified, the Lambertian of 800 lm (π·I0) has a light output ratio of 80,
// and the table can be tilted.
TEST(ProcessCurveData, RegularCurveWithoutFiltersStillFillsTheTable) {
  const auto dimmed = [](double c, double gamma) { return 0.8 * test::CosineDownlight(c, gamma); };
  // Thirteen sections 15° apart cover C0 to C180 and 37 values 5° apart cover gamma 0 to 180; the
  // other half of the 24 planes has to come from the symmetry.
  TCurveHeader curve = MakeCurve(2, 24, 13, 15, 5, 37, dimmed);
  const TCurveHeader before = curve;
  auto table = std::make_unique<TIntensityTable>();
  ProcessCurveData(std::nullopt, *table, curve, 1, TCurveProcessing::CurveToTable, 0);
  EXPECT_EQ(curve.Sections, before.Sections);
  ASSERT_EQ(table->PlaneCount, 24);
  for (std::size_t p = 0; p < 24; ++p) {
    EXPECT_EQ(table->GammaSteps[p], 1) << p;
    EXPECT_EQ(table->PlaneAngles[p], 15.0 * static_cast<double>(p)) << p;
    EXPECT_NEAR(table->MaxValues[p], 800 / kPi, 1e-9) << p;
    EXPECT_EQ(table->MaxPositions[p], 0) << p;
    // Gamma 60 is one of the stored angles, so no interpolation error enters: 800/π · cos 60° =
    // 400/π.
    EXPECT_NEAR(table->Intensities[p][60], 400 / kPi, 1e-9) << p;
  }
  TPhotometricClasses classes;
  ASSERT_TRUE(ComputePhotometricClasses(*table, 1000, classes));
  // 800 lm out of the 1000 passed in make 80; the tolerance is 0.5 % of that.
  EXPECT_NEAR(classes.LightOutputRatio, 80, 0.4);
  EXPECT_TRUE(OrientIntensityTable(*table, 0, 30));
}

TEST(ProcessCurveData, FiltersThatDoNothingWriteNothingBack) {
  TCurveHeader curve = MakeCurve(0, 4, 4, 90, 1, 181, RisingByPlane);
  const TCurveHeader before = curve;
  auto table = std::make_unique<TIntensityTable>();
  // These filter fields change no value, so the curve must keep its sections while the table is
  // filled all the same.
  ProcessCurveData(TCurveFilterFields{1, "B", 0}, *table, curve, 1, TCurveProcessing::CurveToTable, 0);
  EXPECT_EQ(curve.Sections, before.Sections);
  EXPECT_EQ(table->PlaneCount, 4);
  EXPECT_NEAR(table->Intensities[1][10], RisingByPlane(90, 10),
              1e-9);  // copied in for the filters
}

TEST(ProcessCurveData, SymmetrisedRegularCurveTakesTheTablesPlanes) {
  TCurveHeader curve = MakeCurve(0, 4, 4, 90, 1, 181, RisingByPlane);
  auto table = std::make_unique<TIntensityTable>();
  // Here the filter does change the values, so the curve is rewritten from the table.
  ProcessCurveData(TCurveFilterFields{0, "M", 0}, *table, curve, 1, TCurveProcessing::CurveToTable, 0);
  ASSERT_EQ(curve.SectionCount, 4);
  EXPECT_EQ(curve.PlaneSpacing, 90);
  EXPECT_EQ(curve.StoredPlaneCount, 4);
  // Mirrored about both planes, C0 and C180 share their mean, and so do C90 and
  // C270.
  const double means[2] = {(RisingByPlane(0, 20) + RisingByPlane(180, 20)) / 2, (RisingByPlane(90, 20) + RisingByPlane(270, 20)) / 2};
  for (int i = 1; i <= 4; ++i) {
    const TCurveSection& section = *curve.Section(i);
    EXPECT_EQ(section.PlaneAngle, (i - 1) * 90.0);
    EXPECT_EQ(section.ValueCount, 181);
    EXPECT_EQ(section.GammaStep, 1);
    // Section i answers to table plane i - 1, and the maximum is taken over without rounding,
    // hence the exact comparison.
    EXPECT_EQ(section.MaxValue, table->MaxValues[static_cast<std::size_t>(i - 1)]);
    // At gamma 20 the planes start as 1.02, 91.02, 181.02 and 271.02. Sections 1 and 3 end at
    // 91.02, sections 2 and 4 at 181.02.
    EXPECT_NEAR(section.Data.Value(20), means[(i - 1) % 2], 1e-6) << i;
  }
}

// A curve stored every 5° as a half circle goes into the table on the table's
// own grid: whole degrees, all planes of the circle. The gamma limit then
// holds at its angle, and the curve takes the filtered values back on the
// same grid.
TEST(ProcessCurveData, CurvesGoIntoTheTableOnItsGrid) {
  const auto split = test::SplitSeventyThirty;
  TCurveHeader curve = MakeCurve(2, 24, 13, 15, 5, 37, split);
  auto table = std::make_unique<TIntensityTable>();
  // The last filter field is the gamma limit: light above 90° is cut off, which leaves the 700 lm
  // of the lower half.
  ProcessCurveData(TCurveFilterFields{0, "", 90}, *table, curve, 1, TCurveProcessing::CurveToTable, 0);
  ASSERT_EQ(table->PlaneCount, 24);
  // Gamma 12, 47 and 89 lie between the stored 5° steps and are interpolated, hence the tolerance
  // of 0.2 % of the peak. Plane 20, at 300°, lies outside the stored half circle.
  for (const std::size_t g : {0, 12, 47, 89}) {
    for (const std::size_t p : {0, 7, 20})
      EXPECT_NEAR(table->Intensities[p][g], split(0, static_cast<double>(g)), 0.002 * split(0, 0))
          << p << " " << g;
  }
  TPhotometricClasses classes;
  ASSERT_TRUE(ComputePhotometricClasses(*table, 1000, classes));
  EXPECT_NEAR(classes.LightOutputRatio, 70, 0.35);
  // The cones end at cosines 0.75, 0.5 and 0.25, and a Lambertian half holds 1 - cos² of its flux
  // inside them: 0.4375, 0.75 and 0.9375, rounded to 44, 75 and 94. The fourth figure is 100
  // because nothing is left above the horizon, and the last is the light output ratio.
  EXPECT_EQ(classes.FluxCode, (TFiveFigures{44, 75, 94, 100, 70}));

  EXPECT_EQ(curve.GammaStep, 1);
  for (const int s : {1, 7, 13}) {
    EXPECT_EQ(curve.Section(s)->GammaStep, 1) << s;
    EXPECT_EQ(curve.Section(s)->ValueCount, 181) << s;
    EXPECT_NEAR(curve.Section(s)->Data.Value(47), split(0, 47), 0.002 * split(0, 0)) << s;
    // Before the limit this direction held 300/π · 0.5, about 48, so a zero shows that the cut
    // reached the curve as well.
    EXPECT_EQ(CurveIntensity(curve, (s - 1) * 15, 120, 0), 0) << s;
  }
}

TEST(ProcessCurveData, IrregularCurveIsRebuiltOnTheRegularGrid) {
  TCurveHeader curve = IrregularCurve({0, 50, 130, 200, 300}, {0, 5, 20, 45, 90, 180},
                                      [](double c, double gamma) { return 100 + c / 10 + gamma / 100; });
  curve.SymmetryKind = 2;
  // The rebuild depends on the curve being flagged as irregular; without a flag the checks below
  // would test another path.
  ASSERT_NE(curve.GridFlags, 0);
  auto table = std::make_unique<TIntensityTable>();
  ProcessCurveData(std::nullopt, *table, curve, 2, TCurveProcessing::CurveToTable, 0);

  EXPECT_EQ(curve.SectionCount, 72);
  EXPECT_EQ(curve.PlaneCount, 72);
  // All 72 planes are present as sections, yet the stored count is that of the half circle which
  // symmetry kind 2 needs: 72 / 2 + 1 = 37, C0 to C180 in steps of 5°.
  EXPECT_EQ(curve.StoredPlaneCount, 37);
  EXPECT_EQ(curve.PlaneSpacing, 5);
  EXPECT_EQ(curve.GammaStep, 1);
  EXPECT_EQ(curve.GridFlags, 0);
  EXPECT_EQ(table->GridFlags, 0);
  EXPECT_EQ(table->SymmetryCode, 1);
  ASSERT_EQ(table->PlaneCount, 72);
  for (int p = 1; p <= 72; ++p) {
    const auto pi = static_cast<std::size_t>(p - 1);
    EXPECT_EQ(table->GammaSteps[pi], 1);
    EXPECT_EQ(table->PlaneAngles[pi], (p - 1) * 5.0);
    EXPECT_EQ(curve.Section(p)->ValueCount, 181);
    EXPECT_EQ(curve.Section(p)->PlaneAngle, (p - 1) * 5.0);
  }
  // Plane C25 lies between the sections at 0 and 50, gamma 10 between 5 and 20;
  // the grid carries the factor 2.
  EXPECT_NEAR(table->Intensities[5][10], 2 * (100 + 2.5 + 0.1), 1e-9);
  // Section 6 is table plane 5. The distribution is linear in both angles, so interpolation adds
  // no error and both hold 2 · 102.6 = 205.2.
  EXPECT_NEAR(curve.Section(6)->Data.Value(10), 2 * (100 + 2.5 + 0.1), 1e-6);
  // The values rise with gamma, so the maximum sits at the very end of the plane.
  EXPECT_EQ(table->MaxPositions[5], 180);
}

TEST(ProcessCurveData, TurnedModeSortsSectionsByWrappedAngle) {
  // The spacing of 0 is only a filler, since the angles are set one by one below.
  TCurveHeader curve = MakeCurve(0, 3, 3, 0, 1, 181, RisingByPlane);
  curve.Section(1)->PlaneAngle = 10;
  curve.Section(2)->PlaneAngle = 359.95;
  curve.Section(3)->PlaneAngle = 180;
  auto table = std::make_unique<TIntensityTable>();
  ProcessCurveData(std::nullopt, *table, curve, 1, TCurveProcessing::CurveToTableTurned, 0);
  // 359.95 lies so close to the full circle that it wraps to 359.95 - 360 = -0.05 and sorts before
  // 10, although it was stored second.
  EXPECT_NEAR(curve.Section(1)->PlaneAngle, -0.05, 1e-9);
  EXPECT_EQ(curve.Section(2)->PlaneAngle, 10);
  EXPECT_EQ(curve.Section(3)->PlaneAngle, 180);
}

TEST(ProcessCurveData, TurnedModeTurnsTheRegularisedSections) {
  // The planes are evenly spaced, but the gamma steps are not, and that alone is enough to have
  // the curve rebuilt with 72 sections.
  TCurveHeader curve = IrregularCurve({0, 90, 180, 270}, {0, 10, 90, 180}, RisingByPlane);
  auto table = std::make_unique<TIntensityTable>();
  ProcessCurveData(std::nullopt, *table, curve, 1, TCurveProcessing::CurveToTableTurned, 10);
  ASSERT_EQ(curve.SectionCount, 72);
  // The sections that stood at 350 and 355 now stand at 0 and 5 and come first.
  const struct {
    int section;
    double angle;
    std::size_t gridPlane;
  } cases[] = {{1, 0, 70}, {2, 5, 71}, {3, 10, 0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(curve.Section(c.section)->PlaneAngle, c.angle, 1e-9) << c.section;
    // The table keeps its unturned planes: index 70 still stands for 350°, while the curve shows
    // the same values at 350 + 10 = 360, that is 0.
    EXPECT_NEAR(curve.Section(c.section)->Data.Value(40), table->Intensities[c.gridPlane][40], 1e-6)
        << c.section;
  }
}

TEST(ProcessCurveData, TableToCurveRegularisesIrregularTables) {
  const std::vector<double> gammas = {0, 30, 60, 90};
  // The table below gets only counts and angles; the values to resample come from this curve.
  TCurveHeader scratch = IrregularCurve({0, 120, 240}, gammas, RisingByPlane);
  auto table = std::make_unique<TIntensityTable>();
  table->PlaneCount = 3;
  for (std::size_t p = 0; p < 3; ++p) {
    table->ValueCounts[p] = 4;
    table->PlaneAngles[p] = 120.0 * static_cast<double>(p);
  }
  ProcessCurveData(std::nullopt, *table, scratch, 3, TCurveProcessing::TableToCurve, 0);
  // In this direction the curve is input only: it keeps its three sections, and the regular grid
  // appears in the table alone.
  EXPECT_EQ(scratch.SectionCount, 3);
  EXPECT_EQ(scratch.PlaneSpacing, 0);
  ASSERT_EQ(table->PlaneCount, 72);
  // Plane 12 stands at 60°, halfway between the sections at 0 and 120: the mean of 1.03 and 121.03
  // is 61.03, and the factor 3 makes it 183.09.
  EXPECT_NEAR(table->Intensities[12][30], 3 * RisingByPlane(60, 30), 1e-9);
  EXPECT_EQ(table->PlaneAngles[12], 60);
}

// A table loaded section by section holds entry k at index k whatever the
// step; the readers take index k for gamma k. Past the stored values the
// entries hold whatever the stored block held.
TEST(ProcessCurveData, TableToCurveBringsOtherStepsOntoWholeDegrees) {
  // All three layouts end at gamma 90: 18 · 5, 36 · 2.5 and 180 · 0.5.
  const struct {
    double step;
    int values;
  } layouts[] = {{5, 19}, {2.5, 37}, {0.5, 181}};
  for (const auto& layout : layouts) {
    auto table = std::make_unique<TIntensityTable>();
    table->PlaneCount = 4;
    for (std::size_t p = 0; p < 4; ++p) {
      table->GammaSteps[p] = layout.step;
      table->ValueCounts[p] = static_cast<std::uint8_t>(layout.values);
      table->PlaneAngles[p] = 90.0 * static_cast<double>(p);
      for (std::size_t k = 0; k <= 180; ++k) {
        const auto stored = static_cast<int>(k) < layout.values;
        // 777 stands for the leftovers past the stored values and would stand out in any result
        // that picked it up. At step 0.5 all 181 entries are real values.
        table->Intensities[p][k] =
            stored ? test::CosineDownlight(0, static_cast<double>(k) * layout.step) : 777;
      }
    }
    TCurveHeader scratch = AllocCurve(4).value();
    ProcessCurveData(TCurveFilterFields{}, *table, scratch, 1, TCurveProcessing::TableToCurve, 0);
    ASSERT_EQ(table->PlaneCount, 4) << layout.step;
    for (std::size_t p = 0; p < 4; ++p) {
      EXPECT_EQ(table->GammaSteps[p], 1) << layout.step;
      // Gamma 0 to 90 in whole degrees makes 91 values, whatever the step was before.
      EXPECT_EQ(table->ValueCounts[p], 91) << layout.step;
      EXPECT_EQ(table->MaxPositions[p], 0) << layout.step;
      // At step 5, index 13 used to hold gamma 65; now it has to hold gamma 13.
      for (const std::size_t g : {0, 13, 47, 88})
        EXPECT_NEAR(table->Intensities[p][g], test::CosineDownlight(0, static_cast<double>(g)), 0.5)
            << layout.step << " " << g;
      // Entry 91 held the filler, or at step 0.5 the value for 45.5°. Both must give way to
      // darkness, or the flux below would come out too high.
      EXPECT_EQ(table->Intensities[p][91], 0) << layout.step;
      EXPECT_EQ(table->Intensities[p][180], 0) << layout.step;
    }
    TPhotometricClasses classes;
    ASSERT_TRUE(ComputePhotometricClasses(*table, 1000, classes));
    EXPECT_NEAR(classes.LightOutputRatio, 100, 0.5) << layout.step;
    EXPECT_EQ(classes.FluxCode, (TFiveFigures{44, 75, 94, 100, 100})) << layout.step;
  }
}

TEST(ResampleCurveToGrid, DarkBeyondTheLastGammaAngle) {
  const TCurveHeader curve = IrregularCurve({0, 180}, {0, 20, 60}, [](double, double) { return 50.0; });
  auto table = std::make_unique<TIntensityTable>();
  int planes = 0;
  ASSERT_TRUE(ResampleCurveToGrid(curve, table->Intensities, planes));
  EXPECT_EQ(planes, 72);
  for (std::size_t p = 0; p < 72; ++p) {
    EXPECT_EQ(table->Intensities[p][60], 50) << p;
    // The fall from 50 to 0 is abrupt: the last value is neither extended nor faded out past gamma
    // 60.
    EXPECT_EQ(table->Intensities[p][61], 0) << p;
    EXPECT_EQ(table->Intensities[p][180], 0) << p;
  }
}

TEST(ResampleCurveToGrid, RefusesCurvesItCannotRead) {
  auto table = std::make_unique<TIntensityTable>();
  // A marker that has to outlive all three refusals: a rejected curve must leave the grid
  // untouched.
  table->Intensities[0][0] = 7;
  int planes = 0;
  TCurveHeader noValues = AllocCurve(2).value();
  EXPECT_FALSE(ResampleCurveToGrid(noValues, table->Intensities, planes));
  TCurveHeader miscounted = AllocCurve(2).value();
  // The header now claims five sections where two were allocated; trusting the count would read
  // past the end.
  miscounted.SectionCount = 5;
  EXPECT_FALSE(ResampleCurveToGrid(miscounted, table->Intensities, planes));
  TCurveHeader overlong = IrregularCurve({0, 90}, {0, 90}, RisingByPlane);
  // One more than the 181 values that gamma 0 to 180 takes in whole degrees.
  overlong.Section(2)->ValueCount = 182;
  EXPECT_FALSE(ResampleCurveToGrid(overlong, table->Intensities, planes));
  EXPECT_EQ(table->Intensities[0][0], 7);
}

// A measured curve on an uneven grid keeps its flux on the regular grid.
TEST(ResampleCurveToGrid, KeepsTheTotalFluxOfAnIrregularCurve) {
  std::vector<double> gammas = EveryDegreeUpTo(90, 2.5);
  // The closing angle of 180 makes the dark upper half part of the curve itself, so the flux does
  // not rest on how missing angles are treated.
  gammas.push_back(180);
  const TCurveHeader curve =
      IrregularCurve({0, 40, 90, 150, 200, 260, 330, 359}, gammas, test::CosineDownlight);
  auto table = std::make_unique<TIntensityTable>();
  // The plane count is written straight into the table. Together with the intensities it is all
  // this test fills in before classifying.
  ASSERT_TRUE(ResampleCurveToGrid(curve, table->Intensities, table->PlaneCount));
  TPhotometricClasses classes;
  ASSERT_TRUE(ComputePhotometricClasses(*table, 1000, classes));
  EXPECT_NEAR(classes.ConeFluxes[4], 1000, 5);  // within 0.5 %
  EXPECT_EQ(classes.FluxCode, (TFiveFigures{44, 75, 94, 100, 100}));
}

}  // namespace
}  // namespace zo
