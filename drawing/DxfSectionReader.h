#pragma once
// The section loop of a compile: header variables, the TABLES and BLOCKS
// sections, then the ENTITIES section drawn entity by entity, each block
// insertion expanded in place (recursively for inserts inside blocks).

#include <cstdint>

#include "app/geometry/Matrix4.h"
#include "drawing/DxfBlock.h"
#include "drawing/DxfCompiler.h"

namespace zo {

// Reads the open DXF file to its end and closes it; true when everything up
// to the group "EOF" was read. A section starts only at "0 SECTION" with its
// group 2 name. The entities are drawn once the blocks are stored: an
// ENTITIES section before the BLOCKS section is drawn in a second reading.
// With `trace` the block memory is traced. False, too, when the compiled
// drawing outgrew its record limit.
bool DxfReadSections(TDxfCompiler& compiler, bool trace);

// Draws the ENTITIES section up to its ENDSEC (or "EOF"); false when the file
// ends before, a polyline fails or the record limit is reached.
bool DxfReadEntities(TDxfCompiler& compiler);

// Reads one INSERT of the entity section and draws its block; false when the
// block, or one nested in it, is missing, or a stored polyline failed.
bool DxfInsertEntity(TDxfCompiler& compiler);

// Draws a block under the transform. A block that inserts itself, directly or
// through others, or nests too deep, has that insertion skipped with a log line.
bool DxfExpandInsert(TDxfCompiler& compiler, std::int32_t inheritedColour, const TDxfBlock& block,
                     const TMatrix4& transform, std::int32_t inheritedLayer, bool insertFrozen,
                     std::int32_t insertSpace);

}  // namespace zo
