/*
 * Covers the helpers that allocate, clear, resize and check the sections of a curve, and those
 * that work out its plane counts. Sections are numbered from 1 through Section(), which gives null
 * outside the range, while the Sections vector counts from 0. CheckCurveSections derives the
 * common gamma step, the grid flags and the largest value count from the sections.
 */
#include <gtest/gtest.h>

#include "photometry/CurveHeader.h"

namespace zo {
namespace {

TEST(CurveHeader, AllocatesZeroedSectionsWithinTheFixedLimit) {
  const auto curve = AllocCurve(3);
  ASSERT_TRUE(curve);
  EXPECT_EQ(curve->SectionCount, 3);
  ASSERT_NE(curve->Section(3), nullptr);
  EXPECT_EQ(*curve->Section(3), TCurveSection{});
  EXPECT_EQ(curve->Section(4), nullptr);
  EXPECT_EQ(curve->Section(0), nullptr);

  EXPECT_TRUE(AllocCurve(360));
  EXPECT_FALSE(AllocCurve(361));
  EXPECT_FALSE(AllocCurve(0));
}

TEST(CurveHeader, ClearsHeaderAndSectionsSeparately) {
  auto curve = AllocCurve(2).value();
  curve.CatalogueFlux = 1000;
  curve.Section(1)->GammaStep = 5;
  curve.Section(2)->Data.SetValue(3, 7.0);

  // Clearing the header alone sets SectionCount to 0 but keeps both sections, and Section() still
  // finds them: it goes by the vector, not by the count.
  ClearCurveRecords(true, false, curve);
  EXPECT_EQ(curve.CatalogueFlux, 0);
  EXPECT_EQ(curve.SectionCount, 0);
  ASSERT_EQ(curve.Sections.size(), 2u);
  EXPECT_EQ(curve.Section(1)->GammaStep, 5);

  ClearCurveRecords(false, true, curve);
  EXPECT_EQ(*curve.Section(1), TCurveSection{});
  EXPECT_EQ(*curve.Section(2), TCurveSection{});
}

// Resizing zeroes the sections that stay as well as the new ones. A refused size leaves the
// sections as they are.
TEST(CurveHeader, ResizeKeepsExactlyTheFirstSectionsZeroed) {
  auto curve = AllocCurve(5).value();
  curve.Section(1)->PlaneAngle = 10;
  ASSERT_TRUE(ResizeCurveSections(72, curve));
  EXPECT_EQ(curve.Sections.size(), 72u);
  EXPECT_EQ(*curve.Section(1), TCurveSection{});
  ASSERT_TRUE(ResizeCurveSections(2, curve));
  EXPECT_EQ(curve.Section(3), nullptr);
  EXPECT_FALSE(ResizeCurveSections(361, curve));
  EXPECT_EQ(curve.Sections.size(), 2u);
}

// Kinds 2 and 3 store half the circle with both end planes, n/2 + 1 in whole numbers: 36 gives 19
// and 7 gives 4. Kind 4 stores a quarter, 24/4 + 1 = 7; kinds 1 and 9 store one plane.
TEST(CurveHeader, PlanesForSymmetry) {
  const struct {
    int n, kind, planes;
  } cases[] = {{36, 0, 36}, {36, 1, 1}, {36, 2, 19}, {36, 3, 19},
               {36, 4, 10}, {36, 9, 1}, {24, 4, 7},  {7, 2, 4}};
  for (const auto& c : cases) EXPECT_EQ(PlanesForSymmetry(c.n, c.kind), c.planes) << c.n << " " << c.kind;
}

// Without a spacing the count n itself is the answer. Otherwise it is the whole part of
// 360/spacing, 51 for 7°; 0.5°, where that would be 720, and 100° give 0.
TEST(CurveHeader, PlanesFromStep) {
  const struct {
    int n;
    double spacing;
    int planes;
  } cases[] = {{7, 0, 7},  {1, 0, 1},  {3, 100, 0}, {3, 2.5, 144}, {3, 0.5, 0},
               {3, 7, 51}, {3, 90, 4}, {3, 2, 180}, {3, 15, 24}};
  for (const auto& c : cases) EXPECT_EQ(PlanesFromStep(c.n, c.spacing), c.planes) << c.spacing;
}

TEST(CurveHeader, CheckFindsTheCommonGammaStepAndFlagsIrregularGrids) {
  const struct {
    const char* name;
    std::vector<double> steps;
    double spacing;
    int storedPlanes;
    double gammaStep;
    std::uint8_t flags;
  } cases[] = {
      {"regular", {5, 5, 5}, 10, 19, 5, 0},
      {"steps differ", {5, 2.5}, 10, 19, 0, kNoCommonGammaStep},
      {"a zero step", {5, 0, 5}, 10, 19, 0, kNoCommonGammaStep},
      {"no spacing", {5, 5, 5, 5, 5, 5, 5}, 0, 7, 5, kUnevenPlanes},
      {"both", {1, 2}, 0, 2, 0, kUnevenPlanes | kNoCommonGammaStep},
      {"single section without spacing", {5}, 0, 1, 5, 0},
  };
  for (const auto& c : cases) {
    auto curve = AllocCurve(static_cast<int>(c.steps.size())).value();
    curve.PlaneSpacing = c.spacing;
    curve.StoredPlaneCount = c.storedPlanes;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      curve.Sections[i].GammaStep = c.steps[i];
      // The counts rise from 10, so the last section has the largest, 9 + the number of sections.
      curve.Sections[i].ValueCount = static_cast<std::uint8_t>(10 + i);
    }
    ASSERT_TRUE(CheckCurveSections(curve)) << c.name;
    EXPECT_EQ(curve.GammaStep, c.gammaStep) << c.name;
    EXPECT_EQ(curve.GridFlags, c.flags) << c.name;
    EXPECT_EQ(curve.MaxValueCount, static_cast<int>(9 + c.steps.size())) << c.name;
  }
}

TEST(CurveHeader, CheckRefusesCurvesWithoutValuesOrBeyondTheBlock) {
  auto empty = AllocCurve(2).value();
  empty.Section(1)->GammaStep = 5;
  EXPECT_FALSE(CheckCurveSections(empty));

  auto tooMany = AllocCurve(1).value();
  tooMany.Section(1)->GammaStep = 1;
  // One more than the 181 entries a data block holds.
  tooMany.Section(1)->ValueCount = 182;
  EXPECT_FALSE(CheckCurveSections(tooMany));

  auto miscounted = AllocCurve(2).value();
  miscounted.SectionCount = 3;
  EXPECT_FALSE(CheckCurveSections(miscounted));
}

}  // namespace
}  // namespace zo
