/*
 * Holds a fixed set of buffers and a map from names to equally sized blocks, each allocated on
 * first request. Once the map itself is given up, CacheBlock yields null from then on.
 */
#include "scene/ViewWorkAreas.h"

#include <algorithm>

#include "app/modules/Texts.h"

namespace zo {

TViewWorkAreas::TViewWorkAreas() {
  for (std::size_t i = 0; i < buffers_.size(); ++i) GetMemChecked(buffers_[i], kBufferSizes[i]);
}

bool TViewWorkAreas::Allocated() const {
  return std::all_of(buffers_.begin(), buffers_.end(), [](const auto& buffer) { return buffer != nullptr; });
}

std::byte* TViewWorkAreas::CacheBlock(const std::string& name) {
  if (!blockCache_) return nullptr;
  std::unique_ptr<std::byte[]>& block = (*blockCache_)[name];
  if (!block && !GetMemChecked(block, kBlockSize)) {
    // The lookup has already inserted an empty entry; left in, it would be counted by
    // CachedBlockCount.
    blockCache_->erase(name);
    return nullptr;
  }
  return block.get();
}

std::ptrdiff_t TViewWorkAreas::CachedBlockCount() const {
  return blockCache_ ? static_cast<std::ptrdiff_t>(blockCache_->size()) : -1;
}

void TViewWorkAreas::ClearBlockCache(bool freeList) {
  if (freeList) {
    blockCache_.reset();
  } else if (blockCache_) {
    blockCache_->clear();
  }
}

}  // namespace zo
