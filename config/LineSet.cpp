/*
 * Keeps distinct byte sequences in an open-addressing hash table from which nothing is removed.
 * Insert makes room, looks the line up and, when it is new, appends its bytes to the shared store
 * and records hash, offset and length in the slot.
 */
#include "config/LineSet.h"

#include <algorithm>

namespace zo::conf_builtins {
namespace {

// FNV-1a, its high bits folded into the low ones that pick the slot.
std::uint64_t Hash(std::span<const std::uint8_t> line) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const std::uint8_t number : line) hash = (hash ^ number) * 0x100000001b3u;
  return hash ^ (hash >> 29);
}

}  // namespace

bool TLineSet::Insert(std::span<const std::uint8_t> line) {
  // Must come before Find, as growing moves the slots its result refers to. The first line makes
  // 64 slots; the 33rd, with 66 > 64, makes 128.
  if (2 * (count_ + 1) > slots_.size()) Grow();
  const std::uint64_t hash = Hash(line);
  TSlot& slot = Find(hash, line);
  if (slot.size != kFree) return false;
  slot = {hash, static_cast<std::uint32_t>(lines_.size()), static_cast<std::uint32_t>(line.size())};
  lines_.insert(lines_.end(), line.begin(), line.end());
  ++count_;
  return true;
}

TLineSet::TSlot& TLineSet::Find(std::uint64_t hash, std::span<const std::uint8_t> line) {
  const std::size_t mask = slots_.size() - 1;
  // Ends because at least half the slots stay free.
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    TSlot& slot = slots_[at];
    if (slot.size == kFree) return slot;
    if (slot.hash == hash && std::ranges::equal(Line(slot), line)) return slot;
  }
}

void TLineSet::Grow() {
  std::vector<TSlot> old(std::max<std::size_t>(64, 2 * slots_.size()));
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const TSlot& slot : old) {
    if (slot.size == kFree) continue;
    std::size_t at = slot.hash & mask;
    while (slots_[at].size != kFree) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

}  // namespace zo::conf_builtins
