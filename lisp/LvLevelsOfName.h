#pragma once
// TLvLevelsOfName: for each name hash (TLvNameIndex::Hash), the open heap
// levels holding a cell of that name, lowest first. A variable lookup visits
// those levels only, so it does not grow with the depth of a recursion.
// Every call of a user function records and forgets its parameters here, so
// the table is open-addressed on the hash itself and never drops a name.
// Each entry also tells whether the level holds a variable of the name or
// only other cells (a function copied into a value, a symbol inside a
// list), which a lookup of variables need not search.

#include <cstdint>
#include <vector>

namespace zo {

class TLvLevelsOfName {
 public:
  using TLevels = std::vector<std::uint32_t>;

  static std::uint32_t Entry(std::uint32_t level, bool variable) { return level << 1 | (variable ? 1u : 0u); }
  static std::uint32_t LevelOf(std::uint32_t entry) { return entry >> 1; }
  static bool HoldsVariable(std::uint32_t entry) { return (entry & 1u) != 0; }

  // The levels of a hash; none when no level ever held the name.
  TLevels* Find(std::uint32_t hash) {
    if (slots_.empty()) return nullptr;
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const TSlot& slot = slots_[at];
      if (slot.list == 0) return nullptr;
      if (slot.hash == hash) return &lists_[slot.list - 1];
    }
  }

  // The hashes ever given a list.
  std::size_t Size() const { return lists_.size(); }

  // The levels of a hash, made empty on first use.
  TLevels& Get(std::uint32_t hash) {
    if (TLevels* levels = Find(hash)) return *levels;
    if (2 * (lists_.size() + 1) > slots_.size()) Grow();
    lists_.emplace_back();
    Place(hash, static_cast<std::uint32_t>(lists_.size()));
    return lists_.back();
  }

 private:
  struct TSlot {
    std::uint32_t hash = 0;
    std::uint32_t list = 0;  // 1 + index into lists_; 0 for an empty slot
  };

  void Place(std::uint32_t hash, std::uint32_t list) {
    std::size_t at = hash & mask_;
    while (slots_[at].list != 0) at = (at + 1) & mask_;
    slots_[at] = {hash, list};
  }

  void Grow() {
    std::vector<TSlot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : 2 * old.size(), TSlot{});
    mask_ = slots_.size() - 1;
    for (const TSlot& slot : old)
      if (slot.list != 0) Place(slot.hash, slot.list);
  }

  std::vector<TSlot> slots_;
  std::size_t mask_ = 0;
  // Lists are reached by index: a vector of them may move when it grows.
  std::vector<TLevels> lists_;
};

}  // namespace zo
