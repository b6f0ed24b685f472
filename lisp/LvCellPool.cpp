#include "lisp/LvCellPool.h"

#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvText.h"

#include <algorithm>

namespace zo {

TLvCellPool::TLvCellPool(TLvCellMemoryManager& manager, int id) : manager_(manager), id_(id) {
  if (id >= kFirstTempPoolId) {
    scratchArena_ = &manager.scratchArena_;
  } else {
    cellArena_ = &manager.arena_;
  }
}

TLvCellPool::~TLvCellPool() { Clear(); }

TLvCell* TLvCellPool::CellAt(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slotCount_)) return nullptr;
  return slots_[slot];
}

TLvCell* TLvCellPool::NewCellSlowly(TLvTag tag) {
  // The slot first: when memory runs out, no block is left taken and no cell
  // unlisted. A few to begin with: a recursion keeps a level per call, most
  // of them holding just the call's parameters.
  constexpr std::size_t kFirstSlots = 8;
  if (emptySlots_ == 0 && slotCount_ == slots_.size())
    slots_.resize(std::max<std::size_t>(kFirstSlots, 2 * slots_.size()));
  void* block = scratchArena_ != nullptr ? scratchArena_->TryAllocate() : cellArena_->TryAllocate();
  // Only a new chunk of cells, or a cell at a time from the heap under the
  // sanitizers, takes storage beyond the blocks at hand: there a text's cells
  // grow past their budget. A block at hand is not worth the count.
  const bool grown = block == nullptr;
  if (grown) block = scratchArena_ != nullptr ? scratchArena_->Allocate() : cellArena_->Allocate();
  TLvCell* cell = new (block) TLvCell(tag, &manager_, id_);
  if (emptySlots_ == 0) {
    cell->slot_ = static_cast<int>(slotCount_);
    slots_[slotCount_++] = cell;
  } else {
    int slot = firstEmptyHint_;
    while (slots_[slot] != nullptr) ++slot;
    slots_[slot] = cell;
    cell->slot_ = slot;
    --emptySlots_;
    firstEmptyHint_ = slot + 1;
    NoteChangedSlot(slot);
  }
  ++liveCount_;
  Touch();
  if (grown) manager_.CheckMemoryBudget();
  return cell;
}

void TLvCellPool::EmptySlot(int slot) {
  Touch();
  slots_[slot] = nullptr;
  ++emptySlots_;
  firstEmptyHint_ = std::min(firstEmptyHint_, slot);
}

void TLvCellPool::MarkReleased(TLvCell& cell) {
  cell.Set(TLvCell::kReleased, true);
  if (TLvCell* value = cell.Value()) value->Set(TLvCell::kBoundValue, false);
}

void TLvCellPool::Release(TLvCell* cell) {
  MarkReleased(*cell);
  manager_.Retire(cell);
}

void TLvCellPool::Clear() {
  Touch();
  ++clears_;
  manager_.ForgetLevelNames(*this);
  if (id_ >= kFirstTempPoolId) manager_.ForgetTempFunctions(id_);
  if (!manager_.Held()) {
    // Nothing can still be using a cell: no shortcut through the release list needed.
    Discard();
    return;
  }
  // Only NewCell fills slots, so every cell in one is the pool's own.
  for (TLvCell* cell : manager_.RetireSlots(slots_, slotCount_))
    if (cell != nullptr) MarkReleased(*cell);
  ForgetExamined();
  slotCount_ = 0;
  emptySlots_ = 0;
  firstEmptyHint_ = 0;
  listedVariables_.clear();
  names_.Clear();
  notFound_.clear();
}

namespace {

bool NameBefore(const std::string& key, std::string_view name) {
  return CompareIgnoringAsciiCase(key, name) < 0;
}

}  // namespace

void TLvCellPool::AddName(std::string_view name, TLvCell* cell) {
  if (name.empty()) return;
  Names().Add(name, TLvNameIndex::Hash(name), cell);
  Touch();
}

void TLvCellPool::PutName(std::string_view name, TLvCell* cell) {
  if (name.empty()) return;
  Names().Put(name, TLvNameIndex::Hash(name), cell);
  Touch();
}

TLvCell* TLvCellPool::FindName(std::string_view name) {
  const TLvNameIndex::TEntry* entry = Names().Find(name, TLvNameIndex::Hash(name));
  return entry != nullptr ? entry->cell : nullptr;
}

void TLvCellPool::RemoveName(std::string_view name) {
  if (name.empty() || Names().Empty()) return;
  names_.Remove(name, TLvNameIndex::Hash(name));
  Touch();
}

