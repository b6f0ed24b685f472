#include "lisp/LvCellArena.h"

#include <algorithm>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace zo {
namespace {

constexpr std::size_t kBlocksPerChunk = 1024;
// An arena takes this many chunks of kBlocksPerChunk, enough for most
// rules, before it turns to large chunks in huge pages.
constexpr std::size_t kSmallChunks = 16;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// One huge page: the unused end of the newest chunk is address space nothing
// else may take, which counts when memory runs out.
constexpr std::size_t kLargeChunkBytes = kHugePage;

}  // namespace

TLvCellArena::TLvCellArena(std::size_t blockSize) : blockSize_(std::max(blockSize, sizeof(FreeBlock))) {}

TLvCellArena::~TLvCellArena() = default;

void* TLvCellArena::Allocate() {
#ifdef ZO_CELLS_ON_GLOBAL_HEAP
  void* block = ::operator new(blockSize_);
  ++liveBlocks_;
  return block;
#else
  if (void* block = TryAllocate()) return block;
  AddChunk();
  return TryAllocate();
#endif
}

void TLvArenaChunk::TDeleter::operator()(std::byte* chunk) const {
  if (large) {
    ::operator delete(chunk, std::align_val_t{kHugePage});
  } else {
    delete[] chunk;
  }
}

TLvArenaChunk TLvArenaChunk::New(std::size_t blockSize, std::size_t count) {
  if (count >= kSmallChunks) {
    // Only advice: without huge pages the chunk works as any other. When
    // memory runs short, a small chunk may still be had.
    if (void* storage = ::operator new(kLargeChunkBytes, std::align_val_t{kHugePage}, std::nothrow)) {
      madvise(storage, kLargeChunkBytes, MADV_HUGEPAGE);
      return {{static_cast<std::byte*>(storage), TDeleter{true}}, kLargeChunkBytes / blockSize};
    }
  }
  return {{std::make_unique_for_overwrite<std::byte[]>(blockSize * kBlocksPerChunk).release(), TDeleter{false}},
          kBlocksPerChunk};
}

void TLvCellArena::AddChunk() {
  chunks_.push_back(TLvArenaChunk::New(blockSize_, chunks_.size()));
  unused_ = chunks_.back().storage.get();
  unusedEnd_ = unused_ + blockSize_ * chunks_.back().blocks;
}

void TLvCellArena::Trim() {
#ifndef ZO_CELLS_ON_GLOBAL_HEAP
  // The chunks in address order and their free blocks; the blocks of the
  // newest chunk not yet handed out count as free.
  std::vector<std::pair<const std::byte*, std::size_t>> starts;
  starts.reserve(chunks_.size());
  for (const TLvArenaChunk& chunk : chunks_) starts.emplace_back(chunk.storage.get(), chunk.blocks);
  std::sort(starts.begin(), starts.end());
  std::vector<std::size_t> freeBlocks(starts.size(), 0);
  const auto chunkOf = [&starts](const void* block) {
    const auto after = std::upper_bound(starts.begin(), starts.end(), static_cast<const std::byte*>(block),
                                        [](const std::byte* b, const auto& start) { return b < start.first; });
    return static_cast<std::size_t>(after - starts.begin()) - 1;
  };
  for (const FreeBlock* block = freeList_; block != nullptr; block = block->next) ++freeBlocks[chunkOf(block)];
  const bool unusedLeft = unused_ != unusedEnd_;
  if (unusedLeft) freeBlocks[chunkOf(unused_)] += static_cast<std::size_t>(unusedEnd_ - unused_) / blockSize_;
  const auto allFree = [&](const void* block) {
    const std::size_t chunk = chunkOf(block);
    return freeBlocks[chunk] == starts[chunk].second;
  };
  for (FreeBlock** link = &freeList_; *link != nullptr;) {
    if (allFree(*link)) {
      *link = (*link)->next;
    } else {
      link = &(*link)->next;
    }
  }
  if (unusedLeft && allFree(unused_)) unused_ = unusedEnd_ = nullptr;
  std::erase_if(chunks_, [&](const TLvArenaChunk& chunk) { return allFree(chunk.storage.get()); });
#endif
}

TLvScratchArena::TLvScratchArena(std::size_t blockSize) : blockSize_(blockSize) {}

TLvScratchArena::~TLvScratchArena() = default;

void* TLvScratchArena::Allocate() {
#ifdef ZO_CELLS_ON_GLOBAL_HEAP
  void* block = ::operator new(blockSize_);
  ++liveBlocks_;
  return block;
#else
  if (void* block = TryAllocate()) return block;
  NextChunk();
  return TryAllocate();
#endif
}

void TLvScratchArena::NextChunk() {
  // The first chunk is entered by Rewind or here on first use; later ones
  // follow in order. Nothing changes until the chunk exists.
  const std::size_t chunk = next_ != nullptr ? chunk_ + 1 : chunk_;
  if (chunk == chunks_.size()) chunks_.push_back(TLvArenaChunk::New(blockSize_, chunks_.size()));
  if (chunk != chunk_) blocksBefore_ += chunks_[chunk_].blocks;
  chunk_ = chunk;
  next_ = chunks_[chunk_].storage.get();
  chunkEnd_ = next_ + blockSize_ * chunks_[chunk_].blocks;
}

void TLvScratchArena::Trim() {
  if (liveBlocks_ != 0) return;
  chunks_.clear();
  chunk_ = 0;
  blocksBefore_ = 0;
  next_ = chunkEnd_ = nullptr;
}

void TLvScratchArena::Rewind() {
  // Straight into the first chunk: the temporaries of every loop pass and
  // call that leaves none behind start here again.
  chunk_ = 0;
  blocksBefore_ = 0;
  next_ = chunks_.empty() ? nullptr : chunks_.front().storage.get();
  chunkEnd_ = chunks_.empty() ? nullptr : next_ + blockSize_ * chunks_.front().blocks;
}

}  // namespace zo
