#pragma once
// LWPOLYLINE entities, drawn segment by segment (bulged segments as arcs),
// from the DXF file (no record) or from their chain of stored records, in
// which case `steps` tells how many records the chain took.

#include <cstdint>

#include "app/geometry/Matrix4.h"
#include "drawing/DxfCompiler.h"
#include "drawing/DxfEntity.h"

namespace zo {

bool DrawLwPolyline(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer, bool inBlock,
                    std::int32_t& steps, const TDxfEntity* record, const TMatrix4& transform);

}  // namespace zo
