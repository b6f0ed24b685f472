#pragma once
// One segment of a polyline: an arc for a bulge, else a straight (possibly
// wide) line, filled in plan view.

#include <cstdint>

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"
#include "drawing/DxfCompiler.h"

namespace zo {

void EmitPolylineSegment(TDxfCompiler& compiler, const TMatrix4& m, const TPoint3D& extrusion, const TPoint3D& p1,
                         const TPoint3D& p2, double bulge, double width, double thickness, bool objectCoordinates,
                         std::int32_t lineType, std::int32_t layer, std::int32_t colour);

}  // namespace zo
