#pragma once
// The nodes of the hidden catalogue tree: menu rows of the catalogue and,
// under a row that opens a descriptor, that descriptor's attribute nodes.
// The tree is a plain model; a view mirrors it through the two observers.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zo {

// The data of one node. A menu row fills the row fields and leaves Attrib 0;
// an attribute node fills Caption, Aggregate, Attrib and Value only.
struct TAttribFamiglie {
  std::int32_t RowId = 0;
  std::int32_t Family = 0;
  std::string ParentKey;
  std::string ChildKey;  // trimmed
  std::string Caption;   // without the value part
  std::string RowData;   // trimmed
  std::string Aggregate;    // the descriptor the row opens, or the attribute belongs to
  std::string PictureName;  // trimmed; read by the main window's picture strip
  std::int32_t Attrib = 0;  // above 0 exactly for an attribute node
  std::string Value;        // the attribute's value as the node last showed it
};

inline constexpr int kNoOverlay = -1;

class TMenuNode {
 public:
  TAttribFamiglie Record;
  std::string Text;  // the caption shown
  int Image = 0;     // also the selected image
  int Overlay = kNoOverlay;

  TMenuNode* Parent() const { return parent_; }
  // 0 for a top-level node.
  int Level() const;
  const std::vector<std::unique_ptr<TMenuNode>>& Children() const { return children_; }
  // The position among the parent's children (or the top-level nodes).
  int Row() const { return row_; }
  bool IsAttribNode() const { return Record.Attrib > 0; }

 private:
  friend class TMenuTree;
  TMenuNode* parent_ = nullptr;
  int row_ = 0;
  std::vector<std::unique_ptr<TMenuNode>> children_;
};

class TMenuTree {
 public:
  // Called with true before the nodes are removed and rebuilt and with false
  // when the rebuild has ended; no node outlives a rebuild.
  std::function<void(bool starting)> Rebuilding;
  // Called after a node's text, image or overlay changed.
  std::function<void(const TMenuNode&)> NodeChanged;

  // The node selected in the view, null when none.
  TMenuNode* Selected = nullptr;

  void BeginRebuild();
  void EndRebuild();
  // Removes every node; only inside a rebuild.
  void Clear();
  // Adds the node as the last child of the parent, or as the last top-level
  // node for a null parent.
  TMenuNode& Add(TMenuNode* parent, std::string text, TAttribFamiglie record);

  const std::vector<std::unique_ptr<TMenuNode>>& Roots() const { return roots_; }
  TMenuNode* First() const { return roots_.empty() ? nullptr : roots_.front().get(); }
  // The neighbours in tree order (parents before their children); null past
  // either end.
  TMenuNode* Next(const TMenuNode& node) const;
  TMenuNode* Previous(const TMenuNode& node) const;
  int Count() const { return count_; }

  void Changed(const TMenuNode& node) const {
    if (NodeChanged) NodeChanged(node);
  }

 private:
  const std::vector<std::unique_ptr<TMenuNode>>& Siblings(const TMenuNode& node) const;

  std::vector<std::unique_ptr<TMenuNode>> roots_;
  int count_ = 0;
};

}  // namespace zo
