#pragma once
// TLvNameIndex: the name index of a cell pool, one entry per name, names
// compared without ASCII case. Entries are ordered by a case-blind hash of
// the name, so a lookup compares integers and reads text only on a hash
// match. The hash of a name is computed once per lookup and shared by every
// pool the lookup visits. The upper-cased keys are kept one after the other
// in a single text, so that indexing a name and emptying the index (at every
// call and return of a user function) allocate nothing once warm.

#include "lisp/LvText.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

class TLvCell;

class TLvNameIndex {
 public:
  struct TEntry {
    std::uint32_t hash;
    std::uint32_t keyLength;
    std::size_t keyOffset;  // in keys_
    TLvCell* cell;
  };

  // Equal for names that differ only in the case of ASCII letters.
  static std::uint32_t Hash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
      const auto byte = static_cast<unsigned char>(c);
      hash = (hash ^ (byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte)) * 16777619u;
    }
    return hash;
  }

  // The entry of a name (of the given hash); none when absent.
  const TEntry* Find(std::string_view name, std::uint32_t hash) const {
    const TEntry* entry = entries_.data();
    const TEntry* const end = entry + entries_.size();
    // The indexes of the levels of user functions hold a few names.
    if (entries_.size() > kLinearSearchLimit) {
      entry += std::lower_bound(entries_.begin(), entries_.end(), hash,
                                [](const TEntry& e, std::uint32_t value) { return e.hash < value; }) -
               entries_.begin();
    }
    for (; entry != end && entry->hash <= hash; ++entry)
      if (entry->hash == hash && SameName(Key(*entry), name)) return entry;
    return nullptr;
  }

  // Adds an entry unless the name has one already.
  void Add(std::string_view name, std::uint32_t hash, TLvCell* cell) {
    if (Find(name, hash) == nullptr) Insert(name, hash, cell);
  }
  // Points the name's entry at cell, adding one if the name has none.
  void Put(std::string_view name, std::uint32_t hash, TLvCell* cell) {
    if (const TEntry* entry = Find(name, hash)) {
      entries_[static_cast<std::size_t>(entry - entries_.data())].cell = cell;
    } else {
      Insert(name, hash, cell);
    }
  }
  // Adds an entry for a name known to have none.
  void Insert(std::string_view name, std::uint32_t hash, TLvCell* cell);
  void Remove(std::string_view name, std::uint32_t hash);
  void Erase(const TEntry* entry);
  bool Empty() const { return entries_.empty(); }
  void Clear() {
    entries_.clear();
    keys_.clear();
    keyBytes_ = 0;
  }

 private:
  static constexpr std::size_t kLinearSearchLimit = 8;

  std::string_view Key(const TEntry& entry) const {
    return std::string_view(keys_.data() + entry.keyOffset, entry.keyLength);
  }

  std::vector<TEntry> entries_;
  std::string keys_;          // the keys of the entries, and of erased ones until the next compaction
  std::size_t keyBytes_ = 0;  // the part of keys_ that live entries use
};

}  // namespace zo
