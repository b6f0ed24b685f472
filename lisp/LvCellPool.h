#pragma once
// TLvCellPool: the cells of one pool of a memory manager, by slot, with an
// index of names. Lookups answer from the index first; a scan runs from the
// last slot down and indexes what it finds. A pool frees and marks only its
// own cells; cells it frees are handed to the manager, which releases them
// once no evaluation can still hold them.

#include "lisp/LvCell.h"
#include "lisp/LvCellArena.h"
#include "lisp/LvNameIndex.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zo {

// A pool's cells by slot; the memory budget of a rule counts what it takes.
using TLvSlotList = std::vector<TLvCell*, TLvBudgetedAllocator<TLvCell*>>;

class TLvCellMemoryManager;

class TLvCellPool {
 public:
  TLvCellPool(TLvCellMemoryManager& manager, int id);
  ~TLvCellPool();
  TLvCellPool(const TLvCellPool&) = delete;
  TLvCellPool& operator=(const TLvCellPool&) = delete;

  int Id() const { return id_; }
  int LiveCount() const { return liveCount_; }
  void SetLiveCount(int count) { liveCount_ = count; }
  int GarbageCount() const { return garbageCount_; }
  void SetGarbageCount(int count) { garbageCount_ = count; }
  // While locked, lookups answer from the name index only.
  bool Locked() const { return locked_; }
  void SetLocked(bool locked) {
    locked_ = locked;
    Touch();
  }

  // A stamp unique in the process, renewed by every change that may alter
  // what a lookup in this pool answers: cells made or freed, index entries
  // added or dropped, and (through TLvCell) names and tags of function cells.
  std::uint64_t Stamp() const { return stamp_; }
  void Touch() { stamp_ = ++lastStamp_; }

  // Number of slots, empty ones included.
  int Count() const { return static_cast<int>(slotCount_); }
  // The cell in a slot; none for an empty slot or a slot out of range.
  TLvCell* CellAt(int slot) const;
  // A new cell in the first empty slot, or appended. Every result of every
  // built-in is one, so the usual case is inline.
  TLvCell* NewCell(TLvTag tag) {
    // The usual case, a new slot at the end and a block at hand, leaves the
    // rest out of line.
    if (emptySlots_ == 0 && slotCount_ < slots_.size()) [[likely]] {
      if (void* block = scratchArena_ != nullptr ? scratchArena_->TryAllocate() : cellArena_->TryAllocate()) {
        TLvCell* cell = new (block) TLvCell(tag, &manager_, id_);
        cell->slot_ = static_cast<int>(slotCount_);
        slots_[slotCount_++] = cell;
        ++liveCount_;
        Touch();
        return cell;
      }
    }
    return NewCellSlowly(tag);
  }
  // Frees every own cell and empties the slots and indexes; the counts stay.
  void Clear();
  // How many times the pool has been cleared: a count of slots taken before
  // the last clear no longer tells the cells made since.
  std::uint64_t Clears() const { return clears_; }
  // Destroys at once the cells in the slots from count on (Count() at an
  // earlier time), which nothing can reach any more. A pool whose names are
  // indexed keeps them.
  void DestroyFrom(int count);

  // Name index: one entry per name, names compared without ASCII case.
  void AddName(std::string_view name, TLvCell* cell);
  TLvCell* FindName(std::string_view name);
  void RemoveName(std::string_view name);
  // Points the name's entry at cell, adding one if the name has none.
  void PutName(std::string_view name, TLvCell* cell);
  // Drops the cell's upper-cased name from the list of names not found.
  void ForgetName(const TLvCell& cell);
  // The function pool records the name hash (TLvNameIndex::Hash) of every
  // name a user function of it is given, for good: a lookup of a name no
  // function ever bore ends without a scan of the pool.
  void NoteFunctionName(std::uint32_t hash) { functionNames_.insert(hash); }

  // Indexes the variables of a level just filled by a call of a user
  // function, each name to its last variable, as the first lookups would;
  // nothing when another cell of the level has a name a lookup could find.
  // A few variables are only listed: the index itself is built when something
  // other than a lookup that ends in the list needs it, which most calls never do.
  void IndexVariables();
  // Binds the variables that the last call at this level's depth left (see
  // CloseAfterCall) to the values of a call of the parameter list
  // (parameters, then the locals after "/"), as that call's own binding
  // would; false, with the kept cells destroyed, when they do not fit it or
  // a value is not plain.
  [[nodiscard]] bool RebindKept(const TLvCell* parameters, std::span<TLvCell* const> values);

