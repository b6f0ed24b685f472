// The demo curves of a fresh demo workspace, loaded through the data layer
// and checked against the formulas they were generated from.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "DemoDatabase.h"
#include "app/geometry/Angles.h"
#include "photometry/CurveIntensity.h"
#include "photometry/PhotometricClasses.h"
#include "photometry/data/LoadIntensityTable.h"
#include "photometry/data/LoadPhotometryByCurveCode.h"

namespace zo {
namespace {

// The formulas of demo/curves/make_curves.py, in cd/klm.
double CosineIntensity(double, double g) { return g < 90 ? 1000 / kPi * std::cos(g * kDegToRad) : 0; }
double Isotropic(double, double) { return 1000 / (4 * kPi); }
double Batwing(double c, double g) {
  if (g >= 90) return 0;
  const double s = std::sin(g * kDegToRad), k = std::cos(c * kDegToRad);
  return 4000 / (7 * kPi) * std::cos(g * kDegToRad) * (1 + 3 * s * s * k * k);
}
double NarrowBeam(double, double g) { return g < 90 ? 41 * 1000 / kTwoPi * std::pow(std::cos(g * kDegToRad), 40) : 0; }
double WallWasher(double c, double g) {
  if (g >= 90) return 0;
  return 1000 / kPi * std::cos(g * kDegToRad) * (1 + 0.8 * std::sin(g * kDegToRad) * std::cos(c * kDegToRad));
}

struct TDemoCurve {
  const char* code;
  std::function<double(double, double)> formula;
  double flux;
  int sections;
  int planes;  // over the full circle
  double gammaStep;
  int valueCount;
  std::uint8_t gridFlags;
};

const TDemoCurve kDemoCurves[] = {
    {"ZD-COS", CosineIntensity, 2000, 24, 24, 5, 37, 0},       {"ZD-ISO", Isotropic, 1000, 12, 12, 2.5, 73, 0},
    {"ZD-BAT", Batwing, 3000, 24, 24, 5, 19, 0},      {"ZD-NB40", NarrowBeam, 1500, 12, 12, 1, 91, 0},
    {"ZD-WW", WallWasher, 2500, 24, 24, 2.5, 37, 0},
};

using DemoCurvesTest = test::DemoDatabaseTest;

TEST_F(DemoCurvesTest, EveryRegularCurveLoadsWithItsFormulaValues) {
  for (const TDemoCurve& demo : kDemoCurves) {
    SCOPED_TRACE(demo.code);
    ASSERT_EQ(LoadPhotometryByCurveCode(layer, Tables(), demo.code, {}, header, table), kCurveLoaded);
    EXPECT_EQ(header->SectionCount, demo.sections);
    EXPECT_EQ(header->PlaneCount, demo.planes);
    EXPECT_EQ(header->StoredPlaneCount, demo.planes);
    EXPECT_EQ(header->SymmetryKind, 0);
    EXPECT_EQ(header->GridFlags, demo.gridFlags);
    EXPECT_DOUBLE_EQ(header->GammaStep, demo.gammaStep);
    EXPECT_EQ(header->MaxValueCount, demo.valueCount);
    const double scale = demo.flux / 1000;
    for (double c : {0.0, 30.0, 90.0, 180.0, 330.0})
      for (double g : {0.0, 10.0, 45.0, 85.0}) {
        const double expected = scale * demo.formula(c, g);
        EXPECT_NEAR(CurveIntensity(*header, c, g, 0), expected, 1e-6 * expected + 1e-9) << c << " " << g;
      }
  }
}

// The uneven planes and gamma angles of the irregular cosine are brought onto
// the regular grid of 72 planes by 181 gamma values: at the stored gamma
// angles every plane reads the cosine, between them it is interpolated.
TEST_F(DemoCurvesTest, TheIrregularCurveIsRegularised) {
  ASSERT_EQ(LoadPhotometryByCurveCode(layer, Tables(), "ZD-IRR", {}, header, table), kCurveLoaded);
  EXPECT_EQ(table->PlaneCount, 72);
  for (double c : {0.0, 20.0, 100.0, 300.0}) {
    for (double g : {0.0, 30.0, 60.0, 90.0})
      EXPECT_NEAR(CurveIntensity(*header, c, g, 0), CosineIntensity(c, g), 1e-6) << c << " " << g;
    EXPECT_NEAR(CurveIntensity(*header, c, 35, 0), CosineIntensity(c, 35), 0.01 * CosineIntensity(c, 35)) << c;
  }
}

// By hand: a cosine of 1000 lm puts π·I0·sin² a = 1000 sin² a inside a cone of
// half-angle a, an isotropic source of 1000 lm 1000·Ω/4π inside solid angle Ω.
TEST_F(DemoCurvesTest, FluxCodesOfTheCosineAndTheIsotropicSource) {
  struct TCase {
    const char* code;
    std::array<double, 5> fluxCode;
  };
  for (const TCase& c : {TCase{"ZD-COS", {44, 75, 94, 100, 100}}, TCase{"ZD-ISO", {25, 50, 75, 50, 100}}}) {
    SCOPED_TRACE(c.code);
    TCurveLoadOptions options;
    options.KeepUnits = true;
    auto loaded = std::make_unique<TIntensityTable>();
    ASSERT_TRUE(LoadIntensityTable(Tables(), c.code, options, *loaded));
    TPhotometricClasses classes;
    ASSERT_TRUE(ComputePhotometricClasses(*loaded, 1000, classes));
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(classes.FluxCode[i], c.fluxCode[i]) << "N" << i + 1;
  }
}

}  // namespace
}  // namespace zo
