#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "PhotometryFixtures.h"
#include "photometry/ClearGammaRange.h"
#include "photometry/PhotometricClasses.h"
#include "photometry/SmoothIntensityTable.h"
#include "photometry/SymmetrizeIntensityTable.h"

namespace zo {
namespace {

using test::MakeTable;

// Plane at C holds C + gamma/1000: each plane is told apart at every gamma.
double ByPlane(double c, double gamma) { return 1 + c + gamma / 1000; }

const TIntensityPlane& Plane(const TIntensityTable& table, int number) {
  return table.Intensities[static_cast<std::size_t>(number - 1)];
}

TEST(SymmetrizeIntensityTable, LeavesTheTableAloneForOtherLetters) {
  for (const char* letter : {"", "B", "h", "X", "AC"}) {
    auto table = MakeTable(4, ByPlane);
    table->MaxValues[0] = 123;
    const auto before = std::make_unique<TIntensityTable>(*table);
    EXPECT_FALSE(SymmetrizeIntensityTable(letter, *table)) << letter;
    EXPECT_EQ(table->Intensities, before->Intensities) << letter;
    EXPECT_EQ(table->MaxValues, before->MaxValues) << letter;
  }
  auto empty = std::make_unique<TIntensityTable>();
  EXPECT_FALSE(SymmetrizeIntensityTable("C", *empty));
}

TEST(SymmetrizeIntensityTable, CopyingLettersTakeThePlanesTheyName) {
  // Planes 1..4 stand at 0, 90, 180 and 270; each case names the source plane
  // of each.
  const struct {
    const char* letter;
    int sources[4];
  } cases[] = {
      {"E", {1, 1, 1, 1}}, {"C", {1, 2, 3, 2}}, {"F", {1, 4, 3, 4}},
      {"A", {1, 2, 1, 2}}, {"D", {1, 2, 1, 4}}, {"G", {3, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    const auto original = MakeTable(4, ByPlane);
    auto table = std::make_unique<TIntensityTable>(*original);
    ASSERT_TRUE(SymmetrizeIntensityTable(c.letter, *table)) << c.letter;
    ASSERT_EQ(table->PlaneCount, 4);
    for (int p = 1; p <= 4; ++p) {
      EXPECT_EQ(Plane(*table, p), Plane(*original, c.sources[p - 1])) << c.letter << " plane " << p;
      EXPECT_EQ(table->PlaneAngles[static_cast<std::size_t>(p - 1)], (p - 1) * 90.0);
      EXPECT_EQ(table->GammaSteps[static_cast<std::size_t>(p - 1)], 1.0);
    }
  }
}

// Seven planes stand every 360/7 degrees: the plane at 205.7° mirrors the
// one at 154.3° exactly.
TEST(SymmetrizeIntensityTable, OddPlaneCountsMirrorOntoTheirOwnPlanes) {
  const auto original = MakeTable(7, ByPlane);
  auto table = std::make_unique<TIntensityTable>(*original);
  ASSERT_TRUE(SymmetrizeIntensityTable("C", *table));
  for (int p = 5; p <= 7; ++p) {
    for (std::size_t g = 0; g <= 180; g += 30)
      EXPECT_NEAR(Plane(*table, p)[g], Plane(*original, 9 - p)[g], 1e-9) << p << " " << g;
  }
}

TEST(SymmetrizeIntensityTable, FindsTheExtremesOfTheRebuiltPlanes) {
  // Largest at gamma 30, smallest at 180.
  auto table =
      MakeTable(4, [](double c, double gamma) { return c == 0 ? 50 - std::fabs(gamma - 30) / 10 : 0; });
  ASSERT_TRUE(SymmetrizeIntensityTable("E", *table));
  for (std::size_t p = 0; p < 4; ++p) {
    EXPECT_EQ(table->MaxValues[p], 50);
    EXPECT_EQ(table->MaxPositions[p], 30);
    EXPECT_EQ(table->MinValues[p], 35);
    EXPECT_EQ(table->MinPositions[p], 180);
  }
}

TEST(SymmetrizeIntensityTable, AveragingLettersMakeMirroredPlanesEqual) {
  const auto original = MakeTable(8, ByPlane);  // planes every 45°
  auto rotational = std::make_unique<TIntensityTable>(*original);
  ASSERT_TRUE(SymmetrizeIntensityTable("H", *rotational));
  for (int p = 1; p <= 8; ++p) EXPECT_NEAR(Plane(*rotational, p)[10], 1 + 157.5 + 0.01, 1e-9) << p;

  auto aboutC0 = std::make_unique<TIntensityTable>(*original);
  ASSERT_TRUE(SymmetrizeIntensityTable("I", *aboutC0));
  EXPECT_EQ(Plane(*aboutC0, 2), Plane(*aboutC0, 8));  // 45 and 315
  EXPECT_NEAR(Plane(*aboutC0, 2)[0], (46 + 316) / 2.0, 1e-9);
  EXPECT_EQ(Plane(*aboutC0, 5), Plane(*original, 5));  // 180 is its own mirror

  auto aboutC90 = std::make_unique<TIntensityTable>(*original);
  ASSERT_TRUE(SymmetrizeIntensityTable("L", *aboutC90));
  EXPECT_EQ(Plane(*aboutC90, 2), Plane(*aboutC90, 4));  // 45 and 135
  EXPECT_EQ(Plane(*aboutC90, 8), Plane(*aboutC90, 6));  // 315 and 225

  auto both = std::make_unique<TIntensityTable>(*original);
  ASSERT_TRUE(SymmetrizeIntensityTable("M", *both));
  for (const int p : {4, 6, 8}) EXPECT_EQ(Plane(*both, p), Plane(*both, 2)) << p;
  EXPECT_NEAR(Plane(*both, 2)[0], (46 + 136 + 226 + 316) / 4.0, 1e-9);
}

// Mirrors of an odd plane count fall between the planes: every plane still
// takes a mean, none is left dark. A Lambertian of 1000 lm keeps its flux
// (by integration, π·I0 = 1000), and a field linear in the C0 and C90
// components averages to the part the mirrors keep.
TEST(SymmetrizeIntensityTable, OddPlaneCountsLeaveNoPlaneDark) {
  const auto tilted = [](double c, double gamma) {
    const double s = std::sin(gamma * kDegToRad);
    return 100 + 30 * s * std::cos(c * kDegToRad) + 20 * s * std::sin(c * kDegToRad);
  };
  for (const int planes : {5, 7}) {
    for (const char* letter : {"I", "L", "M"}) {
      auto lambertian = MakeTable(planes, test::CosineDownlight);
      ASSERT_TRUE(SymmetrizeIntensityTable(letter, *lambertian));
      ASSERT_EQ(lambertian->PlaneCount, planes);
      TPhotometricClasses classes;
      ASSERT_TRUE(ComputePhotometricClasses(*lambertian, 1000, classes));
      EXPECT_NEAR(classes.ConeFluxes[4], 1000, 5) << planes << " planes, " << letter;
      for (int p = 1; p <= planes; ++p) EXPECT_NEAR(Plane(*lambertian, p)[0], 1000 / kPi, 1e-9) << p;

      // "I" keeps the C0 component and drops the C90 one, "L" the reverse,
      // "M" drops both; read at the plane's own angle, within what straight
      // lines between the planes miss.
      auto field = MakeTable(planes, tilted);
      ASSERT_TRUE(SymmetrizeIntensityTable(letter, *field));
      for (int p = 1; p <= planes; ++p) {
        const double c = (p - 1) * 360.0 / planes * kDegToRad;
        const double keptC0 = letter[0] == 'I' ? 30 * std::cos(c) : 0;
        const double keptC90 = letter[0] == 'L' ? 20 * std::sin(c) : 0;
        EXPECT_NEAR(Plane(*field, p)[90], 100 + keptC0 + keptC90, 6) << planes << " planes, " << letter << " " << p;
      }
    }
  }
}

TEST(SymmetrizeIntensityTable, PlaneCountsAfterEachLetter) {
  for (const char* letter : {"A", "C", "D", "E", "F", "G", "H", "I", "L", "M"}) {
    auto single = MakeTable(1, ByPlane);
    single->GridFlags = 1;
    ASSERT_TRUE(SymmetrizeIntensityTable(letter, *single));
    const bool averaging = std::string_view("HILM").find(letter[0]) != std::string_view::npos;
    EXPECT_EQ(single->PlaneCount, averaging ? 72 : 1) << letter;
  }
  auto two = MakeTable(2, ByPlane);
  ASSERT_TRUE(SymmetrizeIntensityTable("M", *two));
  EXPECT_EQ(two->PlaneCount, 4);
}

// With 338 planes the plane meant for C180 stands at 180.00000000000003: it
// must still be averaged, and its mirror for "L" is plane 1, not plane 339.
TEST(SymmetrizeIntensityTable, PlanesNextToTheMirrorAxesAreNotLost) {
  for (const char* letter : {"I", "L", "M"}) {
    auto table = MakeTable(338, ByPlane);
    ASSERT_TRUE(SymmetrizeIntensityTable(letter, *table));
    ASSERT_EQ(table->PlaneCount, 338);
    for (int p = 1; p <= 338; ++p) ASSERT_GT(Plane(*table, p)[0], 0) << letter << " plane " << p;
    EXPECT_EQ(Plane(*table, 339)[0], 0) << letter;
  }
}

TEST(ClearGammaRange, ZeroesFromOrUpToTheLimit) {
  auto table = MakeTable(3, ByPlane);
  table->MaxValues[0] = 9;
  ASSERT_TRUE(ClearGammaRange(*table, 90));
  for (int p = 1; p <= 3; ++p) {
    EXPECT_GT(Plane(*table, p)[89], 0);
    EXPECT_EQ(Plane(*table, p)[90], 0);
    EXPECT_EQ(Plane(*table, p)[180], 0);
  }
  EXPECT_EQ(table->MaxValues[0], 9);

  auto lower = MakeTable(3, ByPlane);
  ASSERT_TRUE(ClearGammaRange(*lower, -10));
  EXPECT_EQ(Plane(*lower, 2)[10], 0);
  EXPECT_GT(Plane(*lower, 2)[11], 0);

  auto untouched = MakeTable(3, ByPlane);
  EXPECT_FALSE(ClearGammaRange(*untouched, 0));
  EXPECT_EQ(untouched->Intensities, MakeTable(3, ByPlane)->Intensities);
}

TEST(SmoothIntensityTable, WidthSettingsThatMeanTheSame) {
  const auto bumpy = [](double c, double gamma) {
    return 100 + 10 * std::sin(gamma) + c / 10 + (static_cast<int>(gamma) % 7 == 0 ? 40 : 0);
  };
  const struct { int a, b; } same[] = {{10, 0}, {3, -3}, {361, 1000}, {-361, INT_MIN}};
  for (const auto& c : same) {
    auto a = MakeTable(6, bumpy);
    auto b = MakeTable(6, bumpy);
    SmoothIntensityTable(c.a, *a);
    SmoothIntensityTable(c.b, *b);
    EXPECT_EQ(a->Intensities, b->Intensities) << c.a << " " << c.b;
  }
}

TEST(SmoothIntensityTable, AveragesRunningAlongGammaIntoTheOppositePlane) {
  // Two planes, 0 and 180: each continues into the other through the nadir.
  auto table = MakeTable(2, [](double c, double gamma) { return c == 0 ? (gamma == 50 ? 90 : 0) : 30; });
  SmoothIntensityTable(3, *table);
  const TIntensityPlane& first = Plane(*table, 1);
  // Each average at once replaces its point: gamma 49 = (0 + 0 + 90)/3, then
  // gamma 50 = (30 + 90 + 0)/3, gamma 51 = (40 + 0 + 0)/3.
  EXPECT_NEAR(first[49], 30, 1e-12);
  EXPECT_NEAR(first[50], 40, 1e-12);
  EXPECT_NEAR(first[51], 40.0 / 3, 1e-12);
  // Gamma 0 continues into plane 2 (30 at its gamma 0 and 1): (30 + 30 + 0)/3.
  EXPECT_NEAR(first[0], 20, 1e-12);

  auto flat = MakeTable(4, [](double, double) { return 25.0; });
  SmoothIntensityTable(0, *flat);
  for (int p = 1; p <= 4; ++p)
    for (const double v : Plane(*flat, p)) ASSERT_NEAR(v, 25, 1e-12);
}

TEST(SmoothIntensityTable, AutomaticWidthIsTheWidestThatKeepsStrongValues) {
  const auto peak = [](double, double gamma) { return gamma == 60 ? 100.0 : 0.0; };
  const auto ripple = [](double, double gamma) {
    return 100 + (static_cast<int>(gamma) % 2 == 0 ? 3.0 : -3.0);
  };
  const struct {
    const char* name;
    test::TDistribution distribution;
    int expectedWidth;
  } cases[] = {
      // No width keeps the peak within 10 %: the search ends on the narrowest.
      {"narrow peak", peak, 2},
      // The widest window already moves no value by 10 %.
      {"gentle ripple", ripple, 10},
  };
  for (const auto& c : cases) {
    auto automatic = MakeTable(2, c.distribution);
    auto fixed = MakeTable(2, c.distribution);
    SmoothIntensityTable(0, *automatic);
    // A fixed 10 reads as automatic, so the widest fixed width is given as -10.
    SmoothIntensityTable(c.expectedWidth == 10 ? -10 : c.expectedWidth, *fixed);
    EXPECT_EQ(Plane(*automatic, 1), Plane(*fixed, 1)) << c.name;
  }
}

}  // namespace
}  // namespace zo