  // Lookup by name (any case) among cells whose tag is in the set.
  TLvCell* FindSymbol(std::string_view name, TLvTypeSet types);

  // Frees an own cell (lists and pairs with their own elements) and clears
  // the reference; cells of other pools are left alone.
  void FreeCell(TLvCell*& cell);
  // FreeCell for a value nothing can reach any more: its storage goes at
  // once (but for cells the reader linked, which wait as FreeCell's do).
  // Parts made before firstSerial are left to the collection.
  // When several values go at once, the walks share the list of cells they
  // destroy (TLvCellMemoryManager::TDoomedCells), destroyed when the last
  // walk ends: two values let go of in one
  // step may reach one part, which the older one shared with the newer
  // before it went; the second walk finds it unlinked, not gone.
  void DestroyUnreachable(TLvCell* cell, std::uint64_t firstSerial, std::vector<TLvCell*>* batch = nullptr);
  // Marks an own cell (lists and pairs with their own elements); a mark of
  // -1 counts as garbage.
  void MarkCell(TLvCell* cell, int mark);

 private:
  friend class TLvCellMemoryManager;

  // FindSymbol with the name's hash (TLvNameIndex::Hash) already computed;
  // an answer from the index is decided inline.
  [[gnu::always_inline]] TLvCell* FindSymbol(std::string_view name, std::uint32_t hash, TLvTypeSet types) {
    if (slotCount_ == 0 || name.empty()) return nullptr;
    if (!listedVariables_.empty()) {
      TLvCell* listed = FindListedVariable(name);
      if (listed != nullptr && InTypeSet(listed->Tag(), types)) return listed;
      if (listed == nullptr) return FindBeyondIndex(name, hash, types, nullptr);
      IndexListedVariables();
    }
    const TLvNameIndex::TEntry* entry = names_.Find(name, hash);
    if (entry != nullptr && InTypeSet(entry->cell->Tag(), types)) return entry->cell;
    return FindBeyondIndex(name, hash, types, entry);
  }
  // The indexed cell of the name when its tag is in the set; none otherwise,
  // without touching the index (FindSymbol decides the rest).
  [[gnu::always_inline]] TLvCell* FindIndexed(std::string_view name, std::uint32_t hash, TLvTypeSet types) const {
    if (slotCount_ == 0 || name.empty()) return nullptr;
    if (!listedVariables_.empty()) return FindListed(name, types);
    const TLvNameIndex::TEntry* entry = names_.Find(name, hash);
    return entry != nullptr && InTypeSet(entry->cell->Tag(), types) ? entry->cell : nullptr;
  }
  // FindSymbol for a heap level known to hold no cell of the name that the
  // types select: the index answers, and drops an entry of another tag, as
  // there; the scan, which could find nothing, is left out.
  TLvCell* FindIndexedOnly(std::string_view name, std::uint32_t hash, TLvTypeSet types) {
    if (slotCount_ == 0 || name.empty() || !listedVariables_.empty()) return nullptr;
    const TLvNameIndex::TEntry* entry = names_.Find(name, hash);
    if (entry == nullptr) return nullptr;
    if (InTypeSet(entry->cell->Tag(), types)) return entry->cell;
    // A later cell of the name, made where lookups skipped this level, is then found by a scan.
    names_.Erase(entry);
    Touch();
    return nullptr;
  }
  // Whether the level lists its variables, and FindIndexed for such a level,
  // which needs no hash.
  bool ListsVariables() const { return !listedVariables_.empty(); }
  TLvCell* FindListed(std::string_view name, TLvTypeSet types) const {
    TLvCell* listed = FindListedVariable(name);
    return listed != nullptr && InTypeSet(listed->Tag(), types) ? listed : nullptr;
  }
  // The rest of a lookup that the index did not answer: an entry of the name
  // whose cell has another tag, then the slots from the last down.
  TLvCell* FindBeyondIndex(std::string_view name, std::uint32_t hash, TLvTypeSet types,
                           const TLvNameIndex::TEntry* entry);
  // The variable that the index would give for the name, from the list
  // IndexVariables made (the last of the name); none when it is not listed.
  // A handful of names: compared as they are, no hash needed.
  TLvCell* FindListedVariable(std::string_view name) const {
    for (auto listed = listedVariables_.rbegin(); listed != listedVariables_.rend(); ++listed)
      if (SameName((*listed)->name_, name)) return *listed;
    return nullptr;
  }
  // Whether a pool of a few cells has none that bears the name (in any
  // case); false for a larger pool, which it does not search.
  bool FewCellsNoneNamed(std::string_view name) const {
    constexpr std::size_t kFewCells = 16;
    if (slotCount_ > kFewCells) return false;
    for (const TLvCell* cell : Slots())
      if (cell != nullptr && SameName(cell->name_, name)) return false;
    return true;
  }
  // Builds the index from the listed variables, as if IndexVariables had.
  void IndexListedVariables();
  // The name index, complete.
  TLvNameIndex& Names() {
    if (!listedVariables_.empty()) IndexListedVariables();
    return names_;
  }
  // Inline: every cell that marking or freeing a value walks is asked.
  bool Owns(const TLvCell* cell) const {
    return cell != nullptr && cell->poolId_ == id_ && cell->manager_ == &manager_ &&
           !cell->Has(TLvCell::kReleased) && cell->slot_ >= 0 && cell->slot_ < static_cast<int>(slotCount_) &&
           slots_[cell->slot_] == cell;
  }
  // The slots in use, empty ones included.
  std::span<TLvCell* const> Slots() const { return {slots_.data(), slotCount_}; }
  void EmptySlot(int slot);
  // NewCell when a slot is empty, the slot list is full or the arena has no
  // block at hand.
  TLvCell* NewCellSlowly(TLvTag tag);
  // FreeCell's walk; destroyNow and firstSerial as for DestroyUnreachable.
  void FreeTree(TLvCell* cell, bool destroyNow, std::uint64_t firstSerial = 0,
                std::vector<TLvCell*>* batch = nullptr);
  // Unlinks an own cell from its slot and hands it to the manager.
  void Release(TLvCell* cell);
  void MarkReleased(TLvCell& cell);
  // One collection pass over this heap level. A void cell that is neither
  // garbage nor a variable's value is left in leftoverVoids, not freed: a
  // list may hold it as an element (see AddHeldVoidCells). The pass looks
  // at the cells made or marked garbage since the last one, and at every
  // cell once the cells it looked at since it last did, each collection
  // counting as a few at least, come to the level's size (kFewSlots at
  // least): a change the notes miss waits at most that long (rule R10 of
  // MEMORY.md).
  // Answers the number of slots it looked at.
  std::size_t CollectGarbage(std::vector<TLvCell*>& leftoverVoids);
  // CollectGarbage's verdict on the cell in a slot.
  void CollectSlot(std::size_t slot, std::vector<TLvCell*>& leftoverVoids);
  // A cell a collection looked at and kept may have to go at the next one:
  // it was marked garbage, or it is new in a slot emptied since.
  void NoteChangedSlot(int slot) {
    if (static_cast<std::size_t>(slot) >= examinedCount_) return;
    // Past a level's size, a walk of every slot is as cheap as the notes.
    if (changedSlots_.size() >= std::max(kFewSlots, slotCount_)) {
      examinedCount_ = 0;
      changedSlots_.clear();
      return;
    }
    changedSlots_.push_back(slot);
  }
  // The void cells of this level's lists that are not garbage: a void result
  // kept in a list, (list (princ 1)) for one, is as live as the list.
  using THeldVoids = std::unordered_set<const TLvCell*>;
  void AddHeldVoidCells(THeldVoids& held) const;
  // Frees a void cell that CollectGarbage left and no list holds, unless it
  // went meanwhile with a value that held it.
  void FreeLeftover(TLvCell* cell);
  // Unlinks an own cell from its slot and the name index, and releases it.
  void Unlink(TLvCell& cell);
  // Removes empty slots, where that is cheap next to the slots a collection
  // looked at; cells take new slot numbers. Every cell has then been looked
  // at.
  void Compact(std::size_t examined);
  // Destroys every own cell at once, for a pool nothing refers to any more.
  void Discard();
  // Closes the level of a call that returned: Discard, but for a level that
  // holds just the call's variables, each unbound or bound to a number, nil
  // or T: those stay for the next call at this depth, which rebinds them in
  // place (RebindKept) when it binds the same names, since making and
  // destroying them took a fifth of every interpreted call. parameters is
  // the parameter list the call bound the level from, if it was a call
  // (rule R8 of MEMORY.md).
  void CloseAfterCall(const TLvCell* parameters);
  // Destroys the cells CloseAfterCall kept, for any other use of the level.
  void DropKept() {
    if (kept_) Discard();
  }
  // Whether the level holds only its variables as a call binds them, each
  // unbound or followed by its plain value.
  bool HoldsPlainBindings() const;
  // RebindKept for kept variables that the same parameter list bound: the
  // names are those of the list, in its order. Inline in RebindKept.
  bool RebindValues(std::span<TLvCell* const> values);
  // RebindKept for any other kept variables: each name is compared with the
  // parameter or local it stands for. Out of line, so that the usual call
  // saves no registers for it.
  [[gnu::noinline]] bool RebindByName(const TLvCell* parameters, std::span<TLvCell* const> values);
  // Records the names of the level's cells anew (TLvCell::NoteName); out of
  // line for the same reason.
  [[gnu::noinline]] void NoteNames();
  // A variable or value cell as binding made it: no flags but the given
  // ones, no extras, no mark, no other owner.
  static bool AsBound(const TLvCell& cell, std::uint8_t flags);
  // Readies an emptied pool for reuse under another id.
  void Recycle(int newId) {
    Touch();
    ForgetExamined();
    id_ = newId;
    liveCount_ = 0;
    garbageCount_ = 0;
    locked_ = false;
  }
  bool NotFound(std::string_view name) const;
  // No cell of the level counts as looked at by a collection any more.
  void ForgetExamined() {
    examinedCount_ = 0;
    changedSlots_.clear();
  }

