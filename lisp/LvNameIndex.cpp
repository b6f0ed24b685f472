#include "lisp/LvNameIndex.h"

namespace zo {

void TLvNameIndex::Insert(std::string_view name, std::uint32_t hash, TLvCell* cell) {
  const std::size_t offset = keys_.size();
  keys_.append(name);
  for (char* c = keys_.data() + offset; c != keys_.data() + keys_.size(); ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - ('a' - 'A'));
  keyBytes_ += name.size();
  // Appended, then moved down to its place in hash order.
  entries_.push_back(TEntry{hash, static_cast<std::uint32_t>(name.size()), offset, cell});
  for (std::size_t i = entries_.size() - 1; i > 0 && entries_[i - 1].hash > hash; --i)
    std::swap(entries_[i - 1], entries_[i]);
}

void TLvNameIndex::Remove(std::string_view name, std::uint32_t hash) {
  if (const TEntry* entry = Find(name, hash)) Erase(entry);
}

void TLvNameIndex::Erase(const TEntry* entry) {
  keyBytes_ -= entry->keyLength;
  entries_.erase(entries_.begin() + (entry - entries_.data()));
  // Keys of erased entries stay behind; the text is rewritten once they
  // outweigh the live ones.
  if (keys_.size() <= 2 * keyBytes_ + 256) return;
  std::string compacted;
  compacted.reserve(keyBytes_);
  for (TEntry& live : entries_) {
    const std::size_t offset = compacted.size();
    compacted.append(Key(live));
    live.keyOffset = offset;
  }
  keys_ = std::move(compacted);
}

}  // namespace zo