bool TLvCellPool::NotFound(std::string_view name) const {
  const auto it = std::lower_bound(notFound_.begin(), notFound_.end(), name, NameBefore);
  return it != notFound_.end() && SameName(*it, name);
}

void TLvCellPool::ForgetName(const TLvCell& cell) {
  // Every assignment asks this of its variable's level, which has most often
  // failed no lookup of a function.
  if (notFound_.empty()) return;
  Touch();
  const auto it = std::lower_bound(notFound_.begin(), notFound_.end(), cell.Name(), NameBefore);
  if (it != notFound_.end() && SameName(*it, cell.Name())) notFound_.erase(it);
}

TLvCell* TLvCellPool::FindSymbol(std::string_view name, TLvTypeSet types) {
  return FindSymbol(name, TLvNameIndex::Hash(name), types);
}

TLvCell* TLvCellPool::FindBeyondIndex(std::string_view name, std::uint32_t hash, TLvTypeSet types,
                                      const TLvNameIndex::TEntry* entry) {
  // A lookup that the listed variables could not answer decides as the index would.
  Names();
  constexpr TLvTypeSet kFunctions = TagBit(TLvTag::Function);
  // An entry whose cell has another tag: the function pool keeps it, the
  // others drop it; only a lookup of functions goes on to scan.
  const bool kept = entry != nullptr && id_ == kFunctionPoolId;
  if (entry != nullptr) {
    if (!kept) {
      // Dropping the entry is the one step here that may change a later answer.
      names_.Erase(entry);
      Touch();
    }
    if (types != kFunctions) return nullptr;
  }
  if (types == kFunctions && NotFound(name)) return nullptr;
  if (locked_) return nullptr;
  // A name no function of the pool ever bore is not looked for: the reader
  // scanned the pool, every function's lists included, for each new name,
  // so that a text defining many functions cost their square.
  const bool borne = types != kFunctions || id_ != kFunctionPoolId || functionNames_.contains(hash);
  for (auto slot = borne ? slotCount_ : 0; slot-- > 0;) {
    TLvCell* cell = slots_[slot];
    // A copy of a symbol inside a value is never taken for a variable.
    if (cell == nullptr || cell->name_.empty() || cell->Has(TLvCell::kSymbolCopy)) continue;
    if (!InTypeSet(cell->tag_, types) || !SameName(cell->name_, name)) continue;
    // A string's text is never entered, so that freeing a string, which
    // rules do at every step, need not look for its text in the index.
    if (!kept && cell->NamesVariable()) names_.Insert(name, hash, cell);
    return cell;
  }
  if (types == kFunctions) {
    const auto at = std::lower_bound(notFound_.begin(), notFound_.end(), name, NameBefore);
    notFound_.emplace(at, UpperAscii(name));
  }
  return nullptr;
}

void TLvCellPool::IndexVariables() {
  Names();
  const bool listing = names_.Empty();
  for (TLvCell* cell : Slots()) {
    if (cell == nullptr || cell->name_.empty() || cell->Has(TLvCell::kSymbolCopy)) continue;
    if (!cell->IsType(TLvTag::Sym)) {
      // A first lookup's search could find this cell: left to the searches.
      listedVariables_.clear();
      names_.Clear();
      return;
    }
    if (listing) {
      listedVariables_.push_back(cell);
    } else {
      names_.Put(cell->name_, TLvNameIndex::Hash(cell->name_), cell);
    }
  }
  // Beyond a few names the index answers faster than the list.
  constexpr std::size_t kMostListed = 8;
  if (listedVariables_.size() > kMostListed) IndexListedVariables();
}

void TLvCellPool::IndexListedVariables() {
  for (TLvCell* cell : listedVariables_) names_.Put(cell->name_, TLvNameIndex::Hash(cell->name_), cell);
  listedVariables_.clear();
}

void TLvCellPool::FreeCell(TLvCell*& cell) {
  if (cell == nullptr || cell->IsShared()) return;
  TLvCellMemoryManager::THold hold(manager_);
  FreeTree(cell, false);
  cell = nullptr;
}

void TLvCellPool::DestroyUnreachable(TLvCell* cell, std::uint64_t firstSerial, std::vector<TLvCell*>* batch) {
  if (cell != nullptr && !cell->IsShared()) FreeTree(cell, true, firstSerial, batch);
}

