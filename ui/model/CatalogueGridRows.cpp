/*
 * Keeps the rows of the picture grid in step with the selected node and finds the picture for a
 * row. The rows hold plain pointers into the tree, which owns the nodes, so Clear has to be called
 * before the tree is rebuilt. RowPictureFolders sets the search order that FindRowPicture then
 * follows.
 */
#include "ui/model/CatalogueGridRows.h"

#include <memory>

#include "config/MenuTree.h"
#include "platform/FilePath.h"

namespace zo {
namespace {

constexpr const char* kThumbnailFolder = "PHOT/THUM/";
constexpr const char* kShowsNothing = "dummynone.jpg";

}  // namespace

bool TCatalogueGridRows::Follow(const TMenuTree& tree) {
  const TMenuNode* selected = tree.Selected;
  const std::vector<std::unique_ptr<TMenuNode>>* siblings = nullptr;
  if (selected != nullptr) siblings = selected->Parent() != nullptr ? &selected->Parent()->Children() : &tree.Roots();
  const TMenuNode* first = siblings != nullptr && !siblings->empty() ? siblings->front().get() : nullptr;
  const TMenuNode* shown = rows_.empty() ? nullptr : rows_.front().Node;
  // The first sibling stands for the whole group, so moving among siblings rebuilds nothing. With
  // no selection first is null: filled rows are emptied, and empty ones report no change.
  if (first == shown) return false;
  rows_.clear();
  if (siblings != nullptr)
    for (const std::unique_ptr<TMenuNode>& node : *siblings) rows_.push_back({node->Record.PictureName, node.get()});
  return true;
}

const TCatalogueGridRow* TCatalogueGridRows::At(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? &rows_[static_cast<std::size_t>(row)] : nullptr;
}

int TCatalogueGridRows::RowOf(const TMenuNode* node) const {
  for (std::size_t row = 0; row < rows_.size(); ++row)
    if (node != nullptr && rows_[row].Node == node) return static_cast<int>(row);
  return -1;
}

TMenuNode* TCatalogueGridRows::NodeToSelect(int row, bool shift) const {
  const TCatalogueGridRow* pressed = At(row);
  if (pressed == nullptr) return nullptr;
  // At has checked the row already; a node without children falls through to itself.
  if (shift && !pressed->Node->Children().empty()) return pressed->Node->Children().front().get();
  return pressed->Node;
}

std::vector<std::string> RowPictureFolders(const std::vector<std::string>& settingsFolders,
                                           const std::vector<std::string>& keyFolders) {
  std::vector<std::string> folders;
  for (const std::vector<std::string>* list : {&settingsFolders, &keyFolders})
    for (const std::string& folder : *list) {
      if (folder.empty()) continue;
      // The trailing slash is needed because the subfolder here and the file name in
      // FindRowPicture are appended directly.
      const std::string base = WithTrailingSlash(ToNativePath(folder));
      folders.push_back(base);
      folders.push_back(base + kThumbnailFolder);
    }
  return folders;
}

std::optional<std::filesystem::path> FindRowPicture(const std::string& name, const std::vector<std::string>& folders) {
  // The extension is added only for the comparison, so "DummyNone" matches too.
  if (name.empty() || EqualsIgnoringCase(name + ".jpg", kShowsNothing)) return std::nullopt;
  // The folder outranks the extension: a .jpg in the first folder wins over a .bmp in the second.
  for (const std::string& folder : folders)
    for (const char* extension : {".bmp", ".jpg"})
      if (std::optional<std::filesystem::path> found = FindPathIgnoringCase(folder + name + extension)) return found;
  return std::nullopt;
}

}  // namespace zo
