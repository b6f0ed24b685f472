#pragma once
// The product search over the hidden catalogue tree: by the code of a value
// or by the description of a catalogue row. The first usable hit opens its
// node, makes its value the current one and leaves the tree selected on it;
// the start-up finds the family's configurator this way.

#include <string>

#include "config/CatalogueViews.h"

namespace zo {

enum class TSearchMode { Code = 0, Description = 1 };

struct TSearchState {
  TSearchMode Mode = TSearchMode::Code;
  // The next search continues after the node the last one selected.
  bool NextPending = false;
};

struct TSearchHit {
  TMenuNode* Node = nullptr;  // the attribute node selected; null: no hit
  std::string Value;          // the value applied
  std::string Status;         // a check message of the engine to show for a while
};

// Searches the tree from the selection on (from the first node in
// description mode, unless a "next" is pending) and wraps once round.
// Nothing happens for an empty text; a search without a hit leaves no
// descriptor loaded (its name empty).
TSearchHit SearchProductCode(TCatalogueViews& views, TSearchState& state, std::string text);

}  // namespace zo
