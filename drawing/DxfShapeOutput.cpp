/*
 * Turns points, lines and four-corner shapes into the writer's points, lines and faces, adding
 * thickness along the extrusion. EmitExtrudedShape first reduces a wide line to four corners, then
 * takes the corners through the matrix, and last picks the output by kind and thickness.
 * Emit3DFace goes straight to the writer.
 */
#include "drawing/DxfShapeOutput.h"

#include <cmath>

#include "app/EngineLog.h"
#include "app/geometry/DxfMatrix.h"
#include "drawing/DxfDrawingCommon.h"
#include "drawing/DxfEntityReaders.h"

namespace zo {
namespace {

TPoint3D Cross(const TPoint3D& u, const TPoint3D& v) {
  return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

// The corners a shape of the kind is drawn from; the others are not transformed.
int CornerCount(TShapeKind kind) {
  switch (kind) {
    case TShapeKind::Point: return 1;
    case TShapeKind::Line: return 2;
    case TShapeKind::FourCorners: return 4;
  }
  return 4;
}

}  // namespace

void DxfUnitDirection(const TPoint3D& p, const TPoint3D& q, TPoint3D& direction) {
  const double squared = SquaredDistance3D(p.x, p.y, p.z, q.x, q.y, q.z);
  // Points closer than about 0.00316 (the root of 1e-5) give no direction, and the caller's value
  // is left as it was. The negated test also catches NaN.
  if (!(squared >= 1e-5)) {
    LogProc("Errore nel calcolo dei coseni direttori");
    return;
  }
  const double length = std::sqrt(squared);
  direction = {(q.x - p.x) / length, (q.y - p.y) / length, (q.z - p.z) / length};
}

TPoint3D OffsetPoint(const TPoint3D& v, double t, const TPoint3D& p) {
  return {p.x + t * v.x, p.y + t * v.y, p.z + t * v.z};
}

void EmitExtrudedShape(TDxfCompiler& compiler, TShapeKind kind, std::int32_t layer, const TMatrix4& m, bool filled,
                       double width, double thickness, bool objectCoordinates, TPoint3D extrusion,
                       const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3, const TPoint3D& p4) {
  TPoint3D corners[4] = {p1, p2, p3, p4};
  // Kept because extrusion is overwritten next, while the object coordinate matrix needs the one
  // passed in.
  const TPoint3D ocsExtrusion = extrusion;
  // Thickness runs along the unit extrusion; in object coordinates the
  // extrusion is the Z axis of the points' own system.
  extrusion = objectCoordinates ? kDefaultExtrusion : UnitExtrusion(extrusion);
  if (kind == TShapeKind::Line && width > 0) {
    // A wide line is the four-corner shape of its two edges, in the plane normal to the extrusion.
    filled = (compiler.Dxf.Header.DxfFillMode || filled) && compiler.PlanView;
    TPoint3D along;
    DxfUnitDirection(p1, p2, along);
    // For extrusion (0,0,1) and a line from (0,0) to (10,0) this is (0,1,0); width 2 then gives
    // the corners (0,1), (0,-1), (10,1) and (10,-1).
    const TPoint3D across = Cross(extrusion, along);
    const double half = width / 2;
    corners[0] = OffsetPoint(across, half, p1);
    corners[1] = OffsetPoint(across, -half, p1);
    corners[2] = OffsetPoint(across, half, p2);
    corners[3] = OffsetPoint(across, -half, p2);
    kind = TShapeKind::FourCorners;
  }
  const TMatrix4 world = objectCoordinates ? WithObjectCoordinates(m, ocsExtrusion) : m;
  // The absolute value lets a negative thickness extrude the opposite way.
  const bool thick = std::abs(thickness) > 1e-5;
  TPoint3D bottom[4];
  TPoint3D top[4];
  for (int i = 0; i < CornerCount(kind); ++i) {
    bottom[i] = ThroughMatrix(world, corners[i]);
    // The offset is added before the matrix, so an insert's scale acts on the thickness too.
    if (thick) top[i] = ThroughMatrix(world, OffsetPoint(extrusion, thickness, corners[i]));
  }
  TCxfWriter& writer = compiler.Writer;
  switch (kind) {
    case TShapeKind::Point:
      if (thick) {
        writer.CxfAddLine(layer, bottom[0], top[0]);
      } else {
        writer.CxfAddPoint(layer, bottom[0]);
      }
      break;
    case TShapeKind::Line:
      if (thick) {
        // A thick line becomes the upright face between the line and its shifted copy.
        writer.CxfAddFace(layer, bottom[0], bottom[1], top[1], top[0], -1, false);
      } else {
        writer.CxfAddLine(layer, bottom[0], bottom[1]);
      }
      break;
    case TShapeKind::FourCorners: {
      // Solid order has the fourth corner opposite the first: the outline runs 1, 2, 4, 3.
      const auto& b = bottom;
      const auto& t = top;
      writer.CxfAddFace(layer, b[0], b[1], b[3], b[2], -1, filled);
      if (thick) {
        // Top and four sides close the box over the bottom face.
        writer.CxfAddFace(layer, t[0], t[1], t[3], t[2], -1, filled);
        writer.CxfAddFace(layer, b[0], b[1], t[1], t[0], -1, filled);
        writer.CxfAddFace(layer, b[2], b[0], t[0], t[2], -1, filled);
        writer.CxfAddFace(layer, b[1], b[3], t[3], t[1], -1, filled);
        writer.CxfAddFace(layer, b[2], b[3], t[3], t[2], -1, filled);
      }
      break;
    }
  }
}

// Corners keep their given order here, without the swap of the last two, and the caller's edge
// flags replace the -1 used above.
void Emit3DFace(TDxfCompiler& compiler, std::int32_t layer, const TMatrix4& m, std::int32_t edgeFlags,
                const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3, const TPoint3D& p4) {
  compiler.Writer.CxfAddFace(layer, ThroughMatrix(m, p1), ThroughMatrix(m, p2), ThroughMatrix(m, p3),
                             ThroughMatrix(m, p4), edgeFlags, false);
}

}  // namespace zo
