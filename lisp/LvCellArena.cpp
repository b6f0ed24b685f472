#include "lisp/LvCellArena.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZO_CELLS_ON_GLOBAL_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZO_CELLS_ON_GLOBAL_HEAP 1
#endif
#endif

namespace zo {

TLvCellArena::TLvCellArena(std::size_t blockSize) : blockSize_(std::max(blockSize, sizeof(FreeBlock))) {}

TLvCellArena::~TLvCellArena() = default;

TLvScratchArena::TLvScratchArena(std::size_t blockSize) : blockSize_(blockSize) {}

TLvScratchArena::~TLvScratchArena() = default;

#ifdef ZO_CELLS_ON_GLOBAL_HEAP

void* TLvCellArena::Allocate() { return ::operator new(blockSize_); }

void TLvCellArena::Free(void* block) { ::operator delete(block); }

void* TLvScratchArena::Allocate() { return ::operator new(blockSize_); }

void TLvScratchArena::Free(void* block) { ::operator delete(block); }

#else

namespace {

constexpr std::size_t kBlocksPerChunk = 1024;

std::unique_ptr<std::byte[]> NewChunk(std::size_t blockSize) {
  return std::make_unique_for_overwrite<std::byte[]>(blockSize * kBlocksPerChunk);
}

}  // namespace

void* TLvCellArena::Allocate() {
  if (freeList_ != nullptr) {
    FreeBlock* block = freeList_;
    freeList_ = block->next;
    return block;
  }
  if (unused_ == unusedEnd_) {
    chunks_.push_back(NewChunk(blockSize_));
    unused_ = chunks_.back().get();
    unusedEnd_ = unused_ + blockSize_ * kBlocksPerChunk;
  }
  void* block = unused_;
  unused_ += blockSize_;
  return block;
}

void TLvCellArena::Free(void* block) { freeList_ = new (block) FreeBlock{freeList_}; }

void* TLvScratchArena::Allocate() {
  if (used_ == kBlocksPerChunk) {
    ++chunk_;
    used_ = 0;
  }
  if (chunk_ == chunks_.size()) chunks_.push_back(NewChunk(blockSize_));
  ++liveBlocks_;
  return chunks_[chunk_].get() + blockSize_ * used_++;
}

void TLvScratchArena::Free(void*) {
  if (--liveBlocks_ == 0) {
    chunk_ = 0;
    used_ = 0;
  }
}

#endif

}  // namespace zo
