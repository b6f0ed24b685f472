// A tilt turns the luminaire and must keep its flux. The flux a curve stores
// is that of its values read along straight lines between the stored gamma
// angles; every table here, untilted and tilted, on the curve path and the
// table path, is checked against that flux as this test integrates it, over
// distributions from wide to narrow and with cut-offs, coarse and fine gamma
// steps and tilts up to 90°.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PhotometryFixtures.h"
#include "photometry/OrientCurve.h"
#include "photometry/OrientIntensityTable.h"
#include "photometry/PhotometricClasses.h"
#include "photometry/TableFromCurve.h"

namespace zo {
namespace {

// The flux of a table read along straight lines between its whole degrees
// and between its evenly spaced planes: the mean of the planes' fluxes.
double TableFlux(const TIntensityTable& table) {
  double sum = 0;
  for (int p = 0; p < table.PlaneCount; ++p) {
    const auto& plane = table.Intensities[static_cast<std::size_t>(p)];
    sum += test::StraightLineFlux(std::vector<double>(plane.begin(), plane.end()), 1);
  }
  return sum / table.PlaneCount;
}

double ClassifiedFlux(const TIntensityTable& table) {
  TPhotometricClasses classes;
  EXPECT_TRUE(ComputePhotometricClasses(table, 1000, classes));
  return classes.ConeFluxes[4];
}

// Lambertian down to `cutOff` degrees, dark beyond: the cut falls between
// stored angles for the coarser steps.
test::TDistribution CutLambertian(double cutOff) {
  return [cutOff](double, double gamma) {
    return gamma <= cutOff ? 1000 / kPi * std::cos(gamma * kDegToRad) : 0.0;
  };
}

struct TStoredCase {
  const char* Name;
  test::TDistribution Intensity;
  double Step;  // degrees between the stored gamma angles
};

TEST(TiltFlux, ATiltKeepsTheFluxOfTheStoredValuesReadAlongStraightLines) {
  const test::TDistribution narrow = test::CosinePowerBeam(1000);
  const test::TDistribution beam = test::CosinePowerBeam(200);
  const TStoredCase cases[] = {
      {"cos^1", test::CosinePowerBeam(1), 10},
      {"cos^50", test::CosinePowerBeam(50), 5},
      {"cos^200", beam, 1},
      {"cos^200", beam, 2.5},
      {"cos^200", beam, 5},
      {"cos^200", beam, 10},
      {"cos^1000", narrow, 1},
      {"cut at 42", CutLambertian(42), 5},
      {"70/30 split", test::SplitSeventyThirty, 2.5},
  };
  for (const TStoredCase& c : cases) {
    const int count = static_cast<int>(std::lround(180 / c.Step)) + 1;
    std::vector<double> stored;
    for (int k = 0; k < count; ++k) stored.push_back(c.Intensity(0, k * c.Step));
    const double reference = test::StraightLineFlux(stored, c.Step);
    const std::string what = std::string(c.Name) + " every " + std::to_string(c.Step) + "°";

    const TCurveHeader curve = test::MakeCurve(1, 1, 1, 0, c.Step, count, c.Intensity);
    auto untilted = std::make_unique<TIntensityTable>();
    TableFromCurve(curve, *untilted);
    EXPECT_NEAR(TableFlux(*untilted), reference, 0.005 * reference) << what << " untilted";
    EXPECT_NEAR(ClassifiedFlux(*untilted), reference, 0.005 * reference) << what << " untilted, classified";

    // The curve path turns the curve, the table path the untilted table.
    const struct {
      bool OnCurve;
      double Azimuth, Tilt;
    } tilts[] = {{true, 0, 37}, {true, 0, 90}, {false, 25, 60}};
    for (const auto& t : tilts) {
      auto table = std::make_unique<TIntensityTable>(*untilted);
      TCurveHeader turned = curve;
      ASSERT_TRUE(t.OnCurve ? OrientCurve(turned, *table, t.Azimuth, t.Tilt)
                            : OrientIntensityTable(*table, t.Azimuth, t.Tilt))
          << what;
      const std::string where = what + " tilted " + std::to_string(t.Tilt) + (t.OnCurve ? " as a curve" : " as a table");
      EXPECT_NEAR(TableFlux(*table), reference, 0.005 * reference) << where;
      EXPECT_NEAR(ClassifiedFlux(*table), ClassifiedFlux(*untilted), 0.005 * reference) << where << ", classified";
    }
  }
}

}  // namespace
}  // namespace zo
