/*
 * Writes one polyline segment as an arc when its bulge yields one, otherwise as a straight line.
 * Line type and colour are set on the writer first, because neither output call takes them.
 */
#include "drawing/DxfPolylineSegment.h"

#include <utility>

#include "app/geometry/Angles.h"
#include "app/geometry/DxfArc.h"
#include "drawing/DxfArcOutput.h"
#include "drawing/DxfShapeOutput.h"

namespace zo {

void EmitPolylineSegment(TDxfCompiler& compiler, const TMatrix4& m, const TPoint3D& extrusion, const TPoint3D& p1,
                         const TPoint3D& p2, double bulge, double width, double thickness, bool objectCoordinates,
                         std::int32_t lineType, std::int32_t layer, std::int32_t colour) {
  compiler.Writer.CxfSetLineType(lineType);
  compiler.Writer.CxfSetColour(layer, colour);
  // A bulge beyond 1 is drawn as the large arc over the same chord.
  const bool exchange = bulge > 1 || bulge < -1;
  // A bulge is the tangent of a quarter of the arc's angle. Bulge 2 (about 254 degrees) becomes
  // -0.5 (about 106 degrees the other way), and swapping the angles below selects the rest of that
  // circle.
  const double b = exchange ? -1 / bulge : bulge;
  double cx = 0, cy = 0, radius = 0, start = 0, end = 0;
  if (BulgeArc(cx, cy, radius, p1.x, p1.y, p2.x, p2.y, b, start, end)) {
    if (exchange) std::swap(start, end);
    EmitArc(compiler, layer, m, {cx, cy, (p1.z + p2.z) / 2}, radius, start * kRadToDeg, end * kRadToDeg, extrusion,
            objectCoordinates, thickness, width);
    return;
  }
  EmitExtrudedShape(compiler, TShapeKind::Line, layer, m, compiler.PlanView, width, thickness, objectCoordinates,
                    extrusion, p1, p2, {}, {});
}

}  // namespace zo
