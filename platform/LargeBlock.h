#pragma once
// Blocks of memory filled at once (the rows of a table, a cache file read
// whole): those of 2 MB and more are mapped on their own, starting on a 2 MB
// boundary so that the kernel may back them with huge pages (filling them
// then costs a page fault per 2 MB rather than per 4 kB), and nothing past
// their last page stays mapped.

#include <cstddef>
#include <memory>

namespace zo {

// Gives a block back to where it came from: the heap, the pages mapped for
// it, or the warm blocks (WarmBlocks) for warm space.
class TFreeBlock {
 public:
  TFreeBlock() = default;
  TFreeBlock(std::size_t mappedBytes, bool warm) : mappedBytes_(mappedBytes), warm_(warm) {}
  void operator()(void* block) const;
  // Bytes of pages mapped for the block; 0 for a block from the heap.
  std::size_t MappedBytes() const { return mappedBytes_; }

 private:
  friend std::size_t TrimLargeBlock(std::unique_ptr<char, TFreeBlock>& block, std::size_t bytes);
  std::size_t mappedBytes_ = 0;
  bool warm_ = false;
};
using TLargeBlock = std::unique_ptr<char, TFreeBlock>;

// Uninitialised space of at least `bytes`, aligned for any object type;
// throws std::bad_alloc when there is none.
TLargeBlock AllocateLargeBlock(std::size_t bytes);

// The same for space filled, given back and filled again (a table's rows,
// the list of its rows): from 256 kB on it is mapped, cut from the blocks
// given back lately (WarmBlocks) when one is big enough, and it goes back
// there when it goes, as the pages Trim gives back do. Its space holds what
// it held before.
TLargeBlock AllocateWarmLargeBlock(std::size_t bytes);

// AllocateWarmLargeBlock, its pages made before it is returned: filling it
// later takes no page fault.
TLargeBlock AllocatePrefaultedLargeBlock(std::size_t bytes);

// Gives back the pages of a mapped block that lie wholly past its first
// `bytes` (a block that is filled no further). Returns the bytes the block
// still holds from its start, at least `bytes`; a block from the heap stays
// as it is and holds `bytes` as far as the caller knows.
std::size_t TrimLargeBlock(TLargeBlock& block, std::size_t bytes);

// Bytes of pages mapped for large blocks in use in the whole process: memory
// the heap's own counts do not see. Warm blocks kept for reuse are not in it.
std::size_t LargeBlockBytesMapped();

// Blocks of this size and above are mapped on their own (warm space from
// 256 kB on) and may take huge pages.
constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// Gives back a block of AllocateWarmLargeBlock that was never trimmed, by
// the bytes it was asked for.
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;

// The allocator of a container that grows to megabytes (a list of a pointer
// a row of a big table): its storage comes in large blocks, so that growing
// it costs a page fault per 2 MB, not per 4 kB, and it is warm space
// (AllocateWarmLargeBlock): the lists of a table opened again reuse the
// pages of the last one's.
template <typename T>
class TLargeBlockAllocator {
 public:
  using value_type = T;
  TLargeBlockAllocator() = default;
  template <typename U>
  explicit(false) TLargeBlockAllocator(const TLargeBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) { return reinterpret_cast<T*>(AllocateWarmLargeBlock(count * sizeof(T)).release()); }
  void deallocate(T* block, std::size_t count) noexcept { FreeLargeBlock(block, count * sizeof(T)); }
  template <typename U>
  bool operator==(const TLargeBlockAllocator<U>&) const noexcept {
    return true;
  }
};

// The room to reserve for `count` values of a list filled at once whose
// slack goes soon after (the row list of a load while it grows): `count`
// itself while the list is small, and from 256 kB on as many as whole huge
// pages hold, so that filling it costs a page fault per 2 MB rather than one
// per 4 kB.
template <typename T>
constexpr std::size_t HugePageCapacity(std::size_t count) {
  constexpr std::size_t kSmallListBytes = std::size_t{256} << 10;
  static_assert(kHugePageSize % sizeof(T) == 0, "whole huge pages hold whole values");
  if (count * sizeof(T) < kSmallListBytes) return count;
  return (count * sizeof(T) + kHugePageSize - 1) / kHugePageSize * (kHugePageSize / sizeof(T));
}

// Asks the kernel to back the huge pages that lie wholly inside the space
// (a buffer of the standard library filled at once) with huge pages. Only a
// hint: space too small for one is left as it is.
void AdviseHugePages(void* space, std::size_t bytes);

}  // namespace zo
