#pragma once
// The BLOCKS section: every block is read into memory with its stored
// entities and attribute definitions before any entity is drawn.

#include <string_view>

#include "drawing/DxfBlock.h"
#include "drawing/DxfImport.h"

namespace zo {

// Reads up to the section's ENDSEC. False when memory runs out or the
// drawing has MAX_BLOCCHI blocks or more; the compile then fails.
bool leggi_blocchi(TDxfImport& dxf);

// One BLOCK entity and its entities up to ENDBLK.
bool DxfReadBlock(TDxfImport& dxf, TDxfBlock& block);

// The entities of a block until a code-0 group whose value is `endName`.
// Entities of kinds that are not stored are read and dropped.
bool DxfReadBlockEntities(TDxfImport& dxf, TDxfBlock& block, std::string_view endName);

// The entity names a block stores, and the two that end it.
bool DxfIsBlockEntityName(std::string_view name);

}  // namespace zo
