/*
 * Checks the trackball that turns a drag between two points into a quaternion, and the 4 x 4
 * matrices made from quaternions. Both points are lifted onto a ball of radius 0.8, and their
 * distance d gives the angle 2 * asin(d / 1.6). Modes 0 to 3 take a fixed axis whose sign follows
 * the drag, while the free drag takes the cross product of the lifted points. Expected rotations
 * come from a separate half-angle formula and are compared within a tolerance.
 */
#include "app/geometry/Trackball.h"

#include "app/geometry/GlMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zo {
namespace {

constexpr float kPiF = 3.14159265f;

// Components are compared with their signs, so q and -q differ here although they describe the
// same rotation.
void ExpectQuaternionNear(const TQuaternion& actual, const TQuaternion& expected, float tolerance = 1e-6f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// The rotation by `angle` about a unit axis.
TQuaternion Rotation(float ux, float uy, float uz, float angle) {
  // The axis must already have length 1, or the result is no unit quaternion.
  const float s = std::sin(angle / 2.0f);
  return {ux * s, uy * s, uz * s, std::cos(angle / 2.0f)};
}

TEST(Trackball, EqualPointsGiveTheIdentityInEveryMode) {
  for (int mode : {0, 1, 2, 3, 4, -1}) {
    // The start value is not the identity, so the call has to write all four components.
    TQuaternion q{0.5f, 0.5f, 0.5f, 0.5f};
    Trackball(q, mode, 0.3f, -0.2f, 0.3f, -0.2f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(q, (TQuaternion{0.0f, 0.0f, 0.0f, 1.0f})) << mode;
  }
  TGlMatrix identity, fromQuaternion;
  GlIdentityMatrix(identity);
  // A default quaternion is the identity rotation, (0, 0, 0, 1).
  QuaternionToGlMatrix(fromQuaternion, TQuaternion{});
  EXPECT_EQ(fromQuaternion, identity);
}

TEST(Trackball, ProjectionMeetsTheSheetAtTheEdgeOfTheSphere) {
  const float r = 0.8f;
  // At this distance, 0.5657, both formulas agree: the sphere gives √(0.64 − 0.32) and the sheet
  // 0.32 / 0.5657, so the depth has no jump.
  const float edge = r * 0.70710678f;
  const struct { float x, y, depth; } cases[] = {
      {0.0f, 0.0f, 0.8f},                      // centre of the sphere
      {0.3f, 0.4f, std::sqrt(0.64f - 0.25f)},  // on the sphere
      {edge, 0.0f, edge},                      // where sphere and sheet meet
      {0.6f, 0.8f, 0.32f},                     // sheet: (r²/2) / d
      {-2.0f, 0.0f, 0.16f}};
  for (const auto& c : cases) EXPECT_NEAR(TrackballProject(r, c.x, c.y), c.depth, 1e-5f) << c.x << " " << c.y;
  EXPECT_EQ(TrackballProject(0.0f, 0.0f, 0.0f), 0.0f);  // no ball, no division
}

TEST(Trackball, LockedModesPickTheirAxisFromTheDragDirection) {
  // Horizontal drag of 0.4 on the sphere's flat middle: ball points (±0.2, 0, √(0.64 − 0.04)).
  const float turn = 2.0f * std::asin(0.4f / 1.6f);
  // Mode 3 turns about the axis passed in, here (0.6, 0.8, 0), negated for an upward drag. Modes 0
  // to 2 get the same axis and must ignore it.
  const struct { int mode; float x1, y1, x2, y2; TQuaternion expected; } cases[] = {
      {0, -0.2f, 0.0f, 0.2f, 0.0f, Rotation(0.0f, 0.0f, -1.0f, turn)},  // right: about -Z
      {0, 0.2f, 0.0f, -0.2f, 0.0f, Rotation(0.0f, 0.0f, 1.0f, turn)},   // left: about +Z
      {0, 0.0f, -0.2f, 0.0f, 0.2f, Rotation(0.0f, 0.0f, 1.0f, turn)},   // vertical in mode 0: +Z
      {1, 0.0f, -0.2f, 0.0f, 0.2f, Rotation(0.0f, -1.0f, 0.0f, turn)},
      {1, 0.0f, 0.2f, 0.0f, -0.2f, Rotation(0.0f, 1.0f, 0.0f, turn)},
      {2, 0.0f, -0.2f, 0.0f, 0.2f, Rotation(-1.0f, 0.0f, 0.0f, turn)},
      {2, 0.0f, 0.2f, 0.0f, -0.2f, Rotation(1.0f, 0.0f, 0.0f, turn)},
      {3, 0.0f, -0.2f, 0.0f, 0.2f, Rotation(-0.6f, -0.8f, 0.0f, turn)},
      {3, 0.0f, 0.2f, 0.0f, -0.2f, Rotation(0.6f, 0.8f, 0.0f, turn)}};
  for (const auto& c : cases) {
    TQuaternion q;
    Trackball(q, c.mode, c.x1, c.y1, c.x2, c.y2, 0.6f, 0.8f, 0.0f);
    ExpectQuaternionNear(q, c.expected);
  }
}

TEST(Trackball, LongDragsAreClampedToHalfATurn) {
  // Ball points (∓1, 0, 0.32) are 2 apart, beyond 1.6.
  TQuaternion q;
  // 2 / 1.6 is 1.25, outside the domain of asin; cut to 1 it gives π/2 and so a turn of π instead
  // of a NaN.
  Trackball(q, 0, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  ExpectQuaternionNear(q, Rotation(0.0f, 0.0f, -1.0f, kPiF));
}

TEST(Trackball, FreeDragTurnsAboutTheCrossProductOfTheBallPoints) {
  const float x1 = 0.1f, y1 = 0.2f, x2 = 0.3f, y2 = -0.1f;
  const std::array<float, 3> p1 = {x1, y1, TrackballProject(0.8f, x1, y1)};
  const std::array<float, 3> p2 = {x2, y2, TrackballProject(0.8f, x2, y2)};
  std::array<float, 3> axis;
  // The order of the operands matters: p1 × p2 would turn the other way.
  CrossProductUnitF(p2, p1, axis);
  const float distance = std::hypot(p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]);
  TQuaternion q;
  // The axis passed is zero, so the result can only come from the two points.
  Trackball(q, 7, x1, y1, x2, y2, 0.0f, 0.0f, 0.0f);
  ExpectQuaternionNear(q, Rotation(axis[0], axis[1], axis[2], 2.0f * std::asin(distance / 1.6f)));
  EXPECT_NEAR(std::hypot(axis[0], axis[1], axis[2]), 1.0f, 1e-6f);
}

TEST(Trackball, ZeroAxisGivesTheIdentityRotation) {
  TQuaternion q{0.1f, 0.2f, 0.3f, 0.4f};
  AxisAngleToQuaternion({0.0f, 0.0f, 0.0f}, q, 1.0f);
  EXPECT_EQ(q, TQuaternion{});
  // An infinite length cannot be normalised either, as infinity divided by itself is NaN.
  AxisAngleToQuaternion({std::numeric_limits<float>::infinity(), 0.0f, 0.0f}, q, 1.0f);
  EXPECT_EQ(q, TQuaternion{});
  AxisAngleToQuaternion({0.0f, 0.0f, 2.0f}, q, kPiF / 2.0f);  // the axis is normalised
  ExpectQuaternionNear(q, Rotation(0.0f, 0.0f, 1.0f, kPiF / 2.0f));

  std::array<float, 3> w;
  // Parallel vectors have no common normal; the result stays zero instead of being divided by a
  // zero length.
  CrossProductUnitF({1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, w);
  EXPECT_EQ(w, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

TEST(GlMatrix, QuaternionMatricesComposeAndTransform) {
  TGlMatrix quarter;
  QuaternionToGlMatrix(quarter, Rotation(0.0f, 0.0f, 1.0f, kPiF / 2.0f));
  // Element 1 carries x into y, so this matrix takes (1, 0, 0) to (0, -1, 0).
  const TGlMatrix expected = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(quarter[i], expected[i], 1e-6f) << i;

  TGlMatrix half = quarter;
  GlMatrixMultiply(half, quarter, half);  // the product may overwrite an operand
  double x = 0.0, y = 0.0, z = 0.0;
  // Two quarter turns make a half turn about z: x and y change sign and z stays.
  GlTransformPoint(half, 1.0, 2.0, 3.0, x, y, z);
  EXPECT_NEAR(x, -1.0, 1e-6);
  EXPECT_NEAR(y, -2.0, 1e-6);
  EXPECT_NEAR(z, 3.0, 1e-6);

  TGlMatrix moved;
  GlIdentityMatrix(moved);
  GlTransformPoint(moved, 1.5, -2.5, 3.5, x, y, z);
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(y, -2.5);
  EXPECT_EQ(z, 3.5);
  // Element 12 is the shift along x: 1 + 10 gives 11, and element 1 makes y 2 * 1 + 1 = 3.
  moved[12] = 10.0f;
  moved[1] = 2.0f;  // x feeds y
  GlTransformPoint(moved, 1.0, 1.0, 1.0, x, y, z);
  EXPECT_EQ(x, 11.0);
  EXPECT_EQ(y, 3.0);
  EXPECT_EQ(z, 1.0);
}

}  // namespace
}  // namespace zo
