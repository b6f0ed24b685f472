#include "app/geometry/Angles.h"

#include "app/geometry/Plane.h"

#include <cmath>

namespace zo {

namespace {

constexpr double kTurn = 360.0;

// The value reduced into [0, 360) by whole turns (fmod is exact); -0 becomes 0.
double ReduceToTurn(double degrees) {
  double reduced = std::fmod(degrees, kTurn);
  if (reduced < 0.0) reduced += kTurn;
  // A tiny negative value rounds up to a full turn when 360 is added.
  return reduced < kTurn ? reduced + 0.0 : 0.0;
}

}  // namespace

double NormalizeAngle360(double degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  return ReduceToTurn(degrees);
}

void NormalizeAngleVar(double& degrees) {
  if (!std::isfinite(degrees)) {
    degrees = 0.0;
    return;
  }
  // Values in [0, 360] are kept as they are; 360 itself then becomes 0.
  if (degrees > kTurn || degrees < 0.0) degrees = ReduceToTurn(degrees);
  if (std::abs(degrees - kTurn) < 1e-8) degrees = 0.0;
}

void NormalizeAngleInt(int& degrees) {
  const int reduced = degrees % 360;
  degrees = reduced < 0 ? reduced + 360 : reduced;
}

void WrapAngleIntoRange(double& degrees, double lo, double hi) {
  if (!std::isfinite(degrees) || !std::isfinite(lo) || !std::isfinite(hi)) return;
  double value = degrees;
  if (value < lo) {
    // The fewest whole turns that reach lo; the two checks absorb the
    // rounding of the turn count.
    value += std::ceil((lo - value) / kTurn) * kTurn;
    if (value < lo) value += kTurn;
    if (value - kTurn >= lo) value -= kTurn;
  }
  if (value > hi) {
    value -= std::ceil((value - hi) / kTurn) * kTurn;
    if (value > hi) value -= kTurn;
    if (value + kTurn <= hi) value += kTurn;
  }
  degrees = value;
}

double MATH_arcos(double x) {
  const double magnitude = std::abs(x);
  if (magnitude > 1.0 || std::abs(magnitude - 1.0) < 1e-8) return x > 0.0 ? 0.0 : kPi;
  if (magnitude < 1e-8) return kPi / 2.0;
  const double b = std::atan(std::sqrt(1.0 / (x * x) - 1.0));
  return x >= 0.0 ? b : kPi - b;
}

double AngleBetweenUnitVectors(double ux, double uy, double uz, double vx, double vy, double vz) {
  return MATH_arcos(DotProduct(ux, uy, uz, vx, vy, vz));
}

double OrientedAngle(double px, double py, double pz, double v1x, double v1y, double v1z, double v2x, double v2y,
                     double v2z, double a, double b, double c, double d) {
  const double unsignedAngle = MATH_arcos(DotProduct(v1x, v1y, v1z, v2x, v2y, v2z));
  return PlaneSide(px, py, pz, a, b, c, d) == -1 ? kTwoPi - unsignedAngle : unsignedAngle;
}

}  // namespace zo
