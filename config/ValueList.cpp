/*
 * Empties the value list, and sets or finds the state pictures of its items, telling the view of a
 * change.
 */
#include "config/ValueList.h"

namespace zo {

void TValueList::ClearValueItems() {
  Items.clear();
  Selected = -1;
}

void TValueList::SetValueItemState(int state, int item) {
  if (item < 0 || item >= static_cast<int>(Items.size())) return;
  TValueListItem& entry = Items[static_cast<std::size_t>(item)];
  // An equal state returns early, so setting the current value again does not scroll the view.
  if (entry.StateImage == state) return;
  entry.StateImage = state;
  if (ItemChanged) ItemChanged(item, state == kValueStateCurrent);
}

int TValueList::FindState(int state) const {
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Items[i].StateImage == state) return static_cast<int>(i);
  return -1;
}

}  // namespace zo
