#include "platform/RowArena.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace zo {
namespace {

constexpr std::size_t kBlockSize = std::size_t{2} << 20;
constexpr std::size_t kAlignment = alignof(std::max_align_t);

}  // namespace

void TRowArena::TFree::operator()(void* block) const { std::free(block); }

void* TRowArena::Allocate(std::size_t bytes) {
  bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
  if (blocks_.empty() || used_ + bytes > capacity_) {
    const std::size_t size = std::max(kBlockSize, (bytes + kBlockSize - 1) / kBlockSize * kBlockSize);
    void* block = std::aligned_alloc(kBlockSize, size);
    if (!block) throw std::bad_alloc();
    madvise(block, size, MADV_HUGEPAGE);  // only a hint: without huge pages the block works the same
    blocks_.emplace_back(block);
    used_ = 0;
    capacity_ = size;
  }
  void* space = static_cast<char*>(blocks_.back().get()) + used_;
  used_ += bytes;
  return space;
}

void TRowArena::Release() {
  blocks_.clear();
  used_ = capacity_ = 0;
}

}  // namespace zo
