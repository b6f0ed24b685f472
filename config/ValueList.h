#pragma once
// The report-style list beside the catalogue tree, as a plain model: its
// columns and items with their data, state pictures and catalogue pictures.
// A view mirrors it through the two observers.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zo {

// State pictures of an item.
inline constexpr int kValueStateAllowed = 0;
inline constexpr int kValueStateCurrent = 1;

// Pictures of the program-wide image list that mark catalogue states.
inline constexpr int kImageOffered = 124;
inline constexpr int kImageBlocked = 125;
inline constexpr int kImageNotInLanguage = 132;
inline constexpr int kImageNewProduct = 136;
inline constexpr int kNoImage = -1;

struct TValueItemData {
  std::int32_t Value = 0;   // the value number within the attribute
  std::int32_t Attrib = 0;  // the attribute shown
  std::string Aggregate;    // the loaded descriptor's name, up to 50 characters
};

struct TValueListItem {
  std::string Caption;
  std::vector<std::string> SubItems;
  TValueItemData Data;
  int StateImage = kValueStateAllowed;
  int Image = kNoImage;
  bool DropHighlighted = false;
};

struct TValueListColumn {
  std::string Header;
  int Width = 0;  // pixels; 0 sizes the column to its contents
};

class TValueList {
 public:
  // Called with true before the columns or items are replaced and with false
  // after; the items are not to be read in between.
  std::function<void(bool starting)> Rebuilding;
  // Called after an item's state picture changed; the flag asks the view to
  // scroll the item fully into view.
  std::function<void(int item, bool makeVisible)> ItemChanged;

  std::vector<TValueListColumn> Columns;
  std::vector<TValueListItem> Items;
  bool Editable = false;
  // The selected item, -1 for none.
  int Selected = -1;

  // Removes every item with its data.
  void ClearValueItems();
  // Sets the item's state picture when it differs; the current-value state
  // also scrolls the item into view.
  void SetValueItemState(int state, int item);
  // The first item with that state picture, -1 for none.
  int FindState(int state) const;

  void BeginUpdate() {
    if (Rebuilding) Rebuilding(true);
  }
  void EndUpdate() {
    if (Rebuilding) Rebuilding(false);
  }
};

}  // namespace zo
