/*
 * Checks the angle helpers against tables of worked values: reduction of degrees into one turn,
 * wrapping into a caller's range, a clamped arc cosine, and an angle whose half turn is picked by
 * a plane. A plain loop that adds or subtracts whole turns is the reference for wrapping, so it is
 * fed only inputs a few turns away. Huge and non-finite inputs are checked by bounds or by being
 * left alone instead.
 */
#include "app/geometry/Angles.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>

namespace zo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The whole-turn loop the normalisers replace, for values a few turns away.
void WrapByLooping(double& degrees, double lo, double hi) {
  while (degrees < lo) degrees += 360.0;
  while (degrees > hi) degrees -= 360.0;
}

TEST(Angles, NormalisersReduceAnyInputAndRefuseNonFiniteValues) {
  // -1e-20 is the trap here: adding 360 to it rounds to exactly 360.0, which would break the upper
  // bound checked below, so 0 is expected. Non-finite inputs also come back as 0.
  const struct { double in; double to360; double toVar; } cases[] = {
      {-30.0, 330.0, 330.0},  {720.0, 0.0, 0.0},      {360.0, 0.0, 0.0},       {0.0, 0.0, 0.0},
      {-360.0, 0.0, 0.0},     {359.5, 359.5, 359.5},  {360.000000001, 1e-9, 1e-9},
      {-1e-20, 0.0, 0.0},     {1e17, std::fmod(1e17, 360.0), std::fmod(1e17, 360.0)},
      {-7.5e20, 360.0 + std::fmod(-7.5e20, 360.0), 360.0 + std::fmod(-7.5e20, 360.0)},
      {1e308, std::fmod(1e308, 360.0), std::fmod(1e308, 360.0)},
      {kInf, 0.0, 0.0},       {-kInf, 0.0, 0.0},      {kNaN, 0.0, 0.0}};
  for (const auto& c : cases) {
    const double to360 = NormalizeAngle360(c.in);
    EXPECT_NEAR(to360, c.to360, 1e-9) << c.in;
    EXPECT_GE(to360, 0.0) << c.in;
    EXPECT_LT(to360, 360.0) << c.in;
    double var = c.in;
    NormalizeAngleVar(var);
    EXPECT_NEAR(var, c.toVar, 1e-9) << c.in;
  }
  // A remainder of -360 by 360 is -0.0, which compares equal to 0, so only the sign bit can tell
  // the two apart.
  EXPECT_FALSE(std::signbit(NormalizeAngle360(-360.0)));
}

TEST(Angles, IntegerNormaliserCoversTheWholeRange) {
  // INT_MIN % 360 is -128, so one added turn gives 232. Negating INT_MIN first would overflow.
  const struct { int in; int out; } cases[] = {{-360, 0}, {360, 0}, {720, 0}, {-1, 359}, {359, 359}, {725, 5},
                                               {INT_MAX, INT_MAX % 360}, {INT_MIN, INT_MIN % 360 + 360}};
  for (const auto& c : cases) {
    int angle = c.in;
    NormalizeAngleInt(angle);
    EXPECT_EQ(angle, c.out) << c.in;
  }
}

TEST(Angles, WrapIntoRangeMatchesTheWholeTurnLoop) {
  // Both ends of the range are inclusive, so 180 stays put. For -30 in 0.1..90 the loop climbs to
  // 330 and then drops back to -30, and the wrap must do the same.
  const struct { double angle, lo, hi; } cases[] = {
      {270.0, 0.0, 180.0},   {-30.0, 0.0, 360.0},  {5.0, 0.0, 360.0},     {-1000.25, -180.0, 180.0},
      {1000.25, -180.0, 180.0}, {-720.0, 0.0, 360.0}, {180.0, -180.0, 180.0}, {-30.0, 0.1, 90.0},
      {1234.5678, 10.0, 20.0}, {-0.1, 0.0, 359.9}};
  for (const auto& c : cases) {
    double expected = c.angle;
    WrapByLooping(expected, c.lo, c.hi);
    double actual = c.angle;
    WrapAngleIntoRange(actual, c.lo, c.hi);
    EXPECT_EQ(actual, expected) << c.angle << " in " << c.lo << ".." << c.hi;
  }
  double wrapped = 270.0;
  WrapAngleIntoRange(wrapped, 0.0, 180.0);
  EXPECT_EQ(wrapped, -90.0);  // a range narrower than a turn can end below lo

  // The loop would need about 2.8e15 steps here, and doubles near 1e18 lie 128 apart, so only the
  // bounds are checked.
  double huge = 1e18;
  WrapAngleIntoRange(huge, -180.0, 180.0);
  EXPECT_GE(huge, -180.0);
  EXPECT_LE(huge, 180.0);
  for (const auto& refused : {std::array{kNaN, 0.0, 360.0}, std::array{10.0, -kInf, 360.0},
                              std::array{-10.0, 0.0, kNaN}}) {
    double angle = refused[0];
    WrapAngleIntoRange(angle, refused[1], refused[2]);
    EXPECT_TRUE(std::isnan(angle) ? std::isnan(refused[0]) : angle == refused[0]);
  }
}

TEST(Angles, ArcCosineClampsInsteadOfFailing) {
  // Inputs within 1e-9 of -1, 0 or 1 snap to the exact angle: the true arc cosine of 1 - 1e-9 is
  // about 4.5e-5, far outside the 1e-12 tolerance.
  const struct { double x; double out; } cases[] = {
      {1.0000001, 0.0}, {-2.0, kPi},  {1e-9, kPi / 2.0},  {-1e-9, kPi / 2.0}, {1.0 - 1e-9, 0.0},
      {-1.0 + 1e-9, kPi}, {1.0, 0.0}, {0.5, kPi / 3.0},   {-0.5, 2.0 * kPi / 3.0},
      {0.123, std::acos(0.123)}, {-0.987, std::acos(-0.987)}};
  for (const auto& c : cases) EXPECT_NEAR(MATH_arcos(c.x), c.out, 1e-12) << c.x;
  EXPECT_NEAR(AngleBetweenUnitVectors(1.0, 0.0, 0.0, 0.0, 1.0, 0.0), kPi / 2.0, 1e-15);
}

TEST(Angles, OrientedAngleUsesThePlaneSideOfTheReferencePoint) {
  // Directions in the XY plane, measured from +X; the plane y = 0 tells the
  // upper half from the lower one.
  for (double degrees : {0.0, 30.0, 150.0, 210.0, 330.0}) {
    const double x = std::cos(degrees * kDegToRad), y = std::sin(degrees * kDegToRad);
    // The cosine alone gives 150 for both 150 and 210 degrees. At 210 the point has y = -0.5,
    // below the plane, so the result is 360 - 150.
    const double angle = OrientedAngle(x, y, 0.0, 1.0, 0.0, 0.0, x, y, 0.0, 0.0, 1.0, 0.0, 0.0);
    EXPECT_NEAR(angle * kRadToDeg, degrees, 1e-9) << degrees;
  }
}

}  // namespace
}  // namespace zo
