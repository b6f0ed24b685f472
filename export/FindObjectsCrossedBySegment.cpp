/*
 * Tests a segment against the flat faces of one drawing and collects the numbers of the elements
 * it crosses. The main function walks the elements and filters them with IsFlatFace;
 * SegmentCrossesFace then computes the point on the plane and rejects it by box and by position
 * between the ends before it asks PointInQuad. The given length must be the distance from P1 to
 * P2, because the position test compares against it.
 */
#include "export/FindObjectsCrossedBySegment.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/geometry/Plane.h"
#include "scene/OJO.h"

namespace zo {

namespace {

// Gives thickness to the box of a face lying in an axis plane, which rounding in the crossing
// point would otherwise miss.
constexpr double kBoxMargin = 0.01;

bool IsFlatFace(const tj_element& element) {
  const std::int32_t type = element.Type();
  return (type == static_cast<std::int32_t>(TCxfRecordType::Face) ||
          type == static_cast<std::int32_t>(TCxfRecordType::FilledFace)) &&
         ElementHasPlane(element);
}

std::array<TPoint3D, 4> Corners(const tj_element& element) {
  return {element.Record.GetPoint(cxf::kPoint1), element.Record.GetPoint(cxf::kPoint2),
          element.Record.GetPoint(cxf::kPoint3), element.Record.GetPoint(cxf::kPoint4)};
}

bool InWidenedBox(const std::array<TPoint3D, 4>& corners, const TPoint3D& p) {
  const auto within = [&](double TPoint3D::*axis) {
    const auto [low, high] = std::ranges::minmax(corners, {}, axis);
    return p.*axis >= low.*axis - kBoxMargin && p.*axis <= high.*axis + kBoxMargin;
  };
  return within(&TPoint3D::x) && within(&TPoint3D::y) && within(&TPoint3D::z);
}

double Distance(const TPoint3D& a, const TPoint3D& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

bool SegmentCrossesFace(const tj_element& face, const TPoint3D& p1, const TPoint3D& p2, double length) {
  const double a = face.Plane[0];
  const double b = face.Plane[1];
  const double c = face.Plane[2];
  const double d = face.Plane[3];
  const double w = a * p1.x + b * p1.y + c * p1.z + d;
  // The ratio of the plane values of P2 and P1. For the plane z = 0, P1.z = 2 and P2.z = -1 it is
  // -0.5, and the crossing's z is (-1 + 0.5 * 2) / 1.5 = 0. Equal values mean a parallel segment
  // and give 1, where the division below would fail; a P1 on the plane is set to 1 to end there
  // too.
  const double t = std::fabs(w) <= 1e-14 ? 1.0 : (a * p2.x + b * p2.y + c * p2.z + d) / w;
  if (std::fabs(t - 1.0) <= 1e-14) return false;
  const TPoint3D crossing{(p2.x - t * p1.x) / (1 - t), (p2.y - t * p1.y) / (1 - t), (p2.z - t * p1.z) / (1 - t)};
  if (!std::isfinite(crossing.x) || !std::isfinite(crossing.y) || !std::isfinite(crossing.z)) return false;
  const std::array<TPoint3D, 4> q = Corners(face);
  if (!InWidenedBox(q, crossing)) return false;
  const double d1 = Distance(p2, crossing);
  const double d2 = Distance(p1, crossing);
  // The two distances add up to the length only between the ends. With length 3, a crossing 1
  // beyond P2 gives 1 + 4 = 5 and is refused.
  if (!(d1 > 0 && d2 > 0 && std::fabs(d1 + d2 - length) < 0.001)) return false;
  return PointInQuad(crossing.x, crossing.y, crossing.z, q[0].x, q[0].y, q[0].z, q[1].x, q[1].y, q[1].z, q[2].x,
                     q[2].y, q[2].z, q[3].x, q[3].y, q[3].z);
}

}  // namespace

bool FindObjectsCrossedBySegment(const TOJO& scene, std::int32_t block, std::int32_t skipElement,
                                 std::int32_t skipFace, std::string& numbers, const TPoint3D& p1, const TPoint3D& p2,
                                 double length) {
  numbers.clear();
  bool free = true;
  const tj_drawing* drawing = scene.DrawingAt(block);
  // A drawing that is not there blocks nothing.
  if (!drawing) return true;
  for (std::int32_t n = 1; n <= drawing->ElementCount(); ++n) {
    const tj_element* element = scene.GetDrawingElement(block, n);
    if (!element || !IsFlatFace(*element)) continue;
    if (n == skipElement && skipFace == 1) continue;
    if (!SegmentCrossesFace(*element, p1, p2, length)) continue;
    numbers += (numbers.empty() ? "" : " ") + std::to_string(n);
    free = false;
  }
  return free;
}

}  // namespace zo
