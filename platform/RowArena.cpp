#include "platform/RowArena.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <system_error>

namespace zo {
namespace {

constexpr std::size_t kFirstBlockSize = std::size_t{4} << 10;
constexpr std::size_t kLastHeapBlockSize = std::size_t{64} << 10;
constexpr std::size_t kLargeBlockSize = kHugePageSize;
// A row's record id needs no more; its values are copied in and out.
constexpr std::size_t kAlignment = 8;

std::size_t Aligned(std::size_t bytes) { return (bytes + kAlignment - 1) / kAlignment * kAlignment; }

// Under AddressSanitizer the space of a block that holds no row is poisoned,
// so that a read or write past a row, or of a row given back, is caught as
// one past a heap block is; the block goes back unpoisoned, to the heap or
// the warm blocks, for whoever takes its space next. Elsewhere the poisoning
// macros are empty.
std::shared_ptr<TLargeBlock> SharedRowBlock(TLargeBlock block, std::size_t size) {
#if __has_feature(address_sanitizer) || defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(block.get(), size);
  return {new TLargeBlock(std::move(block)), [size](TLargeBlock* owned) {
            const std::size_t mapped = owned->get_deleter().MappedBytes();
            ASAN_UNPOISON_MEMORY_REGION(owned->get(), mapped > 0 ? mapped : size);
            delete owned;
          }};
#else
  (void)size;
  return std::make_shared<TLargeBlock>(std::move(block));
#endif
}

}  // namespace

TRowArena::TPin::TPin(std::vector<TBlock> blocks, std::shared_ptr<std::atomic<int>> pins)
    : blocks_(std::move(blocks)), pins_(std::move(pins)) {
  pins_->fetch_add(1, std::memory_order_relaxed);
}

// Releases: the reads of the pinned rows end before their space is reused.
TRowArena::TPin::~TPin() {
  if (pins_) pins_->fetch_sub(1, std::memory_order_release);
}

TRowArena::TPin TRowArena::Pin() const { return TPin(blocks_, pins_); }

void* TRowArena::Allocate(std::size_t bytes) {
  const std::size_t rounded = Aligned(bytes);
  if (auto reusable = free_.find(rounded); reusable != free_.end() && !reusable->second.empty()) {
    void* space = reusable->second.back();
    reusable->second.pop_back();
    ASAN_UNPOISON_MEMORY_REGION(space, bytes);
    return space;
  }
  if (blocks_.empty() || used_ + rounded > capacity_) {
    // Each block doubles the last one up to 64 kB, so a small table holds
    // at most twice what its rows need. Past that the rows come in numbers:
    // 2 MB blocks, a page fault each rather than one a 4 kB page, the unused
    // tail of the last going back at Trim.
    std::size_t size = kLargeBlockSize;
    if (blocks_.empty())
      size = kFirstBlockSize;
    else if (capacity_ < kLastHeapBlockSize)
      size = capacity_ * 2;
    if (size >= kLargeBlockSize || rounded > size)
      size = std::max(kLargeBlockSize, (rounded + kLargeBlockSize - 1) / kLargeBlockSize * kLargeBlockSize);
    blocks_.push_back(SharedRowBlock(NewBlock(size), size));
    used_ = 0;
    capacity_ = size;
    reserved_ += size;
  }
  void* space = blocks_.back()->get() + used_;
  ASAN_UNPOISON_MEMORY_REGION(space, bytes);
  used_ += rounded;
  // Half a 2 MB block filled: rows are coming in numbers, the next block is
  // made meanwhile. A row now and then never fills half a block, and a table
  // holds no block made ahead for long.
  if (capacity_ == kLargeBlockSize && used_ >= capacity_ / 2 && !next_.valid()) MakeNextBlock();
  return space;
}

TLargeBlock TRowArena::NewBlock(std::size_t size) {
  if (size == kLargeBlockSize && next_.valid()) return next_.get();
  return AllocateWarmLargeBlock(size);
}

void TRowArena::MakeNextBlock() {
  try {
    next_ = std::async(std::launch::async, [] { return AllocatePrefaultedLargeBlock(kLargeBlockSize); });
  } catch (const std::system_error&) {
    // No thread to spare: the next block is made when it is needed.
  }
}

void TRowArena::DropNextBlock() {
  if (!next_.valid()) return;
  try {
    next_.get();
  } catch (const std::bad_alloc&) {
    // Nothing was made: nothing to give back.
  }
}

void TRowArena::Deallocate(void* space, std::size_t bytes) {
  // A pinned row may still be read: its space is left unused until Release.
  if (pins_->load(std::memory_order_acquire) > 0) return;
  ASAN_POISON_MEMORY_REGION(space, Aligned(bytes));
  free_[Aligned(bytes)].push_back(space);
}

void TRowArena::Trim() {
  DropNextBlock();
  // Pinned rows lie below used_: the pages given back hold none.
  if (capacity_ < kLargeBlockSize) return;
  // The pages given back go to others unpoisoned; those kept stay the arena's.
  char* const unused = blocks_.back()->get() + used_;
  ASAN_UNPOISON_MEMORY_REGION(unused, capacity_ - used_);
  const std::size_t kept = TrimLargeBlock(*blocks_.back(), used_);
  ASAN_POISON_MEMORY_REGION(unused, kept - used_);
  reserved_ -= capacity_ - kept;
  capacity_ = kept;
}

void TRowArena::Release() {
  DropNextBlock();
  free_.clear();
  blocks_.clear();
  used_ = capacity_ = reserved_ = 0;
}

}  // namespace zo
