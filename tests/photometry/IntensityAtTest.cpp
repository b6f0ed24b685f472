/*
 * Checks IntensityAt, which reads one intensity from a plane-by-gamma grid for a given direction.
 * Grids come from NumberedTable, from test::MakeTable or from a few cells set by hand, so each
 * expected value can be worked out on paper. C and gamma are passed in radians through Rad, while
 * the plane offset goes in as degrees. The cases cover blending between planes and degrees, the
 * one-plane and two-plane readings, and input at or beyond the limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "PhotometryFixtures.h"
#include "photometry/IntensityAt.h"

namespace zo {
namespace {

double Rad(double degrees) { return degrees * kDegToRad; }

// Plane p holds 100·p + gamma index, so a value tells which planes were read.
std::unique_ptr<TIntensityTable> NumberedTable(int planes) {
  auto table = std::make_unique<TIntensityTable>();
  table->PlaneCount = planes;
  // Fills the planes past PlaneCount too, so a read beyond the count shows up as a wrong number
  // instead of passing for darkness.
  for (std::size_t p = 0; p < kMaxTablePlanes; ++p)
    for (std::size_t g = 0; g < kTableGammaCount; ++g)
      table->Intensities[p][g] = 100.0 * static_cast<double>(p + 1) + static_cast<double>(g);
  return table;
}

TEST(IntensityAt, BlendsNeighbouringPlanesLinearly) {
  const auto four = NumberedTable(4);
  const auto five = NumberedTable(5);
  // Four planes stand 90° apart and five 72° apart. At C 324 the five-plane table is halfway from
  // plane 5 at 288 to plane 1 at 360, giving (500 + 100)/2 = 300. The offset is subtracted from C,
  // so 90 with offset 90 reads plane 1.
  const struct {
    const char* name;
    const TIntensityTable& table;
    double c, gamma, offset, expected;
  } cases[] = {
      {"on plane 2", *four, 90, 10, 0, 210},
      {"between planes 1 and 2", *four, 45, 10, 0, 160},
      {"between plane 4 and plane 1", *four, 315, 10, 0, 260},
      {"a full turn reads plane 1", *four, 360, 10, 0, 110},
      {"offset moves plane 1", *four, 90, 10, 90, 110},
      {"odd count: plane 5 stands at 288", *five, 288, 0, 0, 500},
      {"odd count: plane 2 stands at 72", *five, 72, 0, 0, 200},
      {"odd count: the last sector blends back", *five, 324, 0, 0, 300},
      {"negative C wraps", *four, -45, 0, 0, 250},
      {"gamma between whole degrees", *four, 0, 0.4, 0, 100.4},
      {"gamma between whole degrees and planes", *four, 45, 10.75, 0, 160.75},
      {"gamma just below 180", *four, 90, 179.5, 0, 379.5},
      {"gamma below 0 reads gamma 0", *four, 0, -5, 0, 100},
      {"gamma beyond 180 reads gamma 180", *four, 0, 230, 0, 280},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(IntensityAt(c.table.PlaneCount, Rad(c.c), Rad(c.gamma), c.offset, c.table.Intensities),
                c.expected, 1e-9)
        << c.name;
  }
}

// A cos^50 beam changes by up to a sixth from one degree to the next: the
// nearest whole degree missed it by 10 % and more. Straight lines between
// whole degrees come within 0.2 % in its core and 1.5 % in its tail.
TEST(IntensityAt, FollowsANarrowBeamBetweenWholeDegrees) {
  const auto beam = [](double /*c*/, double gamma) {
    return 1000 * std::pow(std::cos(gamma * kDegToRad), 50);
  };
  const auto table = test::MakeTable(4, beam);
  // Tolerances are fractions of the expected value, since the beam falls from 1000 at the axis to
  // about 8 at gamma 24.8.
  const struct {
    double gamma, tolerance;
  } cases[] = {{3.5, 0.002}, {10.5, 0.002}, {17.25, 0.006}, {24.8, 0.015}};
  for (const auto& c : cases) {
    const double expected = beam(0, c.gamma);
    for (const int planes : {1, 4}) {
      EXPECT_NEAR(IntensityAt(planes, Rad(30), Rad(c.gamma), 0, table->Intensities), expected,
                  c.tolerance * expected)
          << planes << " planes, gamma " << c.gamma;
    }
  }
}

TEST(IntensityAt, ReadsOnePlaneAsRotationalAndTwoAsAnEllipse) {
  auto table = std::make_unique<TIntensityTable>();
  table->Intensities[0][10] = 4;
  EXPECT_EQ(IntensityAt(1, Rad(123), Rad(10), 0, table->Intensities), 4);

  table->Intensities[0][10] = 300;
  table->Intensities[1][10] = 100;
  const auto& grid = table->Intensities;
  EXPECT_NEAR(IntensityAt(2, Rad(30), Rad(10), 30, grid), 300, 1e-9);
  EXPECT_NEAR(IntensityAt(2, Rad(120), Rad(10), 30, grid), 100, 1e-9);
  // C 75 less the offset 30 is 45°, midway between the two curves: the ellipse gives about 134,
  // where a linear blend would give 200.
  EXPECT_NEAR(IntensityAt(2, Rad(75), Rad(10), 30, grid),
              std::sqrt(2 * 300.0 * 300 * 100 * 100 / (300 * 300 + 100 * 100)), 1e-9);
  // The grid reference sees this change. A zero on either axis makes the whole reading 0, even in
  // the direction of the 300 curve.
  table->Intensities[1][10] = 0;
  EXPECT_EQ(IntensityAt(2, Rad(30), Rad(10), 30, grid), 0);
}

TEST(IntensityAt, DropsTinyValues) {
  auto table = std::make_unique<TIntensityTable>();
  for (std::size_t p = 0; p < 4; ++p) table->Intensities[p][0] = 0.000009;
  EXPECT_EQ(IntensityAt(4, Rad(10), 0, 0, table->Intensities), 0);
}

TEST(IntensityAt, LimitsThePlaneCountAndRefusesNonFiniteAngles) {
  // No cell holds less than 100, so a result of 0 below can only mean that the input was refused.
  const auto table = NumberedTable(360);
  const auto& grid = table->Intensities;
  EXPECT_EQ(IntensityAt(400, Rad(359), 0, 0, grid), IntensityAt(360, Rad(359), 0, 0, grid));
  EXPECT_EQ(IntensityAt(0, 0, 0, 0, grid), 0);
  EXPECT_EQ(IntensityAt(-3, 0, 0, 0, grid), 0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(IntensityAt(4, nan, 0, 0, grid), 0);
  EXPECT_EQ(IntensityAt(4, 0, inf, 0, grid), 0);
  EXPECT_EQ(IntensityAt(4, 0, 0, nan, grid), 0);
  EXPECT_NEAR(IntensityAt(4, 1e12, 0, 0, grid), IntensityAt(4, std::fmod(1e12, kTwoPi), 0, 0, grid), 1e-6);
}

}  // namespace
}  // namespace zo
