#pragma once
// How many distinct cells a rule value reaches: a value whose lists share
// their parts counts each part once. The tests hold the answers of the
// module search to it, and the benchmark reports it beside the times.

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "lisp/LvCell.h"

namespace zo::test {

inline std::size_t CellsReached(const TLvCell* value) {
  std::unordered_set<const TLvCell*> reached;
  std::vector<const TLvCell*> work{value};
  while (!work.empty()) {
    const TLvCell* cell = work.back();
    work.pop_back();
    if (cell == nullptr || !reached.insert(cell).second) continue;
    work.push_back(TLvCell::Car(cell));
    work.push_back(TLvCell::Cdr(cell));
  }
  return reached.size();
}

}  // namespace zo::test
