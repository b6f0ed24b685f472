#pragma once
// Where the loaded product begins in the hidden catalogue tree: the attribute
// panel is built only for the product the catalogue has selected.

#include <string>

namespace zo {

class TMenuNode;
class TMenuTree;

// The node after the product's own entry. The selected node must belong to
// the loaded descriptor (its entry names it, read in capitals); walking back
// over attribute nodes reaches the product's entry. Null when nothing is
// selected, the names differ or no node follows the entry.
const TMenuNode* FindProductStartNode(const TMenuTree& tree, const std::string& descriptorName);

}  // namespace zo
