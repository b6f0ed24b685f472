#include <gtest/gtest.h>

#include <memory>

#include "PhotometryFixtures.h"
#include "photometry/OrientCurve.h"
#include "photometry/OrientIntensityTable.h"
#include "photometry/PhotometricClasses.h"

namespace zo {
namespace {

using test::CosineDownlight;
using test::MakeCurve;
using test::MakeTable;

double ByPlane(double c, double gamma) { return 1 + c + gamma / 1000; }

double TotalFlux(const TIntensityTable& table) {
  TPhotometricClasses classes;
  EXPECT_TRUE(ComputePhotometricClasses(table, 1000, classes));
  return classes.ConeFluxes[4];
}

TEST(OrientIntensityTable, AzimuthTurnsThePlanes) {
  auto table = MakeTable(4, ByPlane);
  ASSERT_TRUE(OrientIntensityTable(*table, 90, 0));
  // The plane now at C0 faces where C270 faced before.
  EXPECT_NEAR(table->Intensities[0][40], ByPlane(270, 40), 1e-9);
  EXPECT_NEAR(table->Intensities[1][40], ByPlane(0, 40), 1e-9);
}

TEST(OrientIntensityTable, InclinationNinetyReadsTheTableUntilted) {
  auto table = MakeTable(72, CosineDownlight);
  const auto untilted = std::make_unique<TIntensityTable>(*table);
  ASSERT_TRUE(OrientIntensityTable(*table, 0, 90));
  for (std::size_t p = 0; p < 72; ++p) {
    for (std::size_t g = 0; g <= 180; ++g)
      ASSERT_NEAR(table->Intensities[p][g], untilted->Intensities[p][g], 1e-6);
    // Lit up to gamma 89: cos 90° is below the reader's threshold.
    EXPECT_EQ(table->ValueCounts[p], 90);
    EXPECT_EQ(table->MaxPositions[p], 0);
    EXPECT_EQ(table->MinPositions[p], 90);
  }
}

TEST(OrientIntensityTable, TiltKeepsTheTotalFlux) {
  auto table = MakeTable(72, CosineDownlight);
  ASSERT_TRUE(OrientIntensityTable(*table, 20, 30));
  EXPECT_NEAR(TotalFlux(*table), 1000, 5);  // within 0.5 % on the 1° grid
  // Tilted by 30° towards C20, the peak now lies at gamma 30 in plane C20.
  EXPECT_EQ(table->MaxPositions[4], 30);
  EXPECT_NEAR(table->MaxValues[4], 1000 / kPi, 1e-6);
}

TEST(OrientIntensityTable, RefusesPlanesWithoutAGammaStep) {
  auto table = MakeTable(4, ByPlane);
  table->GammaSteps[2] = 0;
  EXPECT_FALSE(OrientIntensityTable(*table, 10, 0));
  EXPECT_TRUE(OrientIntensityTable(*table, 0, 0));
}

TEST(OrientCurve, AzimuthTurnsTheSectionsAndFillsTheGrid) {
  TCurveHeader curve = MakeCurve(0, 24, 24, 15, 5, 37, ByPlane);
  auto table = std::make_unique<TIntensityTable>();
  ASSERT_TRUE(OrientCurve(curve, *table, 90, 0));
  EXPECT_NEAR(curve.Section(7)->Data.Value(6), ByPlane(0, 30), 1e-6);  // section at C90, gamma 30
  EXPECT_NEAR(curve.Section(1)->Data.Value(6), ByPlane(270, 30), 1e-6);
  EXPECT_EQ(curve.Section(7)->ValueCount, 37);
  EXPECT_EQ(curve.Section(7)->MaxPosition, 36);
  ASSERT_EQ(table->PlaneCount, 72);
  EXPECT_NEAR(table->Intensities[18][30], ByPlane(0, 30), 1e-6);  // grid plane C90
}

TEST(OrientCurve, TiltInTwoPassesKeepsTheTotalFlux) {
  TCurveHeader curve = MakeCurve(0, 72, 72, 5, 1, 181, CosineDownlight);
  auto table = std::make_unique<TIntensityTable>();
  ASSERT_TRUE(OrientCurve(curve, *table, 30, 30));
  EXPECT_NEAR(TotalFlux(*table), 1000, 5);
  // Turned about its own axis first, then inclined in the plane of C0: the
  // peak now lies at gamma 30 of section C0.
  EXPECT_EQ(curve.Section(1)->MaxPosition, 30);
  EXPECT_NEAR(curve.Section(1)->MaxValue, 1000 / kPi, 1e-6);
}

TEST(OrientCurve, RefusesWhatItCannotTurn) {
  auto table = std::make_unique<TIntensityTable>();
  TCurveHeader stepless = MakeCurve(0, 4, 4, 90, 1, 181, ByPlane);
  stepless.Section(3)->GammaStep = 0;
  EXPECT_FALSE(OrientCurve(stepless, *table, 0, 20));

  TCurveHeader untouched = MakeCurve(0, 4, 4, 90, 1, 181, ByPlane);
  const TCurveHeader before = untouched;
  EXPECT_TRUE(OrientCurve(untouched, *table, 0, 0));
  EXPECT_EQ(untouched.Sections, before.Sections);
}

}  // namespace
}  // namespace zo
