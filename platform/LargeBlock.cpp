#include "platform/LargeBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>

#include "platform/WarmBlockPool.h"

namespace zo {
namespace {

std::atomic<std::size_t> bytesMapped{0};

std::size_t PageSize() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

void Unmap(char* begin, std::size_t bytes) {
  if (bytes > 0) munmap(begin, bytes);
}

// Maps `bytes` (whole pages) starting on a huge page: maps a huge page more
// than asked and gives back the slack on both sides, so that none stays mapped.
char* MapOnHugePage(std::size_t bytes) {
  const std::size_t slack = kHugePageSize;
  void* mapped = mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  char* const start = static_cast<char*>(mapped);
  char* const block = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(start), kHugePageSize));
  Unmap(start, static_cast<std::size_t>(block - start));
  Unmap(block + bytes, static_cast<std::size_t>(start + bytes + slack - (block + bytes)));
  return block;
}

// Warm space of this size and above is cut from a warm block: the list of
// the rows of a table of some 30,000 rows and more.
constexpr std::size_t kWarmCutBytes = std::size_t{256} << 10;

// Pages of warm space no longer in use: kept for the next warm space when
// there are enough of them to cut one from.
void GiveBackWarm(char* begin, std::size_t bytes) {
  if (bytes >= kWarmCutBytes && WarmBlocks().Keep(begin, bytes)) return;
  Unmap(begin, bytes);
}

TLargeBlock Allocate(std::size_t bytes, bool warm) {
  const std::size_t size = RoundUp(std::max<std::size_t>(bytes, 1), PageSize());
  if (warm && bytes >= kWarmCutBytes) {
    if (const std::optional<TWarmBlockPool::TBlock> kept = WarmBlocks().Take(size)) {
      GiveBackWarm(kept->block + size, kept->bytes - size);
      bytesMapped.fetch_add(size, std::memory_order_relaxed);
      return TLargeBlock(kept->block, TFreeBlock(size, true));
    }
  }
  // Warm space is mapped from the size it is cut at, so that its size alone
  // tells where it goes back to.
  if (bytes < (warm ? kWarmCutBytes : kHugePageSize)) {
    void* block = std::malloc(std::max<std::size_t>(bytes, 1));
    if (!block) throw std::bad_alloc();
    return TLargeBlock(static_cast<char*>(block));
  }
  char* const block = MapOnHugePage(size);
  // Only a hint: without huge pages the block works the same.
  madvise(block, size, MADV_HUGEPAGE);
  bytesMapped.fetch_add(size, std::memory_order_relaxed);
  return TLargeBlock(block, TFreeBlock(size, warm));
}

}  // namespace

void TFreeBlock::operator()(void* block) const {
  if (mappedBytes_ == 0) {
    std::free(block);
    return;
  }
  bytesMapped.fetch_sub(mappedBytes_, std::memory_order_relaxed);
  if (warm_)
    GiveBackWarm(static_cast<char*>(block), mappedBytes_);
  else
    munmap(block, mappedBytes_);
}

TLargeBlock AllocateLargeBlock(std::size_t bytes) { return Allocate(bytes, false); }

TLargeBlock AllocateWarmLargeBlock(std::size_t bytes) { return Allocate(bytes, true); }

TLargeBlock AllocatePrefaultedLargeBlock(std::size_t bytes) {
  TLargeBlock block = AllocateWarmLargeBlock(bytes);
  // Kernels before 5.14 do not know the advice: a write to each page makes them.
  if (madvise(block.get(), bytes, MADV_POPULATE_WRITE) != 0)
    for (std::size_t page = 0; page < bytes; page += PageSize()) block.get()[page] = 0;
  return block;
}

std::size_t TrimLargeBlock(TLargeBlock& block, std::size_t bytes) {
  TFreeBlock& owner = block.get_deleter();
  if (owner.mappedBytes_ == 0) return bytes;
  // A mapped block keeps at least a page: its start stays its own.
  const std::size_t kept = std::max(RoundUp(bytes, PageSize()), PageSize());
  if (kept >= owner.mappedBytes_) return owner.mappedBytes_;
  if (owner.warm_)
    GiveBackWarm(block.get() + kept, owner.mappedBytes_ - kept);
  else
    Unmap(block.get() + kept, owner.mappedBytes_ - kept);
  bytesMapped.fetch_sub(owner.mappedBytes_ - kept, std::memory_order_relaxed);
  owner.mappedBytes_ = kept;
  return kept;
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept {
  TFreeBlock(bytes < kWarmCutBytes ? 0 : RoundUp(bytes, PageSize()), true)(block);
}

std::size_t LargeBlockBytesMapped() { return bytesMapped.load(std::memory_order_relaxed); }

void AdviseHugePages(void* space, std::size_t bytes) {
  const auto begin = reinterpret_cast<std::uintptr_t>(space);
  const std::uintptr_t first = (begin + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
  const std::uintptr_t end = (begin + bytes) / kHugePageSize * kHugePageSize;
  if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace zo
