#pragma once
// The catalogue grid beside the hidden catalogue tree: one picture per row,
// the rows being the selected node and its siblings. A row shows the
// picture its catalogue row names, found in the picture folders.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zo {

class TMenuNode;
class TMenuTree;

struct TCatalogueGridRow {
  std::string Text;  // the picture name of the node's catalogue row
  TMenuNode* Node = nullptr;
};

class TCatalogueGridRows {
 public:
  // Makes the rows the children of the selected node's parent (the top-level
  // nodes for a top-level node; none without a selection). The rows are
  // rebuilt only when their first node changes; true when they were.
  bool Follow(const TMenuTree& tree);
  // Before the tree is rebuilt: its nodes are about to go.
  void Clear() { rows_.clear(); }

  const std::vector<TCatalogueGridRow>& Rows() const { return rows_; }
  // Null outside the rows.
  const TCatalogueGridRow* At(int row) const;
  // The row of the node, -1 when it has none.
  int RowOf(const TMenuNode* node) const;
  // The node a press on the row selects: the row's node, or with Shift its
  // first child (the node itself when it has none). Null outside the rows.
  TMenuNode* NodeToSelect(int row, bool shift) const;

 private:
  std::vector<TCatalogueGridRow> rows_;
};

// The folders a row's picture is looked for in, in order: each picture folder
// of the settings, then its "PHOT/THUM/" subfolder, then each folder of
// `keyFolders` and its "PHOT/THUM/" subfolder. Empty folders are left out.
std::vector<std::string> RowPictureFolders(const std::vector<std::string>& settingsFolders,
                                           const std::vector<std::string>& keyFolders);

// The picture of the name, "name.bmp" or else "name.jpg", in the first
// folder that has one (the name's case aside). None for an empty name or
// for "dummynone", the name of a row meant to show nothing.
std::optional<std::filesystem::path> FindRowPicture(const std::string& name, const std::vector<std::string>& folders);

}  // namespace zo
