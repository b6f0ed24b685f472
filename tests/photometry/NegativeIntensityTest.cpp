// A negative stored intensity is no light on every reading path: the table
// reader, the curve reader on its regular and irregular grids, both tilts and
// the classification read it as 0, never as its magnitude.

#include <gtest/gtest.h>

#include <memory>

#include "PhotometryFixtures.h"
#include "photometry/CurveIntensity.h"
#include "photometry/IntensityAt.h"
#include "photometry/OrientCurve.h"
#include "photometry/OrientIntensityTable.h"
#include "photometry/PhotometricClasses.h"
#include "photometry/SymmetrizeIntensityTable.h"

namespace zo {
namespace {

double Rad(double degrees) { return degrees * kDegToRad; }

// Lit below the horizon as a Lambertian downlight, a negative "mirror" of it
// above: a reader that takes magnitudes finds light going up.
double MirroredDownlight(double c, double gamma) {
  return gamma <= 90 ? test::CosineDownlight(c, gamma) : -test::CosineDownlight(c, 180 - gamma);
}

TEST(NegativeIntensity, TheTableReaderTakesItAsNoLight) {
  auto table = std::make_unique<TIntensityTable>();
  auto& grid = table->Intensities;
  grid[0][10] = -4;
  EXPECT_EQ(IntensityAt(1, Rad(123), Rad(10), 0, grid), 0) << "one plane";
  grid[1][10] = 300;
  EXPECT_EQ(IntensityAt(2, Rad(30), Rad(10), 0, grid), 0) << "two planes, the C0 curve negative";
  // Four planes: plane 1 at -400 and plane 2 at 100 blend from 0 to 100, so a
  // quarter of the way reads 25, not -275 nor its magnitude.
  grid[0][20] = -400;
  grid[1][20] = 100;
  EXPECT_NEAR(IntensityAt(4, Rad(22.5), Rad(20), 0, grid), 25, 1e-9);
  for (std::size_t p = 0; p < 4; ++p) grid[p][30] = -7;
  EXPECT_EQ(IntensityAt(4, Rad(10), Rad(30), 0, grid), 0);
  // Between whole degrees too: gamma 29.5 lies between 0 at 29 and 0 at 30.
  EXPECT_EQ(IntensityAt(4, Rad(10), Rad(29.5), 0, grid), 0);
}

TEST(NegativeIntensity, TheCurveReaderTakesItAsNoLightOnEveryGrid) {
  for (const std::uint8_t kind : {0, 1, 2, 4}) {
    const int sections = kind == 1 ? 1 : kind == 0 ? 24 : kind == 2 ? 13 : 7;
    const TCurveHeader curve = test::MakeCurve(kind, 24, sections, 15, 5, 37, MirroredDownlight);
    for (const double c : {0.0, 40.0, 200.0}) {
      EXPECT_EQ(CurveIntensity(curve, c, 120, 0), 0) << "kind " << int{kind} << " at C" << c;
      // Between gamma 90 (0) and 95 (negative) the reading stays at 0.
      EXPECT_NEAR(CurveIntensity(curve, c, 92.5, 0), 0, 1e-9) << "kind " << int{kind} << " at C" << c;
      EXPECT_NEAR(CurveIntensity(curve, c, 60, 0), 500 / kPi, 1e-6) << "kind " << int{kind};
    }
  }
  TCurveHeader irregular = test::MakeCurve(0, 24, 24, 15, 5, 37, MirroredDownlight);
  irregular.GridFlags = 2;
  EXPECT_EQ(CurveIntensity(irregular, 30, 120, 0), 0);
  // Between a lit plane and a negative one the blend starts from 0.
  irregular.Section(2)->Data.SetValue(4, -1000);
  const double lit = irregular.Section(1)->Data.Value(4);
  EXPECT_NEAR(CurveIntensity(irregular, 7.5, 20, 0), lit / 2, 1e-6);
}

// The averaging symmetry letters read the mirrored planes as light: a dark
// half stored as negative values halves the lit one, never adds to it.
TEST(NegativeIntensity, TheSymmetryLettersAverageItAsNoLight) {
  // Planes C0..C180 lit at 100, the others at -100.
  const auto halfLit = [](double c, double) { return c <= 180 ? 100.0 : -100.0; };
  for (const char* letter : {"H", "I", "L", "M"}) {
    auto table = test::MakeTable(8, halfLit);
    ASSERT_TRUE(SymmetrizeIntensityTable(letter, *table)) << letter;
    for (int p = 0; p < table->PlaneCount; ++p)
      for (const double v : table->Intensities[static_cast<std::size_t>(p)]) ASSERT_GE(v, 0) << letter;
  }
  auto rotational = test::MakeTable(8, halfLit);
  ASSERT_TRUE(SymmetrizeIntensityTable("H", *rotational));
  // Five of the eight planes (C0 to C180) are lit.
  EXPECT_NEAR(rotational->Intensities[0][40], 100 * 5 / 8.0, 1e-9);
}

// Tilted by 90°, the negative half lies beside the lit one: on both tilt
// paths and in the classification it stays dark, so the flux is the lit
// half's 1000 lm.
TEST(NegativeIntensity, TiltsAndTheClassificationFindOnlyTheLitHalf) {
  TCurveHeader curve = test::MakeCurve(1, 1, 1, 0, 1, 181, MirroredDownlight);
  auto fromCurve = std::make_unique<TIntensityTable>();
  ASSERT_TRUE(OrientCurve(curve, *fromCurve, 0, 90));
  auto fromTable = test::MakeTable(24, MirroredDownlight);
  ASSERT_TRUE(OrientIntensityTable(*fromTable, 0, 90));
  auto untilted = test::MakeTable(24, MirroredDownlight);
  for (const TIntensityTable* table : {fromCurve.get(), fromTable.get(), untilted.get()}) {
    TPhotometricClasses classes;
    ASSERT_TRUE(ComputePhotometricClasses(*table, 1000, classes));
    EXPECT_NEAR(classes.ConeFluxes[4], 1000, 5);
  }
  for (const TIntensityTable* tilted : {fromCurve.get(), fromTable.get()})
    for (int p = 0; p < tilted->PlaneCount; ++p)
      for (const double v : tilted->Intensities[static_cast<std::size_t>(p)]) ASSERT_GE(v, 0);
}

}  // namespace
}  // namespace zo
