#pragma once
// Positions and turns a data item right after the object tree made it:
// millimetres of the composition become metres relative to the parent item,
// the insert's own turns become the item's rotation, and the descriptor's
// angles acting on the insert become adjustable turns of the item.

#include <cstdint>
#include <memory>

#include "export/DialuxBuildState.h"
#include "export/UldComponent.h"

namespace zo {

// `kind` is the object kind of the tree (0..9): kinds 3 to 8 also make angles
// adjustable on levels deeper than BaseLevel + 1. `belowBase` places the item
// relative to the items of the levels above. Nothing happens for an insert
// outside the table; failed calls are in the export log.
void PlaceDataItem(TDialuxBuildState& state, std::uint8_t kind, bool belowBase, int insert,
                   const std::shared_ptr<IUldDataItem>& item, int level);

}  // namespace zo
