#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "PhotometryFixtures.h"
#include "photometry/CurveIntensity.h"
#include "photometry/OrientCurve.h"
#include "photometry/OrientIntensityTable.h"
#include "photometry/PhotometricClasses.h"

namespace zo {
namespace {

using test::CosineDownlight;
using test::LuminaireDirection;
using test::MakeCurve;
using test::MakeTable;

// Smooth over the sphere and different in every direction of the luminaire:
// linear in the components of the direction along its axis, C0 and C90.
double MarkedIntensity(double c, double gamma) {
  const double g = gamma * kDegToRad;
  const double h = c * kDegToRad;
  return 200 + 100 * std::cos(g) + 40 * std::sin(g) * std::cos(h) + 20 * std::sin(g) * std::sin(h);
}

TPhotometricClasses ClassifyTable(const TIntensityTable& table) {
  TPhotometricClasses classes;
  EXPECT_TRUE(ComputePhotometricClasses(table, 1000, classes));
  return classes;
}

// The axis leans by the inclination towards the azimuth and the luminaire's
// C0 half-plane faces the same way, on the curve path and the table path alike.
TEST(Orientation, CurveAndTablePlaceTheLuminaireAlike) {
  const struct {
    double azimuth, inclination;
  } placements[] = {{0, 30}, {40, 30}, {90, 0}, {0, 90}, {200, 60}, {-30, 45}, {30, 30}};
  const double worldPlanes[] = {0, 45, 90, 137, 270};
  const int worldGammas[] = {0, 30, 75, 120, 180};
  for (const auto& placement : placements) {
    TCurveHeader curve = MakeCurve(0, 72, 72, 5, 1, 181, MarkedIntensity);
    auto fromCurve = std::make_unique<TIntensityTable>();
    ASSERT_TRUE(OrientCurve(curve, *fromCurve, placement.azimuth, placement.inclination));
    auto fromTable = MakeTable(72, MarkedIntensity);
    ASSERT_TRUE(OrientIntensityTable(*fromTable, placement.azimuth, placement.inclination));
    ASSERT_EQ(fromCurve->PlaneCount, 360);
    ASSERT_EQ(fromTable->PlaneCount, 360);

    for (const double c : worldPlanes) {
      const auto plane = static_cast<std::size_t>(c);
      for (const int g : worldGammas) {
        const test::TLuminaireDirection own =
            LuminaireDirection(placement.azimuth, placement.inclination, c, g);
        const double expected = MarkedIntensity(own.C, own.Gamma);
        const auto gi = static_cast<std::size_t>(g);
        EXPECT_NEAR(fromCurve->Intensities[plane][gi], expected, 0.3)
            << placement.azimuth << "/" << placement.inclination << " at C" << c << " gamma " << g;
        EXPECT_NEAR(fromTable->Intensities[plane][gi], expected, 0.3)
            << placement.azimuth << "/" << placement.inclination << " at C" << c << " gamma " << g;
        EXPECT_NEAR(CurveIntensity(curve, c, g, 0), expected, 0.3);
      }
    }
  }
}

// A tilt breaks the symmetry a curve was stored with: the whole circle must
// be turned, not only the stored sections, and a narrow beam turned off the
// axis must keep its flux between the planes.
TEST(Orientation, TiltedCurvesKeepTheirFluxWhateverTheyStore) {
  const struct {
    const char* name;
    std::uint8_t kind;
    int sections;
    double firstAngle;
    double gammaStep;
    int values;
    test::TDistribution intensity;
  } cases[] = {
      {"full circle", 0, 24, 0, 1, 181, CosineDownlight},
      {"rotational", 1, 1, 0, 1, 181, CosineDownlight},
      {"half from C0", 2, 13, 0, 1, 181, CosineDownlight},
      {"half from C270", 3, 13, 270, 1, 181, CosineDownlight},
      {"quarter", 4, 7, 0, 1, 181, CosineDownlight},
      {"half-degree steps", 0, 24, 0, 0.5, 181, CosineDownlight},
      {"stored down to the horizon only", 1, 1, 0, 1, 91, CosineDownlight},
      {"cos^200 beam", 0, 24, 0, 1, 181, test::CosinePowerBeam(200)},
  };
  for (const auto& c : cases) {
    TCurveHeader curve =
        MakeCurve(c.kind, 24, c.sections, 15, c.gammaStep, c.values, c.intensity, c.firstAngle);
    // The stored block holds stray bytes past the values.
    for (TCurveSection& section : curve.Sections) {
      for (int k = section.ValueCount; k < TCurveData::kEntryCount; ++k) section.Data.SetValue(k, 5000);
    }
    auto table = std::make_unique<TIntensityTable>();
    ASSERT_TRUE(OrientCurve(curve, *table, 0, 30)) << c.name;
    EXPECT_NEAR(ClassifyTable(*table).ConeFluxes[4], 1000, 5) << c.name;
    EXPECT_EQ(curve.SymmetryKind, 0) << c.name;
    EXPECT_EQ(curve.SectionCount, 360) << c.name;
  }
}

// Narrow beams turned off the axis keep their flux, and the share that the
// tilt lifts above the horizon, on the curve path and the table path. The
// reference cone fluxes come from integrating each beam, as its values
// stored every degree read, over its own sphere.
TEST(Orientation, TiltedNarrowBeamsKeepTheirFlux) {
  for (const double power : {200.0, 1000.0}) {
    const test::TDistribution beam = test::CosinePowerBeam(power);
    for (const double tilt : {30.0, 60.0, 90.0}) {
      const std::array<double, 5> expected = test::TiltedConeFluxes(test::StraightLineReading(beam, 1), tilt);
      TCurveHeader curve = MakeCurve(1, 1, 1, 0, 1, 181, beam);
      auto fromCurve = std::make_unique<TIntensityTable>();
      ASSERT_TRUE(OrientCurve(curve, *fromCurve, 0, tilt));
      auto fromTable = MakeTable(72, beam);
      ASSERT_TRUE(OrientIntensityTable(*fromTable, 40, tilt));
      for (const TIntensityTable* table : {fromCurve.get(), fromTable.get()}) {
        const char* path = table == fromCurve.get() ? "curve" : "table";
        const TPhotometricClasses classes = ClassifyTable(*table);
        EXPECT_NEAR(classes.ConeFluxes[4], expected[4], 0.005 * expected[4])
            << "cos^" << power << " tilted " << tilt << " on the " << path;
        EXPECT_NEAR(classes.ConeFluxes[3], expected[3], 0.005 * expected[4])
            << "cos^" << power << " tilted " << tilt << " on the " << path << ", below the horizon";
      }
    }
  }
}

TEST(Orientation, RefusesWhatItCannotTurn) {
  auto table = std::make_unique<TIntensityTable>();
  TCurveHeader stepless = MakeCurve(0, 4, 4, 90, 1, 181, MarkedIntensity);
  stepless.Section(3)->GammaStep = 0;
  const TCurveHeader before = stepless;
  EXPECT_FALSE(OrientCurve(stepless, *table, 0, 20));
  EXPECT_EQ(stepless.Sections, before.Sections);
  EXPECT_EQ(table->PlaneCount, 0);

  TCurveHeader untouched = MakeCurve(0, 4, 4, 90, 1, 181, MarkedIntensity);
  EXPECT_TRUE(OrientCurve(untouched, *table, 0, 0));
  EXPECT_EQ(untouched.Sections, MakeCurve(0, 4, 4, 90, 1, 181, MarkedIntensity).Sections);

  auto steplessTable = MakeTable(4, MarkedIntensity);
  steplessTable->GammaSteps[2] = 0;
  EXPECT_FALSE(OrientIntensityTable(*steplessTable, 10, 0));
  EXPECT_EQ(steplessTable->PlaneCount, 4);
  EXPECT_TRUE(OrientIntensityTable(*steplessTable, 0, 0));
}

TEST(Orientation, TiltedTablePlanesCarryTheirExtremes) {
  auto table = MakeTable(72, CosineDownlight);
  ASSERT_TRUE(OrientIntensityTable(*table, 20, 30));
  // Tilted by 30° towards C20, the peak lies at gamma 30 in plane C20.
  EXPECT_EQ(table->PlaneAngles[20], 20);
  EXPECT_EQ(table->MaxPositions[20], 30);
  EXPECT_NEAR(table->MaxValues[20], 1000 / kPi, 1e-6);
  EXPECT_EQ(table->GammaSteps[20], 1);
  // Lit up to gamma 120 (90 + 30) towards the tilt, 60 on the far side.
  EXPECT_EQ(table->ValueCounts[20], 120);
  EXPECT_EQ(table->ValueCounts[200], 60);
  EXPECT_EQ(table->SymmetryCode, 0);
}

}  // namespace
}  // namespace zo
