/*
 * Supplies vector arithmetic, normalisation and distances as free functions without shared state.
 * The normalising and direction routines compare a length or its square with a threshold before
 * dividing, and those returning bool report a refusal instead of silently keeping the input.
 */
#include "app/geometry/Point3D.h"

#include <cmath>

namespace zo {

void AddVector(TPoint3D& v, const TPoint3D& w) {
  v.x += w.x;
  v.y += w.y;
  v.z += w.z;
}

double VectorLength(const TPoint3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

double VectorDot(const TPoint3D& u, const TPoint3D& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

double DotProduct(double ux, double uy, double uz, double vx, double vy, double vz) {
  return ux * vx + uy * vy + uz * vz;
}

void NormalizeVector(TPoint3D& v) {
  const double length = VectorLength(v);
  // Negated so that a NaN length also leaves v alone.
  if (!(length > 1e-8)) return;
  v = {v.x / length, v.y / length, v.z / length};
}

bool NormalizeComponents(double& x, double& y, double& z) {
  const double squared = x * x + y * y + z * z;
  // The limit is on the square, so it means a length of 1e-6. A vector of length 1e-7 is refused
  // here, yet NormalizeVector would scale it.
  if (!(squared >= 1e-12)) return false;
  const double scale = 1.0 / std::sqrt(squared);
  x *= scale;
  y *= scale;
  z *= scale;
  return true;
}

void CrossProductUnit(const TPoint3D& u, const TPoint3D& v, TPoint3D& w) {
  // Built in a local, so w may be the same variable as u or v.
  TPoint3D product{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  NormalizeVector(product);
  w = product;
}

// The limit of 1e-8 applies to the squared distance: points closer than 1e-4 have no direction.
bool DirectionCosines(double x1, double y1, double z1, double x2, double y2, double z2, double& cx, double& cy,
                      double& cz) {
  const double squared = SquaredDistance3D(x1, y1, z1, x2, y2, z2);
  // An overflowing square counts as no distance at all, as a trapped
  // floating-point fault would have made it.
  if (!(squared >= 1e-8) || !std::isfinite(squared)) return false;
  const double length = std::sqrt(squared);
  cx = (x2 - x1) / length;
  cy = (y2 - y1) / length;
  cz = (z2 - z1) / length;
  return true;
}

bool DirectionByLength(double x1, double y1, double z1, double x2, double y2, double z2, double length, double& cx,
                       double& cy, double& cz) {
  // The caller's length is used as given; the result has length 1 only if it equals the distance
  // between the points.
  if (!(length >= 1e-8)) return false;
  cx = (x2 - x1) / length;
  cy = (y2 - y1) / length;
  cz = (z2 - z1) / length;
  return true;
}

double Distance2D(double x1, double y1, double x2, double y2) {
  const double squared = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
  // Points less than 1e-4 apart count as coincident; Distance3D has no such cut-off.
  return std::abs(squared) < 1e-8 ? 0.0 : std::sqrt(squared);
}

double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2) {
  return std::sqrt(SquaredDistance3D(x1, y1, z1, x2, y2, z2));
}

double SquaredDistance3D(double x1, double y1, double z1, double x2, double y2, double z2) {
  return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2);
}

}  // namespace zo
