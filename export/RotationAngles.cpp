/*
 * Converts turn ranges to the opposite sense and finds the axis a transform has moved a turn to.
 */
#include "export/RotationAngles.h"

#include <array>
#include <cmath>

namespace zo {

namespace {

// Folding alone would make 360 into 0 and lose the range.
double HalfTurnForFull(double angle) {
  if (angle == 360.0) return 180.0;
  if (angle == -360.0) return -180.0;
  return angle;
}

// 200 becomes -160; -180 and 180 both stay.
double IntoHalfTurns(double angle) {
  angle = std::fmod(angle, 360.0);
  if (angle > 180.0) angle -= 360.0;
  if (angle < -180.0) angle += 360.0;
  return angle;
}

}  // namespace

void ConvertRotationAngles(double& a, double& b, double& c) {
  // b = -30 and c = 360 give b = -180 and c = 30.
  const double b0 = HalfTurnForFull(b);
  const double c0 = HalfTurnForFull(c);
  a = IntoHalfTurns(-a);
  b = IntoHalfTurns(-c0);
  c = IntoHalfTurns(-b0);
}

void MapRotationAxis(const TMatrix4& transform, int& axis, double& factor) {
  if (axis < 0 || axis > 2) return;
  // A direction: the move in row 3 does not apply.
  const auto& row = transform[static_cast<std::size_t>(axis)];
  for (int k = 0; k < 3; ++k) {
    // Scaled first, so a factor of 0.001 can undo a row scaled by 1000.
    const double component = row[static_cast<std::size_t>(k)] * factor;
    if (std::fabs(std::fabs(component) - 1.0) > 1e-4) continue;
    axis = k;
    factor = std::copysign(std::fabs(factor), component);
    return;
  }
}

}  // namespace zo