void TLvCellPool::FreeTree(TLvCell* cell, bool destroyNow, std::uint64_t firstSerial, std::vector<TLvCell*>* batch) {
  TLvCellMemoryManager::TWalkStack stack(manager_);
  // A cell a walk destroyed stays until the walks end, unlinked: a walk that
  // reaches it again finds it no longer owned (rule R6 of MEMORY.md).
  TLvCellMemoryManager::TDoomedCells ownDoomed(manager_);
  std::vector<TLvCell*>& doomed = batch != nullptr ? *batch : *ownDoomed.Cells();
  std::vector<TLvCell*>& work = stack.Cells(cell);
  while (!work.empty()) {
    TLvCell* current = work.back();
    work.pop_back();
    // An older part, which a list dropped before took over, may still be
    // walked by a loop around this one: it waits for the collection.
    if (!Owns(current) || current->serial_ < firstSerial) continue;
    if (current->extraOwners_ > 0) {
      --current->extraOwners_;
      continue;
    }
    switch (current->tag_) {
      case TLvTag::Pair:
      case TLvTag::List:
      case TLvTag::ListChain:
        // Garbage already let go of the parts it shared when it was marked.
        for (TLvCell* part : {current->value_.links.cdr, current->value_.links.car}) {
          if (part == nullptr) continue;
          if (current->mark_ != -1 || part->mark_ == -1) work.push_back(part);
        }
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
    if (current->NamesVariable()) RemoveName(current->name_);
    EmptySlot(current->slot_);
    if (current->mark_ == -1) --garbageCount_;
    --liveCount_;
    // A chain of cached forms may point at a cell the reader linked.
    if (destroyNow && !current->Has(TLvCell::kReaderLinked)) {
      doomed.push_back(current);
    } else {
      Release(current);
    }
  }
}

void TLvCellPool::MarkCell(TLvCell* cell, int mark) {
  TLvCellMemoryManager::TWalkStack stack(manager_);
  std::vector<TLvCell*>& work = stack.Cells(cell);
  while (!work.empty()) {
    TLvCell* current = work.back();
    work.pop_back();
    if (current == nullptr || current->IsShared() || !Owns(current)) continue;
    if (current->IsType(TLvTag::Function)) continue;
    if (mark == -1) {
      // A part that other lists still hold stays; garbage is marked once.
      if (current->mark_ == -1) continue;
      if (current->extraOwners_ > 0) {
        --current->extraOwners_;
        continue;
      }
    }
    current->mark_ = static_cast<std::int16_t>(mark);
    if (mark == -1) {
      ++garbageCount_;
      NoteChangedSlot(current->slot_);
    }
    if (current->IsType(TLvTag::Pair) || current->IsType(TLvTag::List) ||
        current->IsType(TLvTag::ListChain)) {
      work.push_back(current->value_.links.cdr);
      work.push_back(current->value_.links.car);
    }
  }
}

void TLvCellPool::AddHeldVoidCells(THeldVoids& held) const {
  for (const TLvCell* cell : Slots()) {
    if (cell == nullptr || cell->mark_ == -1 || cell->IsShared() ||
        !(cell->IsType(TLvTag::List) || cell->IsType(TLvTag::ListChain) || cell->IsType(TLvTag::Pair)))
      continue;
    for (const TLvCell* part : {cell->value_.links.car, cell->value_.links.cdr})
      if (part != nullptr && part->IsType(TLvTag::Void) && !part->IsShared()) held.insert(part);
  }
}

void TLvCellPool::FreeLeftover(TLvCell* cell) {
  if (!Owns(cell)) return;  // freed meanwhile with a value that held it
  Unlink(*cell);
}

void TLvCellPool::Unlink(TLvCell& cell) {
  if (cell.NamesVariable()) RemoveName(cell.name_);
  --liveCount_;
  EmptySlot(cell.slot_);
  Release(&cell);
}

std::size_t TLvCellPool::CollectGarbage(std::vector<TLvCell*>& leftoverVoids) {
  garbageCount_ = 0;
  std::size_t examined = 0;
  const bool walkAll = examinedCount_ == 0 || examinedSinceWalk_ >= std::max(kFewSlots, slotsAtWalk_);
  if (walkAll) {
    for (std::size_t slot = 0; slot < slotCount_; ++slot) CollectSlot(slot, leftoverVoids);
    examined = slotCount_;
    examinedSinceWalk_ = 0;
    slotsAtWalk_ = slotCount_;
  } else {
    // Freeing a cell only empties slots: the notes stay as they are meanwhile.
    for (const int slot : changedSlots_)
      if (static_cast<std::size_t>(slot) < slotCount_) CollectSlot(static_cast<std::size_t>(slot), leftoverVoids);
    for (std::size_t slot = examinedCount_; slot < slotCount_; ++slot) CollectSlot(slot, leftoverVoids);
    examined = changedSlots_.size() + (slotCount_ - std::min(examinedCount_, slotCount_));
    // A collection counts as a few slots at least, so that a change the
    // notes miss waits a bounded number of collections, also in a level
    // where nothing changed: a (gc) at each pass of a loop then walks its
    // small levels at one pass in kFewSlots / kSlotsCountedPerCollection.
    examinedSinceWalk_ += std::max(examined, kSlotsCountedPerCollection);
  }
  changedSlots_.clear();
  return examined;
}

void TLvCellPool::CollectSlot(std::size_t slot, std::vector<TLvCell*>& leftoverVoids) {
  TLvCell* cell = slots_[slot];
  // Most cells are live values of no kind looked at below: one test each.
  constexpr TLvTypeSet kLookedAt = TypeSet(TLvTag::Void, TLvTag::Sym, TLvTag::Ref);
  if (cell == nullptr || (cell->mark_ != -1 && (TagBit(cell->Tag()) & kLookedAt) == 0)) return;
  // A live symbol's value stays, whatever it holds.
  const bool bound = cell->Has(TLvCell::kBoundValue);
  if (cell->mark_ == -1 && !bound) {
    Unlink(*cell);
  } else if (cell->IsType(TLvTag::Void) && !bound) {
    leftoverVoids.push_back(cell);
  } else if (cell->IsType(TLvTag::Sym) && cell->name_.empty()) {
    TLvCell* value = cell->Value();
    cell->value_.links.car = nullptr;
    if (value != nullptr) value->Set(TLvCell::kBoundValue, false);
    FreeCell(value);
    FreeCell(cell);
  } else if (cell->IsType(TLvTag::Ref) && cell->name_.empty() && !bound) {
    Unlink(*cell);
  }
}

void TLvCellPool::Compact(std::size_t examined) {
  Touch();
  // No slot below the hint is empty, so only the slots from it on move. The
  // move costs what the collection did, or half the slots are empty: a
  // large level whose old cells went waits for more to go.
  const auto first = static_cast<std::size_t>(firstEmptyHint_);
  const std::size_t moved = slotCount_ - std::min(first, slotCount_);
  if (emptySlots_ > 0 &&
      (moved <= kFewSlots + 4 * examined || 2 * static_cast<std::size_t>(emptySlots_) >= slotCount_)) {
    const auto end = slots_.begin() + static_cast<std::ptrdiff_t>(slotCount_);
    slotCount_ = static_cast<std::size_t>(
        std::remove(slots_.begin() + static_cast<std::ptrdiff_t>(first), end, nullptr) - slots_.begin());
    for (std::size_t slot = first; slot < slotCount_; ++slot) slots_[slot]->slot_ = static_cast<int>(slot);
    emptySlots_ = 0;
    // Every slot is full: the next one emptied is the first.
    firstEmptyHint_ = static_cast<int>(slotCount_);
  }
  examinedCount_ = slotCount_;
}

void TLvCellPool::Discard() {
  Touch();
  ForgetExamined();
  kept_ = false;
  // Most levels are closed before any lookup looked past them.
  if (!levelNames_.empty()) manager_.ForgetLevelNames(*this);
  if (id_ >= kFirstTempPoolId) manager_.ForgetTempFunctions(id_);
  for (TLvCell* cell : Slots()) {
    if (cell == nullptr) continue;
    if (cell->Has(TLvCell::kReaderLinked)) manager_.readerResetPending_ = true;
    manager_.DestroyCell(cell);
  }
  slotCount_ = 0;
  emptySlots_ = 0;
  firstEmptyHint_ = 0;
  listedVariables_.clear();
  names_.Clear();
  notFound_.clear();
}

namespace {

// A value a call's variable may keep between calls: rebinding it is a plain
// copy of the tag and the number.
bool IsPlainValue(const TLvCell& value) {
  constexpr TLvTypeSet kPlain = TypeSet(TLvTag::Int, TLvTag::Real, TLvTag::Nil, TLvTag::T);
  return (TagBit(value.Tag()) & kPlain) != 0 && value.Name().empty();
}

// Names compared byte for byte: a variable bears its parameter's name as
// written. Inline, since the names are a few letters.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

bool TLvCellPool::AsBound(const TLvCell& cell, std::uint8_t flags) {
  return cell.flags_ == flags && !cell.extras_ && cell.mark_ == 0 && cell.extraOwners_ == 0;
}

bool TLvCellPool::HoldsPlainBindings() const {
  if (emptySlots_ != 0 || !names_.Empty() || !notFound_.empty() || listedVariables_.empty()) return false;
  TLvCell* const* slot = slots_.data();
  TLvCell* const* const end = slot + slotCount_;
  for (const TLvCell* variable : listedVariables_) {
    if (slot == end || *slot != variable || !AsBound(*variable, 0)) return false;
    ++slot;
    const TLvCell* value = variable->value_.links.car;
    if (value == nullptr) continue;
    if (slot == end || *slot != value || !AsBound(*value, TLvCell::kBoundValue) || !IsPlainValue(*value))
      return false;
    ++slot;
  }
  return slot == end;
}

void TLvCellPool::CloseAfterCall(const TLvCell* parameters) {
  if (!HoldsPlainBindings()) {
    Discard();
    return;
  }
  if (!levelNames_.empty()) manager_.ForgetLevelNames(*this);
  kept_ = true;
  keptBinding_ = {parameters, parameters != nullptr ? parameters->Serial() : 0};
}

[[gnu::always_inline]] inline bool TLvCellPool::RebindValues(std::span<TLvCell* const> values) {
  // The same list bound the variables in the same order: each parameter
  // must still be followed by its value, and no local may have one.
  if (slotCount_ != listedVariables_.size() + values.size()) return false;
  TLvCell* const* slot = slots_.data();
  for (const TLvCell* value : values) {
    if (value == nullptr || !IsPlainValue(*value) || slot[0]->value_.links.car != slot[1]) return false;
    slot[1]->CopyPlainly(*value);
    slot += 2;
  }
  return true;
}

bool TLvCellPool::RebindKept(const TLvCell* parameters, std::span<TLvCell* const> values) {
  if (!kept_) return false;
  kept_ = false;
  const bool sameList = parameters != nullptr && parameters == keptBinding_.parameters &&
                        parameters->Serial() == keptBinding_.serial;
  if (!(sameList ? RebindValues(values) : RebindByName(parameters, values))) {
    Discard();
    return false;
  }
  // The cells are as new ones: lookups by serial and the record of names
  // must not take them for those of the call before.
  for (TLvCell* cell : Slots()) cell->serial_ = ++TLvCell::lastSerial_;
  if (manager_.LevelNamesRecorded(id_)) NoteNames();
  liveCount_ = static_cast<int>(slotCount_);
  return true;
}

void TLvCellPool::NoteNames() {
  for (TLvCell* cell : Slots()) cell->NoteName();
}

bool TLvCellPool::RebindByName(const TLvCell* parameters, std::span<TLvCell* const> values) {
  TLvCell* const* slot = slots_.data();
  TLvCell* const* const end = slot + slotCount_;
  const TLvCell* entry = parameters;
  for (const TLvCell* value : values) {
    const TLvCell* parameter = TLvCell::Car(entry);
    if (value == nullptr || !IsPlainValue(*value) || parameter == nullptr || end - slot < 2 ||
        slot[0]->value_.links.car != slot[1] || !SameText(slot[0]->name_, parameter->name_))
      return false;
    slot[1]->CopyPlainly(*value);
    slot += 2;
    entry = TLvCell::Cdr(entry);
  }
  for (entry = TLvCell::Cdr(entry); entry != nullptr; entry = TLvCell::Cdr(entry), ++slot) {
    const TLvCell* local = TLvCell::Car(entry);
    if (local == nullptr || slot == end || (*slot)->value_.links.car != nullptr ||
        !SameText((*slot)->name_, local->name_))
      return false;
  }
  return slot == end;
}

void TLvCellPool::DestroyFrom(int count) {
  if (count < 0 || static_cast<std::size_t>(count) >= slotCount_ || !listedVariables_.empty() ||
      !names_.Empty())
    return;
  Touch();
  for (std::size_t slot = static_cast<std::size_t>(count); slot < slotCount_; ++slot) {
    TLvCell* cell = slots_[slot];
    if (cell == nullptr) {
      --emptySlots_;
      continue;
    }
    if (cell->mark_ == -1) --garbageCount_;
    --liveCount_;
    if (cell->Has(TLvCell::kReaderLinked)) manager_.readerResetPending_ = true;
    manager_.DestroyCell(cell);
  }
  slotCount_ = static_cast<std::size_t>(count);
  examinedCount_ = std::min(examinedCount_, slotCount_);
  firstEmptyHint_ = std::min(firstEmptyHint_, count);
}

}  // namespace zo
