#pragma once
// The photometric frame of a luminaire placed with an inclination and an
// azimuth, and the (C, gamma) direction of a point in that frame. Gamma runs
// from the photometric axis (straight down, -Z, for an untilted luminaire);
// C runs about the axis from C0 (+X untilted) towards C90 (+Y untilted).
// Placement angles are degrees; DirectionToCGamma answers in radians.

#include <array>

#include "app/geometry/Point3D.h"

namespace zo {

// Plane a·x + b·y + c·z + d = 0 as {a, b, c, d}.
using TPlaneCoefficients = std::array<double, 4>;

struct TPhotometricFrame {
  TPoint3D Axis;                  // unit direction of gamma 0
  TPlaneCoefficients C0Plane{};   // holds the axis and C0/C180; C in (0, 180) on its positive side
  TPlaneCoefficients C90Plane{};  // normal along C0 at gamma 90; C in (90, 270) on its positive side
};

struct TCGamma {
  double Gamma = 0;  // radians
  double C = 0;      // radians, 0..2pi
};

// Builds the frame for a luminaire centred at `centre`, its axis inclined by
// `inclination` from the downward vertical in the vertical plane at `azimuth`
// (from +X towards +Y). False when the frame cannot be built; the geometric
// failures are logged. Fields written before a failure keep their values.
bool InitPhotometricPlanes(const TPoint3D& centre, double inclination, double azimuth,
                           TPhotometricFrame& frame);

// The direction of `target` seen from `centre` in the frame. A target at the
// centre gives gamma 0; a target on the axis gives C 0.
TCGamma DirectionToCGamma(const TPoint3D& target, const TPoint3D& centre, double inclination, double azimuth,
                          const TPhotometricFrame& frame);

// The point at `distance` from `centre` that DirectionToCGamma reads as
// (c, gamma), radians, in the frame: the inverse of that reading.
TPoint3D PointAtCGamma(const TPoint3D& centre, double distance, double c, double gamma,
                       const TPhotometricFrame& frame);

// The point at `distance` from `origin` in the direction with azimuth φ and
// inclination θ from straight down: (sinθ·cosφ, sinθ·sinφ, −cosθ).
TPoint3D PointFromAngles(const TPoint3D& origin, double distance, double azimuth, double inclination);

// -1, 0 or 1 as PlaneSide.
int PointPlaneSide(const TPoint3D& point, const TPlaneCoefficients& plane);

}  // namespace zo
