#include "lisp/LvCellPool.h"

#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvText.h"

#include <algorithm>

namespace zo {

TLvCellPool::TLvCellPool(TLvCellMemoryManager& manager, int id) : manager_(manager), id_(id) {}

TLvCellPool::~TLvCellPool() { Clear(); }

bool TLvCellPool::Owns(const TLvCell* cell) const {
  return cell != nullptr && cell->poolId_ == id_ && cell->manager_ == &manager_ &&
         !cell->Has(TLvCell::kReleased) && cell->slot_ >= 0 &&
         cell->slot_ < static_cast<int>(slots_.size()) && slots_[cell->slot_] == cell;
}

TLvCell* TLvCellPool::CellAt(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
  return slots_[slot];
}

TLvCell* TLvCellPool::NewCell(TLvTag tag) {
  TLvCell* cell = manager_.AllocateCell(tag, id_);
  int slot = static_cast<int>(slots_.size());
  if (emptySlots_ > 0) {
    slot = firstEmptyHint_;
    while (slots_[slot] != nullptr) ++slot;
    slots_[slot] = cell;
    --emptySlots_;
    firstEmptyHint_ = slot + 1;
  } else {
    slots_.push_back(cell);
  }
  cell->slot_ = slot;
  ++liveCount_;
  return cell;
}

void TLvCellPool::EmptySlot(int slot) {
  slots_[slot] = nullptr;
  ++emptySlots_;
  firstEmptyHint_ = std::min(firstEmptyHint_, slot);
}

void TLvCellPool::Release(TLvCell* cell) {
  cell->Set(TLvCell::kReleased, true);
  if (TLvCell* value = cell->Value()) value->Set(TLvCell::kBoundValue, false);
  manager_.Retire(cell);
}

void TLvCellPool::Clear() {
  if (!manager_.Held()) {
    // Nothing can still be using a cell: no shortcut through the release list needed.
    Discard();
    return;
  }
  TLvCellMemoryManager::THold hold(manager_);
  // Only NewCell fills slots, so every cell in one is the pool's own.
  for (TLvCell* cell : slots_)
    if (cell != nullptr) Release(cell);
  slots_.clear();
  emptySlots_ = 0;
  firstEmptyHint_ = 0;
  names_.clear();
  notFound_.clear();
}

namespace {

bool NameBefore(const std::string& key, std::string_view name) {
  return CompareIgnoringAsciiCase(key, name) < 0;
}

// Small indexes (the levels of user functions) are searched from the front.
constexpr std::size_t kLinearSearchLimit = 8;

bool EntryBefore(const TLvCellPool::NameEntry& entry, std::string_view name) {
  return NameBefore(entry.first, name);
}

// The entry of a name in a sorted index (const or not); end() when absent.
template <typename Entries>
auto FindNameEntry(Entries& names, std::string_view name) -> decltype(names.begin()) {
  if (names.size() <= kLinearSearchLimit) {
    return std::find_if(names.begin(), names.end(),
                        [name](const auto& entry) { return SameName(entry.first, name); });
  }
  const auto it = std::lower_bound(names.begin(), names.end(), name, EntryBefore);
  return it != names.end() && SameName(it->first, name) ? it : names.end();
}

}  // namespace

void TLvCellPool::AddName(std::string_view name, TLvCell* cell) {
  if (name.empty()) return;
  const auto it = std::lower_bound(names_.begin(), names_.end(), name, EntryBefore);
  if (it != names_.end() && SameName(it->first, name)) return;
  names_.emplace(it, UpperAscii(name), cell);
}

TLvCell* TLvCellPool::FindName(std::string_view name) const {
  const auto it = FindNameEntry(names_, name);
  return it != names_.end() ? it->second : nullptr;
}

void TLvCellPool::RemoveName(std::string_view name) {
  if (name.empty() || names_.empty()) return;
  const auto it = FindNameEntry(names_, name);
  if (it != names_.end()) names_.erase(it);
}

bool TLvCellPool::NotFound(std::string_view name) const {
  const auto it = std::lower_bound(notFound_.begin(), notFound_.end(), name, NameBefore);
  return it != notFound_.end() && SameName(*it, name);
}

void TLvCellPool::ForgetName(const TLvCell& cell) {
  const auto it = std::lower_bound(notFound_.begin(), notFound_.end(), cell.Name(), NameBefore);
  if (it != notFound_.end() && SameName(*it, cell.Name())) notFound_.erase(it);
}

TLvCell* TLvCellPool::FindSymbol(std::string_view name, TLvTypeSet types) {
  if (slots_.empty() || name.empty()) return nullptr;
  constexpr TLvTypeSet kFunctions = TagBit(TLvTag::Function);
  const auto it = FindNameEntry(names_, name);
  if (it != names_.end()) {
    TLvCell* indexed = it->second;
    if (InTypeSet(indexed->Tag(), types)) return indexed;
    if (id_ != kFunctionPoolId) names_.erase(it);
    if (types != kFunctions) return nullptr;
  }
  if (types == kFunctions && NotFound(name)) return nullptr;
  if (locked_) return nullptr;
  for (auto slot = slots_.size(); slot-- > 0;) {
    TLvCell* cell = slots_[slot];
    // A copy of a symbol inside a value is never taken for a variable.
    if (cell == nullptr || cell->name_.empty() || cell->Has(TLvCell::kSymbolCopy)) continue;
    if (!InTypeSet(cell->tag_, types) || !SameName(cell->name_, name)) continue;
    AddName(name, cell);
    return cell;
  }
  if (types == kFunctions) {
    const auto at = std::lower_bound(notFound_.begin(), notFound_.end(), name, NameBefore);
    notFound_.emplace(at, UpperAscii(name));
  }
  return nullptr;
}

void TLvCellPool::FreeCell(TLvCell*& cell) {
  if (cell == nullptr || cell->IsShared()) return;
  TLvCellMemoryManager::THold hold(manager_);
  std::vector<TLvCell*> work{cell};
  cell = nullptr;
  while (!work.empty()) {
    TLvCell* current = work.back();
    work.pop_back();
    if (!Owns(current)) continue;
    switch (current->tag_) {
      case TLvTag::Pair:
      case TLvTag::List:
      case TLvTag::ListChain:
        work.push_back(current->value_.links.cdr);
        work.push_back(current->value_.links.car);
        break;
      case TLvTag::Function:
        // Every function owns its parameter list and body (an alias made by
        // setq holds copies), so they go with it.
        work.push_back(current->value_.links.car);
        work.push_back(current->value_.links.cdr);
        break;
      default:
        break;
    }
    RemoveName(current->name_);
    EmptySlot(current->slot_);
    if (current->mark_ == -1) --garbageCount_;
    --liveCount_;
    Release(current);
  }
}

void TLvCellPool::MarkCell(TLvCell* cell, int mark) {
  std::vector<TLvCell*> work{cell};
  while (!work.empty()) {
    TLvCell* current = work.back();
    work.pop_back();
    if (current == nullptr || current->IsShared() || !Owns(current)) continue;
    if (current->IsType(TLvTag::Function)) continue;
    current->mark_ = mark;
    if (mark == -1) ++garbageCount_;
    if (current->IsType(TLvTag::Pair) || current->IsType(TLvTag::List) ||
        current->IsType(TLvTag::ListChain)) {
      work.push_back(current->value_.links.cdr);
      work.push_back(current->value_.links.car);
    }
  }
}

void TLvCellPool::CollectGarbage() {
  garbageCount_ = 0;
  for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
    TLvCell* cell = slots_[slot];
    if (cell == nullptr) continue;
    // A live symbol's value stays, whatever it holds.
    const bool bound = cell->Has(TLvCell::kBoundValue);
    if ((cell->mark_ == -1 || cell->IsType(TLvTag::Void)) && !bound) {
      RemoveName(cell->name_);
      --liveCount_;
      EmptySlot(static_cast<int>(slot));
      Release(cell);
    } else if (cell->IsType(TLvTag::Sym) && cell->name_.empty()) {
      TLvCell* value = cell->Value();
      cell->value_.links.car = nullptr;
      if (value != nullptr) value->Set(TLvCell::kBoundValue, false);
      FreeCell(value);
      FreeCell(cell);
    } else if (cell->IsType(TLvTag::Ref) && cell->name_.empty() && !bound) {
      --liveCount_;
      EmptySlot(static_cast<int>(slot));
      Release(cell);
    }
  }
}

void TLvCellPool::Compact() {
  std::erase(slots_, nullptr);
  for (std::size_t slot = 0; slot < slots_.size(); ++slot) slots_[slot]->slot_ = static_cast<int>(slot);
  emptySlots_ = 0;
  firstEmptyHint_ = 0;
}

void TLvCellPool::Discard() {
  for (TLvCell* cell : slots_) {
    if (cell == nullptr) continue;
    if (cell->Has(TLvCell::kReaderLinked)) manager_.readerResetPending_ = true;
    manager_.DestroyCell(cell);
  }
  slots_.clear();
  emptySlots_ = 0;
  firstEmptyHint_ = 0;
  names_.clear();
  notFound_.clear();
}

void TLvCellPool::Recycle(int newId) {
  id_ = newId;
  liveCount_ = 0;
  garbageCount_ = 0;
  locked_ = false;
}

}  // namespace zo
