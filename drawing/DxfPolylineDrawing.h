#pragma once
// POLYLINE entities: plain and 3-D polylines drawn segment by segment, or
// polygon and polyface meshes, from the DXF file (no record) or from their
// chain of stored records, in which case `steps` tells how many records the
// chain took.

#include <cstdint>

#include "app/geometry/Matrix4.h"
#include "drawing/DxfCompiler.h"
#include "drawing/DxfEntity.h"

namespace zo {

// False only when a mesh cannot be set up (too many points or no memory).
bool DrawPolyline(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer, bool inBlock,
                  std::int32_t& steps, const TDxfEntity* record, const TMatrix4& transform);

}  // namespace zo
