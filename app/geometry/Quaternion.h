#pragma once
// Rotation quaternions in single precision, as the OpenGL views keep them.

#include <array>

namespace zo {

// A rotation by theta about the unit axis u is (u·sin(theta/2), cos(theta/2)).
struct TQuaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  friend bool operator==(const TQuaternion&, const TQuaternion&) = default;
};

// The rotation by `angle` radians about `axis`, which need not be of unit
// length. An axis of zero length (or not finite) gives the identity rotation.
void AxisAngleToQuaternion(const std::array<float, 3>& axis, TQuaternion& q, float angle);

}  // namespace zo
