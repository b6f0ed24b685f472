#include "photometry/TiltedLuminaire.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/geometry/Angles.h"

namespace zo {
namespace {

constexpr TPoint3D kCentre{0, 0, 10};
constexpr double kRadius = 10;
// Radians within which a direction lies on the luminaire's own axis, where
// C names no direction.
constexpr double kOnAxis = 1e-7;
// Degrees along the placed plane from which such a direction is approached:
// the frame reads directions within 0.0081° of the axis as on it.
constexpr double kApproach = 0.02;

}  // namespace

std::optional<TTiltedLuminaire> TTiltedLuminaire::Make(double azimuth, double inclination,
                                                       TDirectionReader untilted) {
  TPhotometricFrame frame;
  if (!InitPhotometricPlanes(kCentre, inclination, azimuth, frame)) return std::nullopt;
  return TTiltedLuminaire(azimuth, inclination, frame, std::move(untilted));
}

TCGamma TTiltedLuminaire::Own(double c, double gamma) const {
  return DirectionToCGamma(PointFromAngles(kCentre, kRadius, c, gamma), kCentre, inclination_, azimuth_, frame_);
}

bool TTiltedLuminaire::Read(double c, double gamma, double& value) const {
  TCGamma own = Own(c, gamma);
  // Values stored on the axis may differ from plane to plane: the axis is
  // read in the plane that the placed plane comes to it in.
  if (own.Gamma < kOnAxis || own.Gamma > kPi - kOnAxis) own.C = Own(c, gamma < 90 ? gamma + kApproach : gamma - kApproach).C;
  return untilted_(own.C * kRadToDeg, std::clamp(own.Gamma * kRadToDeg, 0.0, 180.0), value);
}

TCGammaDegrees TTiltedLuminaire::Placed(double c, double gamma) const {
  const TPoint3D point = PointAtCGamma(kCentre, kRadius, c * kDegToRad, gamma * kDegToRad, frame_);
  // PointFromAngles: (sinθ·cosφ, sinθ·sinφ, −cosθ) at the radius.
  const double x = point.x - kCentre.x, y = point.y - kCentre.y, z = point.z - kCentre.z;
  TCGammaDegrees placed;
  placed.Gamma = std::acos(std::clamp(-z / kRadius, -1.0, 1.0)) * kRadToDeg;
  placed.C = std::atan2(y, x) * kRadToDeg;
  if (placed.C < 0) placed.C += 360;
  if (placed.C >= 360) placed.C = 0;
  return placed;
}

}  // namespace zo