  static constexpr std::size_t kFewSlots = 64;
  static constexpr std::size_t kSlotsCountedPerCollection = kFewSlots / 8;

  static inline std::uint64_t lastStamp_ = 0;

  TLvCellMemoryManager& manager_;
  // Where the cells live: the temporary pools take theirs from the scratch
  // arena, every other pool from the cell arena.
  TLvCellArena* cellArena_ = nullptr;
  TLvScratchArena* scratchArena_ = nullptr;
  std::uint64_t stamp_ = ++lastStamp_;
  int id_;
  int liveCount_ = 0;
  int garbageCount_ = 0;
  std::uint64_t clears_ = 0;
  bool locked_ = false;
  // The level is closed and holds the variables CloseAfterCall kept.
  bool kept_ = false;
  // The parameter list (and its serial, as its cell may be made anew) whose
  // binding left the kept variables: a call of the same list needs no
  // comparison of names. Compared, never read: the list may be gone.
  struct TKeptBinding {
    const TLvCell* parameters = nullptr;
    std::uint64_t serial = 0;
  };
  TKeptBinding keptBinding_;
  // The slots: the first slotCount_ are in use, the rest wait for new cells
  // so that making one never has to grow the list.
  TLvSlotList slots_;
  std::size_t slotCount_ = 0;
  int emptySlots_ = 0;
  int firstEmptyHint_ = 0;
  TLvNameIndex names_;
  // The variables a call bound, in order, not yet entered in names_.
  std::vector<TLvCell*> listedVariables_;
  std::vector<std::string> notFound_;  // upper-cased names, sorted
  std::unordered_set<std::uint32_t> functionNames_;  // see NoteFunctionName
  // A heap level's entries in the manager's map of names to levels.
  std::vector<std::uint32_t> levelNames_;
  // A heap level's first entry in the manager's list of values let go of.
  std::size_t firstDroppedValue_ = 0;
  // The slots below examinedCount_ held cells the last collection looked at
  // and kept, but for those of changedSlots_ (in any order, maybe twice).
  std::size_t examinedCount_ = 0;
  std::vector<int> changedSlots_;
  // The cells collections looked at since the last one that walked every
  // slot, and the slots that one walked.
  std::size_t examinedSinceWalk_ = 0;
  std::size_t slotsAtWalk_ = 0;
};

}  // namespace zo
