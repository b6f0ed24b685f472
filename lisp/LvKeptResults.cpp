// Lists that calls hand back where they were made, instead of copying them
// past the temporaries that go when the call returns.

#include "lisp/LvCellMemoryManager.h"

#include <algorithm>
#include <vector>

namespace zo {

bool TLvCellMemoryManager::TTempScope::KeepResult(const TLvCell& value) {
  if (!manager_.Held() || &pool_ != &manager_.TempPool() || pool_.Clears() != clears_) return false;
  const long made = pool_.Count() - count_;
  const long cells = manager_.CountTemporariesFrom(value, count_, firstKeptResult_, made);
  if (cells < 0 || 2 * cells < made) return false;
  // The callees' lists it is built on are counted in it from now on.
  manager_.ForgetKeptResultsFrom(firstKeptResult_);
  manager_.keptResults_.push_back({&value, value.Serial(), cells});
  return true;
}

long TLvCellMemoryManager::KeptResultCells(const TLvCell& cell, std::size_t firstKept) const {
  // A call holds a few of its callees' lists at a time; one further back
  // is walked, which costs time, not correctness.
  constexpr std::size_t kEntriesLookedAt = 8;
  const std::size_t last = keptResults_.size();
  const std::size_t begin = std::max(firstKept, last > kEntriesLookedAt ? last - kEntriesLookedAt : 0);
  for (std::size_t at = last; at > begin; --at) {
    const TKeptResult& kept = keptResults_[at - 1];
    if (kept.cell == &cell && kept.serial == cell.Serial()) return kept.cells;
  }
  return 0;
}

long TLvCellMemoryManager::CountTemporariesFrom(const TLvCell& value, int first, std::size_t firstKept,
                                                long most) const {
  const TLvCellPool& pool = *tempPools_.back();
  std::vector<const TLvCell*> work{&value};
  long cells = 0;
  while (!work.empty()) {
    const TLvCell* cell = work.back();
    work.pop_back();
    // Down the cdrs in this loop, the cars through the work list.
    while (cell != nullptr && !cell->IsShared()) {
      if (!pool.Owns(cell) || cell->Slot() < first) return -1;
      switch (cell->Tag()) {
        case TLvTag::List:
        case TLvTag::ListChain:
        case TLvTag::Pair:
          if (const long kept = KeptResultCells(*cell, firstKept); kept > 0) {
            cells += kept;
            cell = nullptr;
          } else {
            ++cells;
            work.push_back(TLvCell::Car(cell));
            cell = TLvCell::Cdr(cell);
          }
          break;
        case TLvTag::Nil:
        case TLvTag::T:
        case TLvTag::Int:
        case TLvTag::Real:
        case TLvTag::Str:
        case TLvTag::Sym:
        case TLvTag::Ref:
          ++cells;
          cell = nullptr;
          break;
        default:
          // Functions and files are listed or owned elsewhere.
          return -1;
      }
      if (cells > most) return -1;
    }
  }
  return cells;
}

}  // namespace zo
