/*
 * Classifies points against planes, derives plane coefficients from points, and decides whether a
 * point lies inside a quadrilateral. Nothing is kept between calls; the caller passes the four
 * coefficients from a builder to a side test. The side tests use the raw plane value, which is a
 * distance only for a unit normal, so their tolerances stretch with an unnormalised normal such as
 * PlaneFromPointNormal returns.
 */
#include "app/geometry/Plane.h"

#include "app/geometry/Angles.h"

#include <array>
#include <cmath>

namespace zo {

int PlaneSide(double x, double y, double z, double a, double b, double c, double d) {
  const double value = a * x + b * y + c * z + d;
  if (std::abs(value) < 1e-8) return 0;
  return value >= 0.0 ? 1 : -1;
}

double PlaneSideTol(double x, double y, double z, double a, double b, double c, double d, double tolerance) {
  const double value = a * x + b * y + c * z + d;
  // The negated comparison makes a NaN value or a NaN tolerance give 0.0.
  if (!(std::abs(value) >= tolerance)) return 0.0;
  return value >= 0.0 ? 1.0 : -1.0;
}

bool PlaneFromPointNormal(double nx, double ny, double nz, double px, double py, double pz, double& a, double& b,
                          double& c, double& d) {
  a = nx;
  b = ny;
  c = nz;
  // Makes the plane value zero at the given point. Normal (0, 0, 2) through (0, 0, 3) gives d =
  // -6, so a point at z = 4 evaluates to 2, twice its distance.
  d = -(nx * px + ny * py + nz * pz);
  return true;
}

bool PlaneFromThreePoints(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                          double z3, double& a, double& b, double& c, double& d) {
  a = y1 * (z2 - z3) + y2 * (z3 - z1) + y3 * (z1 - z2);
  b = z1 * (x2 - x3) + z2 * (x3 - x1) + z3 * (x1 - x2);
  c = x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2);
  d = -(x1 * (y2 * z3 - y3 * z2) + x2 * (y3 * z1 - y1 * z3) + x3 * (y1 * z2 - y2 * z1));
  // Judged on the raw coefficients, before the division below changes their size.
  const bool spansPlane = !(std::abs(a) < 1e-8 && std::abs(b) < 1e-8 && std::abs(c) < 1e-8 && std::abs(d) < 1e-8);
  const double length = std::sqrt(a * a + b * b + c * c);
  if (length > 1e-8) {
    a /= length;
    b /= length;
    c /= length;
    d /= length;
  }
  return spansPlane;
}

bool PolygonPlane(std::span<const TPoint3D> vertices, double& a, double& b, double& c, double& d) {
  TPoint3D normal;
  TPoint3D sum;
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint3D& v = vertices[i];
    // The modulo joins the last vertex to the first; an empty span never reaches it.
    const TPoint3D& w = vertices[(i + 1) % n];
    normal.x += (v.y - w.y) * (v.z + w.z);
    normal.y += (v.z - w.z) * (v.x + w.x);
    normal.z += (v.x - w.x) * (v.y + w.y);
    AddVector(sum, v);
  }
  const double length = VectorLength(normal);
  // An empty polygon also leaves here with a zero normal, before n is used as a divisor.
  if (!(length >= 1e-50)) return false;
  a = normal.x / length;
  b = normal.y / length;
  c = normal.z / length;
  // Combines the two divisions: sum by n for the mean vertex, normal by its length. A unit square
  // at z = 3 has sum.z = 12 and normal.z = 2, so d = -24 / (4 · 2) = -3.
  d = -VectorDot(sum, normal) / (static_cast<double>(n) * length);
  return true;
}

bool PointInQuad(double px, double py, double pz, double q1x, double q1y, double q1z, double q2x, double q2y,
                 double q2z, double q3x, double q3y, double q3z, double q4x, double q4y, double q4z) {
  const std::array<TPoint3D, 4> corners = {{{q1x, q1y, q1z}, {q2x, q2y, q2z}, {q3x, q3y, q3z}, {q4x, q4y, q4z}}};
  std::array<double, 4> toCorner{};
  for (int i = 0; i < 4; ++i) {
    toCorner[i] = Distance3D(px, py, pz, corners[i].x, corners[i].y, corners[i].z);
    // Besides accepting corner hits, this keeps the divisors in the angle formula away from zero.
    if (toCorner[i] < 1e-4) return true;
  }
  // Angle at P over each edge by the law of cosines; they sum to 2pi only
  // when P lies inside the quadrilateral and in its plane.
  double angleSum = 0.0;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const TPoint3D& from = corners[i];
    const TPoint3D& to = corners[j];
    const double edge = SquaredDistance3D(from.x, from.y, from.z, to.x, to.y, to.z);
    angleSum += MATH_arcos((toCorner[i] * toCorner[i] + toCorner[j] * toCorner[j] - edge) /
                           (2.0 * toCorner[i] * toCorner[j]));
  }
  return std::abs(angleSum - kTwoPi) < 1e-5;
}

}  // namespace zo
