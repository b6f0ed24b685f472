#include "lisp/LvCellArena.h"

#include <algorithm>

namespace zo {
namespace {

constexpr std::size_t kBlocksPerChunk = 1024;

std::unique_ptr<std::byte[]> NewChunk(std::size_t blockSize) {
  return std::make_unique_for_overwrite<std::byte[]>(blockSize * kBlocksPerChunk);
}

}  // namespace

TLvCellArena::TLvCellArena(std::size_t blockSize) : blockSize_(std::max(blockSize, sizeof(FreeBlock))) {}

TLvCellArena::~TLvCellArena() = default;

void* TLvCellArena::Allocate() {
#ifdef ZO_CELLS_ON_GLOBAL_HEAP
  return ::operator new(blockSize_);
#else
  if (void* block = TryAllocate()) return block;
  AddChunk();
  return TryAllocate();
#endif
}

void TLvCellArena::AddChunk() {
  chunks_.push_back(NewChunk(blockSize_));
  unused_ = chunks_.back().get();
  unusedEnd_ = unused_ + blockSize_ * kBlocksPerChunk;
}

TLvScratchArena::TLvScratchArena(std::size_t blockSize) : blockSize_(blockSize) {}

TLvScratchArena::~TLvScratchArena() = default;

void* TLvScratchArena::Allocate() {
#ifdef ZO_CELLS_ON_GLOBAL_HEAP
  return ::operator new(blockSize_);
#else
  if (void* block = TryAllocate()) return block;
  NextChunk();
  return TryAllocate();
#endif
}

void TLvScratchArena::NextChunk() {
  // The first chunk is entered by Rewind or here on first use; later ones follow in order.
  if (next_ != nullptr) ++chunk_;
  if (chunk_ == chunks_.size()) chunks_.push_back(NewChunk(blockSize_));
  next_ = chunks_[chunk_].get();
  chunkEnd_ = next_ + blockSize_ * kBlocksPerChunk;
}

void TLvScratchArena::Rewind() {
  // Straight into the first chunk: the temporaries of every loop pass and
  // call that leaves none behind start here again.
  chunk_ = 0;
  next_ = chunks_.empty() ? nullptr : chunks_.front().get();
  chunkEnd_ = chunks_.empty() ? nullptr : next_ + blockSize_ * kBlocksPerChunk;
}

}  // namespace zo
