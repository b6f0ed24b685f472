#pragma once

#include "app/geometry/Matrix4.h"
#include "config/LdsTables.h"

namespace zo {

// Where the insert's drawing stands in the luminaire: its own placement
// (scale, turns, the acting angles, position), then the move that puts the
// descriptor's centre at the origin, then the header's view matrix when one
// is set. False, and the identity, for an insert outside the table.
bool InsertPlacementTransform(const TLdsTables& tables, int insert, TMatrix4& transform);

}  // namespace zo
