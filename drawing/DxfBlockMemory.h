#pragma once
// Allocation of blocks and of their stored records while the BLOCKS section is
// read. An allocation that fails answers nullptr; the callers report it with
// the out-of-memory line and fail the section.

#include <cstdint>

#include "drawing/DxfImport.h"

namespace zo {

// A new empty block in the slot after the counted ones; nullptr, with the
// out-of-memory line, when memory runs out.
TDxfBlock* DxfNewBlock(TDxfImport& dxf);

// The record at `index` of the list, grown with zero-filled records as
// needed, with its owner and index set and its text emptied.
TDxfEntity* DxfNewEntity(TDxfImport& dxf, TDxfEntityList& list, std::int32_t index);
TDxfAttDef* DxfNewAttDef(TDxfImport& dxf, TDxfAttDefList& list, std::int32_t index);

// The record at `index`, nullptr outside the list.
const TDxfEntity* DxfEntityAt(std::int32_t index, const TDxfEntityList& list);

// Frees every block, the one that failed while being read included.
void DxfFreeBlocks(TDxfImport& dxf);

}  // namespace zo
