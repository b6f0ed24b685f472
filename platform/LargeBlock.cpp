#include "platform/LargeBlock.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace zo {

void TFreeBlock::operator()(void* block) const { std::free(block); }

TLargeBlock AllocateLargeBlock(std::size_t bytes) {
  const std::size_t alignment = bytes >= kHugePageSize ? kHugePageSize : alignof(std::max_align_t);
  // aligned_alloc takes whole multiples of the alignment only.
  const std::size_t size = (std::max<std::size_t>(bytes, 1) + alignment - 1) / alignment * alignment;
  void* block = std::aligned_alloc(alignment, size);
  if (!block) throw std::bad_alloc();
  // Only a hint: without huge pages the block works the same.
  if (alignment == kHugePageSize) madvise(block, size, MADV_HUGEPAGE);
  return TLargeBlock(static_cast<char*>(block));
}

void AdviseHugePages(void* space, std::size_t bytes) {
  const auto begin = reinterpret_cast<std::uintptr_t>(space);
  const std::uintptr_t first = (begin + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
  const std::uintptr_t end = (begin + bytes) / kHugePageSize * kHugePageSize;
  if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace zo
