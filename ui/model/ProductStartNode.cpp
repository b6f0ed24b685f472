/*
 * Checks that the selected menu node names the loaded descriptor, then steps back over attributes
 * and on by one.
 */
#include "ui/model/ProductStartNode.h"

#include "app/TokenParsing.h"
#include "config/MenuTree.h"

namespace zo {

const TMenuNode* FindProductStartNode(const TMenuTree& tree, const std::string& descriptorName) {
  const TMenuNode* node = tree.Selected;
  if (node == nullptr) return nullptr;
  std::string named = node->Record.Aggregate;
  UpperCaseAscii(named);
  // Only the node's name is raised, so descriptorName must already be in capitals.
  if (named.empty() || named != descriptorName) return nullptr;
  while (node != nullptr && node->IsAttribNode()) node = tree.Previous(*node);
  return node != nullptr ? tree.Next(*node) : nullptr;
}

}  // namespace zo
