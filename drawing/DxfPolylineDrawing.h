#pragma once
// LWPOLYLINE and POLYLINE entities, drawn segment by segment (bulged segments
// as arcs), or as polygon and polyface meshes. Each is drawn from the DXF file
// (no record) or from its chain of stored records, in which case `steps`
// tells how many records the chain took.

#include <cstdint>

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"
#include "drawing/DxfCompiler.h"
#include "drawing/DxfEntity.h"

namespace zo {

// False only when a mesh cannot be set up (too many points or no memory).
bool DrawLwPolyline(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer, bool inBlock,
                    std::int32_t& steps, const TDxfEntity* record, const TMatrix4& transform);
bool DrawPolyline(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer, bool inBlock,
                  std::int32_t& steps, const TDxfEntity* record, const TMatrix4& transform);

// One segment: an arc for a bulge, else a straight (possibly wide) line,
// filled in plan view.
void EmitPolylineSegment(TDxfCompiler& compiler, const TMatrix4& m, const TPoint3D& extrusion, const TPoint3D& p1,
                         const TPoint3D& p2, double bulge, double width, double thickness, bool objectCoordinates,
                         std::int32_t lineType, std::int32_t layer, std::int32_t colour);

}  // namespace zo
