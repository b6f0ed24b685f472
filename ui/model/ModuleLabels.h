#pragma once
// The module lengths written beside the parts of the side shown in the
// side-detail view: one label per element of that side, at the middle of
// its module along the side, laid out by the composition's first two side
// lengths, its corner length and whether sides 3 and 4 are there.

#include <cstdint>
#include <vector>

#include "scene/SideLengthLabels.h"

namespace zo {

struct TCompositionScan;
class TLdsTables;

// The labels of side `side` (1..4; none for another side) from the last
// composition scan. An element counts when the attribute four places after
// its group start holds a whole number of millimetres; "N_A" (no module)
// and any other text give no label and no length.
std::vector<TSideLabel> ModuleLabels(const TLdsTables& tables, const TCompositionScan& scan, std::int32_t side);

}  // namespace zo
