/*
 * Checks the conversion of a chord with a bulge into centre, radius and two angles, along with the
 * direction and chord angle helpers. Fixed values pin the formula for one horizontal chord, then a
 * sweep over directions and bulges rebuilds the end points from the arc and compares them with the
 * input. Angles are in radians, and arcs run counter-clockwise from start to end.
 */
#include "app/geometry/DxfArc.h"

#include "app/geometry/Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zo {
namespace {

struct TArc {
  double cx = 0.0, cy = 0.0, radius = 0.0, start = 0.0, end = 0.0;
};

// Groups the five outputs in one struct. The centre and radius come before the points in the call,
// the angles after the bulge.
bool Arc(double x1, double y1, double x2, double y2, double bulge, TArc& arc) {
  return BulgeArc(arc.cx, arc.cy, arc.radius, x1, y1, x2, y2, bulge, arc.start, arc.end);
}

TEST(DxfArc, BulgeArcWorkedValues) {
  // For bulge 0.5 and half chord 1 the arc's height is 0.5, so the radius is (1 + 0.25) / (2 *
  // 0.5) = 1.25 and the centre lies 1.25 - 0.5 = 0.75 above the chord. A negative bulge mirrors
  // this and swaps the ends.
  const struct { double bulge; TArc expected; } cases[] = {
      {0.5, {1.0, 0.75, 1.25, 216.86989764584402 * kDegToRad, 323.13010235415598 * kDegToRad}},
      {-0.5, {1.0, -0.75, 1.25, 36.869897645844021 * kDegToRad, 143.13010235415598 * kDegToRad}},
      {1.0, {1.0, 0.0, 1.0, kPi, 0.0}},
      {-1.0, {1.0, 0.0, 1.0, 0.0, kPi}},
      // More than a half circle: the centre lies beyond the chord.
      {2.0, {1.0, -0.75, 1.25, 143.13010235415598 * kDegToRad, 36.869897645844021 * kDegToRad}}};
  for (const auto& c : cases) {
    TArc arc;
    ASSERT_TRUE(Arc(0.0, 0.0, 2.0, 0.0, c.bulge, arc)) << c.bulge;
    EXPECT_NEAR(arc.cx, c.expected.cx, 1e-12) << c.bulge;
    EXPECT_NEAR(arc.cy, c.expected.cy, 1e-12) << c.bulge;
    EXPECT_NEAR(arc.radius, c.expected.radius, 1e-12) << c.bulge;
    EXPECT_NEAR(arc.start, c.expected.start, 1e-12) << c.bulge;
    EXPECT_NEAR(arc.end, c.expected.end, 1e-12) << c.bulge;
  }
}

TEST(DxfArc, StraightSegmentsAreNoArcs) {
  for (double bulge : {0.0, 5e-8, -5e-8, std::numeric_limits<double>::quiet_NaN()}) {
    // The sevens are markers: they must survive, since a refused segment leaves the outputs
    // unwritten.
    TArc arc{7.0, 7.0, 7.0, 7.0, 7.0};
    EXPECT_FALSE(Arc(0.0, 0.0, 2.0, 0.0, bulge, arc)) << bulge;
    EXPECT_EQ(arc.cx, 7.0);
    EXPECT_EQ(arc.end, 7.0);
  }
}

// Whatever the direction of the chord, the arc starts at the first point for
// a positive bulge (at the second for a negative one), runs counter-clockwise
// through the included angle 4·atan|bulge| and ends at the other point.
TEST(DxfArc, BulgeArcJoinsTheEndPointsInEveryDirection) {
  // 0.99999 and 1.00001 straddle the half circle, where the centre crosses the chord.
  const double bulges[] = {0.05, 0.3, 0.7, 0.99999, 1.00001, 1.5, 3.0, 40.0, -0.05, -0.3, -0.7, -1.0, -1.5, -3.0};
  for (double direction = 0.0; direction < 360.0; direction += 7.5) {
    const double x1 = 3.0, y1 = -2.0, length = 2.5;
    const double x2 = x1 + length * std::cos(direction * kDegToRad);
    const double y2 = y1 + length * std::sin(direction * kDegToRad);
    for (double bulge : bulges) {
      TArc arc;
      ASSERT_TRUE(Arc(x1, y1, x2, y2, bulge, arc));
      const double firstX = bulge >= 0.0 ? x1 : x2, firstY = bulge >= 0.0 ? y1 : y2;
      const double lastX = bulge >= 0.0 ? x2 : x1, lastY = bulge >= 0.0 ? y2 : y1;
      const std::string where = "direction " + std::to_string(direction) + " bulge " + std::to_string(bulge);
      EXPECT_NEAR(arc.cx + arc.radius * std::cos(arc.start), firstX, 1e-4) << where;
      EXPECT_NEAR(arc.cy + arc.radius * std::sin(arc.start), firstY, 1e-4) << where;
      EXPECT_NEAR(arc.cx + arc.radius * std::cos(arc.end), lastX, 1e-4) << where;
      EXPECT_NEAR(arc.cy + arc.radius * std::sin(arc.end), lastY, 1e-4) << where;
      // The end angle may be smaller than the start: bulge 1 on a horizontal chord gives 0 - 180 =
      // -180, which normalises to 180 = 4·atan(1).
      const double sweep = NormalizeAngle360((arc.end - arc.start) * kRadToDeg);
      EXPECT_NEAR(sweep, 4.0 * std::atan(std::abs(bulge)) * kRadToDeg, 2e-3) << where;
    }
  }
}

TEST(DxfArc, DirectionAndChordAngles) {
  // Coincident points give a quarter turn, and an x offset of 5e-6 counts as vertical; unsnapped,
  // it would miss the 1e-15 tolerance by far.
  const struct { double x2, y2, angle; } directions[] = {
      {0.0, -1.0, 3.0 * kPi / 2.0}, {-1.0, 0.0, kPi},  {0.0, 0.0, kPi / 2.0},  {1.0, 0.0, 0.0},
      {1.0, 1.0, kPi / 4.0},        {-1.0, 1.0, 3.0 * kPi / 4.0}, {-1.0, -1.0, 5.0 * kPi / 4.0},
      {1.0, -1.0, 7.0 * kPi / 4.0}, {5e-6, 1.0, kPi / 2.0}};
  for (const auto& d : directions)
    EXPECT_NEAR(DirectionAngle(0.0, 0.0, d.x2, d.y2), d.angle, 1e-15) << d.x2 << " " << d.y2;

  // This angle is measured from +Y and stays within 0..pi, so (1, 1) and (-1, 1) both give pi/4
  // and only the quadrant tells them apart. Points on an axis need a fixed choice too: straight
  // down is quadrant 4.
  const struct { double x2, y2, angle; int quadrant; } chords[] = {
      {0.0, 1.0, 0.0, 1},  {1.0, 1.0, kPi / 4.0, 1},       {-1.0, 1.0, kPi / 4.0, 2},
      {1.0, 0.0, kPi / 2.0, 1}, {-1.0, 0.0, kPi / 2.0, 2}, {0.0, -1.0, kPi, 4},
      {1.0, -1.0, 3.0 * kPi / 4.0, 4}, {-1.0, -1.0, 3.0 * kPi / 4.0, 3}};
  for (const auto& c : chords) {
    int quadrant = 0;
    EXPECT_NEAR(ChordAngleQuadrant(0.0, 0.0, c.x2, c.y2, quadrant), c.angle, 1e-15) << c.x2 << " " << c.y2;
    EXPECT_EQ(quadrant, c.quadrant) << c.x2 << " " << c.y2;
  }

  // Exact equality shows the snap for steep slopes: the true arc tangent of 1e7 is 1e-7 below
  // pi/2. The sign is dropped.
  EXPECT_EQ(ArcTanAbs(-1e7), kPi / 2.0);
  EXPECT_DOUBLE_EQ(ArcTanAbs(-1.0), kPi / 4.0);
  EXPECT_EQ(DegToRad(180.0), kPi);
}

}  // namespace
}  // namespace zo
