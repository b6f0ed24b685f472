#include "app/geometry/Quaternion.h"

#include <cmath>

namespace zo {

void AxisAngleToQuaternion(const std::array<float, 3>& axis, TQuaternion& q, float angle) {
  const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  // A free drag between parallel ball points has no axis: no rotation.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    q = TQuaternion{};
    return;
  }
  const float s = std::sin(angle / 2.0f) / length;
  q = {axis[0] * s, axis[1] * s, axis[2] * s, std::cos(angle / 2.0f)};
}

}  // namespace zo
