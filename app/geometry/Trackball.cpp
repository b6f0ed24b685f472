/*
 * Converts a mouse drag into a rotation quaternion. Trackball lifts both drag points onto the ball
 * surface with TrackballProject, picks an axis by mode, derives the angle from the distance
 * between the lifted points, and leaves the quaternion to AxisAngleToQuaternion.
 */
#include "app/geometry/Trackball.h"

#include <algorithm>
#include <cmath>

namespace zo {

namespace {

constexpr float kBallRadius = 0.8f;
constexpr float kInvSqrt2 = 0.70710678118654752440f;
constexpr float kSqrt2 = 1.41421356237309504880f;

using TVector3F = std::array<float, 3>;

TVector3F Negated(const TVector3F& v) { return {-v[0], -v[1], -v[2]}; }

}  // namespace

void CrossProductUnitF(const TVector3F& u, const TVector3F& v, TVector3F& w) {
  TVector3F product = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const float length = std::sqrt(product[0] * product[0] + product[1] * product[1] + product[2] * product[2]);
  if (length > 1e-8f)
    for (float& component : product) component /= length;
  w = product;
}

float TrackballProject(float r, float x, float y) {
  const float d = std::sqrt(x * x + y * y);
  // The centre always lies on the sphere, also for a degenerate radius.
  if (d < r * kInvSqrt2 || d == 0.0f) return std::sqrt(r * r - d * d);
  // This sheet gives r²/(2d) and meets the sphere without a step: for r = 0.8 at d = 0.5657 both
  // formulas give 0.5657.
  const float t = r / kSqrt2;
  return t * t / d;
}

void Trackball(TQuaternion& q, int mode, float x1, float y1, float x2, float y2, float ax, float ay, float az) {
  if (x1 == x2 && y1 == y2) {
    q = TQuaternion{};
    return;
  }
  const TVector3F p1 = {x1, y1, TrackballProject(kBallRadius, x1, y1)};
  const TVector3F p2 = {x2, y2, TrackballProject(kBallRadius, x2, y2)};
  TVector3F axis{};
  // The angle computed below is never negative, so in the locked modes the sign of the axis
  // carries the drag direction. The angle still comes from the whole drag, not just from the
  // driving component.
  switch (mode) {
    case 0:
      axis = x2 > x1 ? TVector3F{0.0f, 0.0f, -1.0f} : TVector3F{0.0f, 0.0f, 1.0f};
      break;
    case 1:
      axis = y2 > y1 ? TVector3F{0.0f, -1.0f, 0.0f} : TVector3F{0.0f, 1.0f, 0.0f};
      break;
    case 2:
      axis = y2 > y1 ? TVector3F{-1.0f, 0.0f, 0.0f} : TVector3F{1.0f, 0.0f, 0.0f};
      break;
    case 3:
      axis = y2 > y1 ? Negated({ax, ay, az}) : TVector3F{ax, ay, az};
      break;
    default:
      // The operand order sets the sense of the turn; swapping p1 and p2 would reverse it.
      CrossProductUnitF(p2, p1, axis);
      break;
  }
  const float dx = p1[0] - p2[0], dy = p1[1] - p2[1], dz = p1[2] - p2[2];
  // A chord c on a ball of radius r spans the angle 2·asin(c / 2r): a chord of 0.8 gives t = 0.5
  // and 60 degrees. Points on the outer sheet can be farther apart than the diameter, and without
  // the clamp asin would return NaN.
  const float t = std::clamp(std::sqrt(dx * dx + dy * dy + dz * dz) / (2.0f * kBallRadius), -1.0f, 1.0f);
  AxisAngleToQuaternion(axis, q, 2.0f * std::asin(t));
}

}  // namespace zo
