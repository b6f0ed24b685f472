/*
 * Builds an ordered tree whose nodes own their children, and walks it both ways without recursion.
 * A rebuild runs BeginRebuild, Clear, Add for parents before their children, then EndRebuild.
 */
#include "config/MenuTree.h"

namespace zo {

int TMenuNode::Level() const {
  int level = 0;
  for (const TMenuNode* p = parent_; p != nullptr; p = p->parent_) ++level;
  return level;
}

void TMenuTree::BeginRebuild() {
  if (Rebuilding) Rebuilding(true);
}

void TMenuTree::EndRebuild() {
  if (Rebuilding) Rebuilding(false);
}

void TMenuTree::Clear() {
  // Reset with the nodes, or it would point to a destroyed one.
  Selected = nullptr;
  roots_.clear();
  count_ = 0;
}

TMenuNode& TMenuTree::Add(TMenuNode* parent, std::string text, TAttribFamiglie record) {
  auto& siblings = parent ? parent->children_ : roots_;
  auto node = std::make_unique<TMenuNode>();
  node->Record = std::move(record);
  node->Text = std::move(text);
  node->parent_ = parent;
  // Stays right because nodes are only appended or all cleared together.
  node->row_ = static_cast<int>(siblings.size());
  siblings.push_back(std::move(node));
  ++count_;
  return *siblings.back();
}

const std::vector<std::unique_ptr<TMenuNode>>& TMenuTree::Siblings(const TMenuNode& node) const {
  return node.parent_ ? node.parent_->children_ : roots_;
}

TMenuNode* TMenuTree::Next(const TMenuNode& node) const {
  if (!node.children_.empty()) return node.children_.front().get();
  // Climbs until the node or one of its ancestors has a following sibling.
  for (const TMenuNode* n = &node; n != nullptr; n = n->parent_) {
    const auto& siblings = Siblings(*n);
    const auto next = static_cast<std::size_t>(n->row_ + 1);
    if (next < siblings.size()) return siblings[next].get();
  }
  return nullptr;
}

TMenuNode* TMenuTree::Previous(const TMenuNode& node) const {
  if (node.row_ == 0) return node.parent_;
  // The node just before is the last one in the previous sibling's whole branch.
  TMenuNode* n = Siblings(node)[static_cast<std::size_t>(node.row_ - 1)].get();
  while (!n->children_.empty()) n = n->children_.back().get();
  return n;
}

}  // namespace zo
