// Classification figures of curves as the loader hands them on, against the
// figures of the analytic distributions they were sampled from.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <sstream>

#include "PhotometryFixtures.h"
#include "photometry/OrientCurve.h"
#include "photometry/PhotometricClasses.h"
#include "photometry/ProcessCurveData.h"

namespace zo {
namespace {

using test::TReferenceDistribution;

// Kind is the symmetry handed to PlanesForSymmetry and MakeCurve, and FirstAngle the C angle at
// which the stored planes start. The two belong together: kind 3 runs from C270 through C0 to C90,
// so its first angle is 270.
struct TStorage {
  const char* Name;
  std::uint8_t Kind;
  double FirstAngle;
};
constexpr TStorage kFull{"full", 0, 0};
constexpr TStorage kRotational{"rotational", 1, 0};
constexpr TStorage kHalf{"half", 2, 0};
constexpr TStorage kHalfFromC270{"half from C270", 3, 270};
constexpr TStorage kQuarter{"quarter", 4, 0};

// A rotational record keeps a single plane for the whole circle, so a distribution that varies
// with C cannot be stored that way. Any name but "batwing" counts as rotational, so another
// distribution varying with C has to be excluded here too.
bool IsRotational(const TReferenceDistribution& d) { return std::string_view(d.Name) != "batwing"; }

// The figures the classification reports, from the five cone fluxes.
struct TFigures {
  std::array<double, 5> Ratios{};
  double LightOutputRatio = 0;
  double DownwardShare = 0;
};

// Expects the fluxes in the order of ClassificationCones, with f[3] and f[4] nonzero because they
// divide. Fluxes of 200, 500, 800, 900 and 1000 give ratios 0.222, 0.556, 0.889, 0.9 and 1, a
// light output ratio of 100 and a downward share of 0.9. The 1000 here must match the flux
// ExpectFigures passes to ComputePhotometricClasses.
TFigures FiguresFromCones(const std::array<double, 5>& f) {
  TFigures figures;
  for (std::size_t i = 0; i < 3; ++i) figures.Ratios[i] = f[i] / f[3];
  figures.Ratios[3] = f[3] / f[4];
  figures.Ratios[4] = f[4] / 1000;
  figures.LightOutputRatio = 100 * figures.Ratios[4];
  figures.DownwardShare = f[3] / f[4];
  return figures;
}

TFigures UntiltedFigures(const TReferenceDistribution& d) {
  std::array<double, 5> cones = test::ClassificationCones();
  // Each cone angle is replaced in place by the flux inside it.
  for (double& cone : cones) cone = d.ConeFlux(cone);
  return FiguresFromCones(cones);
}

struct TCase {
  // Not owned: the distribution must outlive the case.
  const TReferenceDistribution* Distribution;
  double GammaStep;
  TStorage Storage;
  // Counted over the full circle, whatever part of it the storage keeps: 24 planes stand 15° apart
  // in every storage.
  int Planes;
  double Tilt;
};

std::string Describe(const TCase& c) {
  std::ostringstream text;
  text << c.Distribution->Name << ", gamma step " << c.GammaStep << ", " << c.Storage.Name << " of "
       << c.Planes << " planes, tilted " << c.Tilt;
  return text.str();
}

// The curve as loaded, with the table the loader hands on: copied in for the
// filters when upright, tilted otherwise.
std::unique_ptr<TIntensityTable> LoadedTable(const TCase& c) {
  // Both ends of 0° to 180° are stored, so a step of 2.5 gives 73 values. The cast truncates, so
  // the step has to divide 180.
  const int values = static_cast<int>(180 / c.GammaStep) + 1;
  TCurveHeader curve =
      test::MakeCurve(c.Storage.Kind, c.Planes, PlanesForSymmetry(c.Planes, c.Storage.Kind), 360.0 / c.Planes,
                      c.GammaStep, values, c.Distribution->Intensity, c.Storage.FirstAngle);
  auto table = std::make_unique<TIntensityTable>();
  ProcessCurveData(TCurveFilterFields{}, *table, curve, 1, TCurveProcessing::CurveToTable, 0);
  if (c.Tilt != 0) {
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(OrientCurve(curve, *table, 25, c.Tilt)) << Describe(c);
  }
  return table;
}

// The fatal assertion leaves only this function, so the calling loops go on to their next case.
// Each message carries the description because one test runs many cases.
void ExpectFigures(const TCase& c, const TFigures& expected) {
  const auto table = LoadedTable(c);
  TPhotometricClasses classes;
  ASSERT_TRUE(ComputePhotometricClasses(*table, 1000, classes)) << Describe(c);
  // Holds only for distributions whose whole flux is 1000, tilted or not.
  EXPECT_NEAR(classes.ConeFluxes[4], 1000, 5) << Describe(c);
  EXPECT_NEAR(classes.LightOutputRatio, expected.LightOutputRatio, 0.5) << Describe(c);
  EXPECT_NEAR(classes.DownwardShare, expected.DownwardShare, 0.005) << Describe(c);
  // The flux code is a whole percent capped at 100. Against a reference of 66.4 both 66 and 67
  // pass, while 65 is 1.4 away and fails.
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(classes.Ratios[i], expected.Ratios[i], 0.005) << Describe(c) << ", N" << i + 1;
    // The whole percent nearest the reference, or its neighbour when the
    // reference lies within the tolerance of a half.
    EXPECT_LT(std::fabs(classes.FluxCode[i] - std::min(100.0, 100 * expected.Ratios[i])), 0.7)
        << Describe(c) << ", flux code " << i + 1;
  }
}

// The tilted tests take their expected figures from this numeric integrator, so it is first held
// against the closed cone fluxes at tilt 0, where both are known.
TEST(ReferenceFigures, TheIntegratorOfTiltedDistributionsAgreesUpright) {
  for (const TReferenceDistribution& d : test::ReferenceDistributions()) {
    const std::array<double, 5> numeric = test::TiltedConeFluxes(d.Intensity, 0);
    const std::array<double, 5> cones = test::ClassificationCones();
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_NEAR(numeric[i], d.ConeFlux(cones[i]), 0.01) << d.Name << " " << i;
  }
}

// One distribution per test, each through the whole table of layouts.
class ReferenceDistribution : public testing::TestWithParam<std::size_t> {
 protected:
  const TReferenceDistribution& Distribution() const { return distributions_.at(GetParam()); }

