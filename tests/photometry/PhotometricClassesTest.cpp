#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhotometryFixtures.h"
#include "photometry/LeastSquaresCubicFit.h"
#include "photometry/PhotometricClasses.h"

namespace zo {
namespace {

using test::CosineDownlight;
using test::Isotropic;
using test::MakeTable;

TPhotometricClasses Classify(const TIntensityTable& table, double lampFlux = 1000) {
  TPhotometricClasses classes;
  EXPECT_TRUE(ComputePhotometricClasses(table, lampFlux, classes));
  return classes;
}

TEST(PhotometricClasses, CosineDownlightHasTheTextbookFluxCode) {
  const auto table = MakeTable(72, CosineDownlight);
  const TPhotometricClasses classes = Classify(*table);
  const TFiveFigures fluxCode = {44, 75, 94, 100, 100};
  EXPECT_EQ(classes.FluxCode, fluxCode);
  // Φ(cone) = 1000·sin² of the half-angle: cones of 41.41°, 60° and 75.52°.
  const TFiveFigures fluxes = {437.5, 750, 937.5, 1000, 1000};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(classes.ConeFluxes[i], fluxes[i], 0.1) << i;
  EXPECT_NEAR(classes.LightOutputRatio, 100, 0.1);
  EXPECT_NEAR(classes.DownwardShare, 1, 1e-12);
  EXPECT_EQ(classes.ClassCode.substr(0, 2), "A.");
  EXPECT_EQ(classes.GlareClass, "G*6");
}

TEST(PhotometricClasses, IsotropicSourceHalvesItsFluxAtTheHorizon) {
  const auto table = MakeTable(72, Isotropic);
  const TPhotometricClasses classes = Classify(*table);
  const TFiveFigures fluxCode = {25, 50, 75, 50, 100};
  EXPECT_EQ(classes.FluxCode, fluxCode);
  EXPECT_NEAR(classes.ConeFluxes[4], 1000, 0.5);
  EXPECT_NEAR(classes.ConeFluxes[3], 500, 0.5);
  EXPECT_NEAR(classes.DownwardShare, 0.5, 1e-6);
  EXPECT_EQ(classes.ClassCode.substr(0, 2), "C.");

  // Twice the lamp flux for the same intensities: half the light output ratio.
  EXPECT_NEAR(Classify(*table, 2000).LightOutputRatio, 50, 0.05);
}

// The export writes the stored figures when the table cannot be classified;
// zeros would pass for a luminaire that gives no light.
TEST(PhotometricClasses, RefusesTablesItCannotClassify) {
  const auto dark = std::make_unique<TIntensityTable>();
  dark->PlaneCount = 72;
  auto planeless = MakeTable(4, Isotropic);
  planeless->PlaneCount = 0;
  auto overfull = MakeTable(4, Isotropic);
  overfull->PlaneCount = 361;
  auto broken = MakeTable(4, Isotropic);
  broken->Intensities[2][40] = std::numeric_limits<double>::quiet_NaN();
  const auto negative = MakeTable(4, [](double c, double g) { return -Isotropic(c, g); });
  const auto lit = MakeTable(4, Isotropic);
  const struct {
    const char* name;
    const TIntensityTable& table;
    double lampFlux;
  } cases[] = {
      {"all zero", *dark, 1000},       {"no planes", *planeless, 1000}, {"too many planes", *overfull, 1000},
      {"not a number", *broken, 1000}, {"no lamp flux", *lit, 0},       {"negative lamp flux", *lit, -5},
      {"all negative", *negative, 1000},
  };
  for (const auto& c : cases) {
    TPhotometricClasses classes;
    classes.LightOutputRatio = 77;
    EXPECT_FALSE(ComputePhotometricClasses(c.table, c.lampFlux, classes)) << c.name;
    EXPECT_EQ(classes.LightOutputRatio, 77) << c.name;
    EXPECT_EQ(classes.GlareClass, "") << c.name;
  }
}

// Narrow beams at the nadir carry the flux of their values read along
// straight lines between the whole degrees, as the same beam tilted off the
// nadir does: a plain mean of the two ends of each degree band overstated
// cos^1000 by 2.5 % more, a parabola through three degrees understated it by
// 3 %. The reference integrates that reading over the sphere.
TEST(PhotometricClasses, NarrowBeamsKeepTheirFlux) {
  for (const double n : {50.0, 200.0, 1000.0}) {
    const test::TDistribution beam = test::CosinePowerBeam(n);
    const TPhotometricClasses classes = Classify(*MakeTable(1, beam));
    const std::array<double, 5> expected = test::TiltedConeFluxes(test::StraightLineReading(beam, 1), 0);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(classes.ConeFluxes[i], expected[i], 1) << n << " " << i;
  }
}

// Two planes are the C0 and C90 curves, blended elliptically between them:
// here 2000/π·cos gamma at C0 and 1000/π·cos gamma at C90. The mean over C of
// ab/√(a²sin²C + b²cos²C) is (2/π)·b·K(k) with k² = 1 − b²/a², so the flux is
// 1000·(2/π)·K(√0.75).
TEST(PhotometricClasses, TwoPlaneTablesReadBothCurves) {
  auto table = std::make_unique<TIntensityTable>();
  table->PlaneCount = 2;
  for (std::size_t g = 0; g <= 90; ++g) {
    table->Intensities[0][g] = 2 * CosineDownlight(0, static_cast<double>(g));
    table->Intensities[1][g] = CosineDownlight(90, static_cast<double>(g));
  }
  const double flux = 1000 * 2 / kPi * std::comp_ellint_1(std::sqrt(0.75));
  const TPhotometricClasses classes = Classify(*table);
  EXPECT_NEAR(classes.ConeFluxes[4], flux, 0.005 * flux);
  EXPECT_NEAR(classes.LightOutputRatio, flux / 10, 0.005 * flux / 10);
  EXPECT_EQ(classes.FluxCode, (TFiveFigures{44, 75, 94, 100, 100}));
}

// Planes stand every 360/N degrees for odd counts too (51 planes for a 7°
// spacing): the classification reads them where the table holds them.
TEST(PhotometricClasses, OddPlaneCountsClassifyLikeEvenOnes) {
  const std::array<double, 5> cones = test::ClassificationCones();
  for (const int planes : {5, 7, 9, 51}) {
    const auto table = MakeTable(planes, test::Batwing);
    const TPhotometricClasses classes = Classify(*table);
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_NEAR(classes.ConeFluxes[i], test::BatwingConeFlux(cones[i]), 5) << planes << " " << i;
  }
}

TEST(PhotometricClasses, ClassCodeByShareAndDirectRatios) {
  const struct {
    double x, y, z;
    const char* code;
  } cases[] = {
      {0.9, 0.5, 0.6, "B.32"},       {0.9000001, 0.5, 0.6, "A.32"}, {0, 0.5, 0.5, ""},
      {1.2, 0.5, 0.5, ""},           {0.05, -0.1, -0.1, "E.00"},    {0.5, 0.3, 0.5, "C.11"},
      {0.5, 0.3000001, 0.7, "C.22"}, {0.3, 0.65, 0.8, "D.53"},      {0.3, 0.95, 0.95, "D.64"},
      {0.3, 1.01, 1.01, "D."},       {0.7, 0.45, 1.0, "B.34"},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassCode(c.x, c.y, c.z), c.code) << c.x << " " << c.y << " " << c.z;
}

TEST(PhotometricClasses, BandClassesIncludeTheirUpperLimit) {
  std::array<double, 12> ratios{};
  ratios[0] = 0.507;    // limit 2 of room index 0.6: band 2
  ratios[1] = 0.6339;   // just below limit 1 of 0.8: band 1
  ratios[2] = 0.7;      // above every band of 1.0
  ratios[11] = 0.85;    // limit 11 of 20.0 is no band's upper limit
  ratios[10] = 0.7551;  // just above limit 11 of 10.0: band 10
  const auto bands = BandClasses(ratios);
  EXPECT_EQ(bands[0], 2);
  EXPECT_EQ(bands[1], 1);
  EXPECT_EQ(bands[2], 0);
  EXPECT_EQ(bands[11], 0);
  EXPECT_EQ(bands[10], 10);
}

TEST(PhotometricClasses, GlareClassFromTheLargestIntensityPerRange) {
  const struct {
    int gamma;
    double value;
    const char* glare;
  } cases[] = {
      {75, 350, "G*6"}, {75, 351, "G*4"}, {75, 501, "G*3"}, {85, 101, "G*2"}, {85, 201, "G*0"},
      {92, 5, "G*5"},   {92, 15, "G*3"},  {92, 51, "G*0"},  {120, 2, "G*3"},
  };
  for (const auto& c : cases) {
    auto table = std::make_unique<TIntensityTable>();
    table->PlaneCount = 1;
    table->Intensities[0][static_cast<std::size_t>(c.gamma)] = c.value;
    EXPECT_EQ(GlareClass(*table, 1000, 0), c.glare) << c.gamma << " " << c.value;
  }
}

TEST(PhotometricClasses, DirectRatiosFollowTheCoefficientTable) {
  const TFiveFigures n = {0.4375, 0.75, 0.9375, 1, 1};
  const auto ratios = DirectRatiosByRoomIndex(n);
  EXPECT_NEAR(ratios[0], (943 * 0.4375 - 318 * 0.75 + 145 * 0.9375 - 27) / 1000, 1e-12);
  EXPECT_NEAR(ratios[11], (186 * 0.4375 - 311 * 0.75 + 651 * 0.9375 + 499) / 1000, 1e-12);
}

// A beam with all its flux inside 41° has N1 = N2 = N3 = 1, so by the table
// the direct ratio at room index k is (a + b + c + d)/1000: 1.003 at k = 5,
// 1.020 at 10 and 1.025 at 20. A ratio is a share of the flux: those read 1.
TEST(PhotometricClasses, DirectRatiosStayWithinZeroAndOne) {
  const TPhotometricClasses classes = Classify(*MakeTable(1, test::CosinePowerBeam(50)));
  const double byHand[kRoomIndexCount] = {743, 785, 830, 863, 887, 930, 958, 978, 994, 1003, 1020, 1025};
  for (std::size_t j = 0; j < kRoomIndexCount; ++j)
    EXPECT_NEAR(classes.DirectRatios[j], std::min(byHand[j] / 1000, 1.0), 2e-4) << kRoomIndexes[j];
}

TEST(LeastSquaresCubicFit, ReproducesACubicWithoutConstantAndFailsCleanly) {
  const std::array<double, 4> x = {40, 41, 42, 43};
  std::array<double, 4> y{};
  for (std::size_t i = 0; i < 4; ++i) y[i] = 0.5 * x[i] * x[i] * x[i] - 3 * x[i] * x[i] + 7 * x[i];
  TCubicCoefficients fit{};
  ASSERT_TRUE(LeastSquaresCubicFit(x, y, fit));
  EXPECT_NEAR(EvaluateCubic(fit, 41.41), 0.5 * 41.41 * 41.41 * 41.41 - 3 * 41.41 * 41.41 + 7 * 41.41, 1e-4);

  fit = {1, 2, 3};
  EXPECT_FALSE(LeastSquaresCubicFit({0, 0, 0, 0}, {1, 2, 3, 4}, fit));
  EXPECT_EQ(fit, (TCubicCoefficients{0, 0, 0}));
}

}  // namespace
}  // namespace zo
