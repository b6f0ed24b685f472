#include "lisp/LvNameIndex.h"

namespace zo {

void TLvNameIndex::Insert(std::string_view name, std::uint32_t hash, TLvCell* cell) {
  const auto at = std::upper_bound(entries_.begin(), entries_.end(), hash,
                                   [](std::uint32_t value, const TEntry& entry) { return value < entry.hash; });
  TEntry& entry = *entries_.emplace(at);
  entry.hash = hash;
  entry.cell = cell;
  entry.key.assign(name);
  for (char& c : entry.key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
}

void TLvNameIndex::Remove(std::string_view name, std::uint32_t hash) {
  if (const TEntry* entry = Find(name, hash)) Erase(entry);
}

}  // namespace zo