 private:
  // Held by the fixture so that the reference from Distribution(), and the pointers the cases take
  // from it, stay valid for the whole test.
  std::vector<TReferenceDistribution> distributions_ = test::ReferenceDistributions();
};

TEST_P(ReferenceDistribution, UprightAtEveryStepStorageAndPlaneCount) {
  const TReferenceDistribution& d = Distribution();
  // Computed once, as neither step, storage nor plane count may change the figures.
  const TFigures expected = UntiltedFigures(d);
  for (const double step : {1.0, 2.5, 5.0}) {
    for (const TStorage& storage : {kFull, kHalf, kHalfFromC270, kQuarter, kRotational}) {
      if (storage.Kind == 1 && !IsRotational(d)) continue;
      for (const int planes : {24, 36, 72}) ExpectFigures({&d, step, storage, planes, 0}, expected);
    }
  }
}

TEST_P(ReferenceDistribution, TiltedBy30And60) {
  const TReferenceDistribution& d = Distribution();
  const struct {
    double step;
    TStorage storage;
    int planes;
  } layouts[] = {{1, kFull, 24}, {2.5, kHalfFromC270, 36}, {5, kQuarter, 72}};
  for (const double tilt : {30.0, 60.0}) {
    // Tilting moves light between the cones, so the reference is integrated anew for each angle.
    const TFigures expected = FiguresFromCones(test::TiltedConeFluxes(d.Intensity, tilt));
    for (const auto& layout : layouts)
      ExpectFigures({&d, layout.step, layout.storage, layout.planes, tilt}, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Distributions, ReferenceDistribution,
                         testing::Range<std::size_t>(0, test::ReferenceDistributions().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                           // Test names may not hold spaces or punctuation, so only letters and
                           // digits are kept. Names must still differ after that.
                           std::string name;
                           for (const char c : std::string(test::ReferenceDistributions()[info.param].Name)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace zo
