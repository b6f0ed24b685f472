/*
 * Builds the axis and the two perpendicular planes of a tilted luminaire, and converts between
 * points in space and (C, gamma) directions. InitPhotometricPlanes must succeed first: both
 * conversions read the frame it fills and depend on the signs it gave the two plane normals.
 * DirectionToCGamma also needs the same centre and placement angles again, because it rebuilds a
 * point on the axis from them. Placement angles are in degrees here, C and gamma in radians.
 */
#include "photometry/PhotometricPlanes.h"

#include <cmath>

#include "app/EngineLog.h"
#include "app/geometry/Angles.h"
#include "app/geometry/Plane.h"

namespace zo {
namespace {

bool IsFinite(const TPoint3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool DirectionBetween(const TPoint3D& from, const TPoint3D& to, TPoint3D& direction) {
  return DirectionCosines(from.x, from.y, from.z, to.x, to.y, to.z, direction.x, direction.y, direction.z);
}

bool PlaneThrough(const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3, TPlaneCoefficients& plane) {
  return PlaneFromThreePoints(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z, plane[0], plane[1],
                              plane[2], plane[3]);
}

void Negate(TPlaneCoefficients& plane) {
  for (double& coefficient : plane) coefficient = -coefficient;
}

// Turns the plane so that the test point lies on its positive side; false
// when the test point lies on the plane.
bool OrientTowards(const TPoint3D& testPoint, TPlaneCoefficients& plane) {
  const int side = PointPlaneSide(testPoint, plane);
  if (side == 0) return false;
  if (side < 0) Negate(plane);
  return true;
}

}  // namespace

TPoint3D PointFromAngles(const TPoint3D& origin, double distance, double azimuth, double inclination) {
  const double theta = inclination * kDegToRad;
  const double phi = azimuth * kDegToRad;
  return {origin.x + distance * std::sin(theta) * std::cos(phi),
          origin.y + distance * std::sin(theta) * std::sin(phi), origin.z - distance * std::cos(theta)};
}

TPoint3D PointAtCGamma(const TPoint3D& centre, double distance, double c, double gamma,
                       const TPhotometricFrame& frame) {
  // C90 lies on the positive side of the C0 plane, C180 on that of the C90 plane.
  TPoint3D towardsC90{frame.C0Plane[0], frame.C0Plane[1], frame.C0Plane[2]};
  // The C90 plane's normal points at C180, hence the minus before cos(c): at c = 0 the offset has
  // to run towards C0.
  TPoint3D towardsC180{frame.C90Plane[0], frame.C90Plane[1], frame.C90Plane[2]};
  NormalizeVector(towardsC90);
  NormalizeVector(towardsC180);
  const double along = distance * std::cos(gamma);
  const double across = distance * std::sin(gamma);
  return {centre.x + along * frame.Axis.x + across * (std::sin(c) * towardsC90.x - std::cos(c) * towardsC180.x),
          centre.y + along * frame.Axis.y + across * (std::sin(c) * towardsC90.y - std::cos(c) * towardsC180.y),
          centre.z + along * frame.Axis.z + across * (std::sin(c) * towardsC90.z - std::cos(c) * towardsC180.z)};
}

int PointPlaneSide(const TPoint3D& point, const TPlaneCoefficients& plane) {
  return PlaneSide(point.x, point.y, point.z, plane[0], plane[1], plane[2], plane[3]);
}

bool InitPhotometricPlanes(const TPoint3D& centre, double inclination, double azimuth,
                           TPhotometricFrame& frame) {
  if (!IsFinite(centre) || !std::isfinite(inclination) || !std::isfinite(azimuth)) return false;

  const TPoint3D onAxis = PointFromAngles(centre, 1, azimuth, inclination);
  if (!DirectionBetween(centre, onAxis, frame.Axis)) return false;

  // Ninety degrees further round the same vertical plane lies C0 at gamma 90, so centre, axis
  // point and this point span the C0 plane. Untilted at azimuth 0 it is one unit along +X.
  const TPoint3D c0Direction = PointFromAngles(centre, 1, azimuth, inclination + 90);
  if (!PlaneThrough(centre, onAxis, c0Direction, frame.C0Plane)) {
    LogProc("Errore nell'inizializzazione piano fotometrica 0ø");
    return false;
  }
  // Three points fix a plane but not which way its normal should face, so a probe turned slightly
  // to a greater azimuth decides: untilted at azimuth 0 its y is positive, the C90 side.
  if (!OrientTowards(PointFromAngles(centre, 1, azimuth + 1.1, inclination + 1.1), frame.C0Plane)) {
    LogProc("Errore nel controllo semipiano a 0ø");
    return false;
  }

  TPoint3D c0Normal;
  if (!DirectionBetween(centre, c0Direction, c0Normal)) {
    LogProc("Errore nei coseni piano 90ø");
    return false;
  }
  TPlaneCoefficients& c90 = frame.C90Plane;
  if (!PlaneFromPointNormal(c0Normal.x, c0Normal.y, c0Normal.z, centre.x, centre.y, centre.z, c90[0], c90[1],
                            c90[2], c90[3])) {
    LogProc("Errore nell'inizializzazione piano fotometrica 90ø");
    return false;
  }
  // A probe one degree short of the axis lies on the side away from C0, so the normal ends up
  // facing C180. Both conversions rely on that sign.
  if (!OrientTowards(PointFromAngles(centre, 1, azimuth + 1, inclination - 1), c90)) {
    LogProc("Errore nel controllo semipiano a 90ø");
    return false;
  }
  return true;
}

TCGamma DirectionToCGamma(const TPoint3D& target, const TPoint3D& centre, double inclination, double azimuth,
                          const TPhotometricFrame& frame) {
  TCGamma result;
  TPoint3D direction;
  if (DirectionBetween(centre, target, direction)) {
    result.Gamma = AngleBetweenUnitVectors(direction.x, direction.y, direction.z, frame.Axis.x, frame.Axis.y,
                                           frame.Axis.z);
  }

  const TPoint3D onAxis = PointFromAngles(centre, 0.1, azimuth, inclination);
  TPlaneCoefficients throughAxis{};
  // Target, axis point and centre on one line span no plane; C then stays 0 and the gamma found
  // above is kept.
  if (!PlaneThrough(target, onAxis, centre, throughAxis)) return result;

  const TPlaneCoefficients& c0 = frame.C0Plane;
  double beta = MATH_arcos(throughAxis[0] * c0[0] + throughAxis[1] * c0[1] + throughAxis[2] * c0[2]);
  // The normal of the plane through the target can face either way, so the angle is folded into
  // 0..90 degrees: 150 becomes 30. The side signs below restore the quadrant.
  if (kPi - beta < beta) beta = kPi - beta;

  const int s0 = PointPlaneSide(target, frame.C0Plane);
  const int s90 = PointPlaneSide(target, frame.C90Plane);
  // With beta at 30 degrees the signs (s0, s90) give 30 for (+, -), 150 for (+, +), 210 for (-, +)
  // and 330 for (-, -). A target lying in one of the planes is settled by the other plane's sign,
  // without beta.
  if (s0 == 0) {
    result.C = s90 > 0 ? kPi : 0.0;
  } else if (s90 == 0) {
    result.C = s0 > 0 ? kPi / 2 : 3 * kPi / 2;
  } else if (s0 > 0) {
    result.C = s90 < 0 ? beta : kPi - beta;
  } else {
    result.C = s90 > 0 ? kPi + beta : kTwoPi - beta;
  }
  return result;
}

}  // namespace zo
