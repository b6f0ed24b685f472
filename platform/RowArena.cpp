#include "platform/RowArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace zo {
namespace {

constexpr std::size_t kFirstBlockSize = std::size_t{4} << 10;
constexpr std::size_t kLargeBlockSize = std::size_t{2} << 20;
constexpr std::size_t kAlignment = alignof(std::max_align_t);

std::size_t Aligned(std::size_t bytes) { return (bytes + kAlignment - 1) / kAlignment * kAlignment; }

}  // namespace

void TRowArena::TFree::operator()(void* block) const { std::free(block); }

void* TRowArena::Allocate(std::size_t bytes) {
  bytes = Aligned(bytes);
  if (auto reusable = free_.find(bytes); reusable != free_.end() && !reusable->second.empty()) {
    void* space = reusable->second.back();
    reusable->second.pop_back();
    return space;
  }
  if (blocks_.empty() || used_ + bytes > capacity_) {
    // Each block doubles the last one up to 2 MB, so the space held stays
    // within twice what the rows need.
    std::size_t size = blocks_.empty() ? kFirstBlockSize : std::min(capacity_ * 2, kLargeBlockSize);
    const bool large = size >= kLargeBlockSize || bytes > size;
    if (large) size = std::max(kLargeBlockSize, (bytes + kLargeBlockSize - 1) / kLargeBlockSize * kLargeBlockSize);
    void* block = std::aligned_alloc(large ? kLargeBlockSize : kAlignment, size);
    if (!block) throw std::bad_alloc();
    if (large) madvise(block, size, MADV_HUGEPAGE);  // only a hint: without huge pages the block works the same
    blocks_.emplace_back(block);
    used_ = 0;
    capacity_ = size;
    reserved_ += size;
  }
  void* space = static_cast<char*>(blocks_.back().get()) + used_;
  used_ += bytes;
  return space;
}

void TRowArena::Deallocate(void* space, std::size_t bytes) { free_[Aligned(bytes)].push_back(space); }

void TRowArena::Release() {
  free_.clear();
  blocks_.clear();
  used_ = capacity_ = reserved_ = 0;
}

}  // namespace zo
