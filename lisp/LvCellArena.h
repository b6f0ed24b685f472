#pragma once
// Storage for the cells of one memory manager, since rules create and drop
// cells by the hundred thousand. TLvCellArena recycles single blocks through
// a free list (cells of the heap levels and fixed pools). TLvScratchArena
// hands blocks out in order and takes them all back at once when the last
// one is freed (cells of the temporary pool, which is emptied as a whole).
// Sanitizer builds use the global heap so that every misuse of a released
// cell is caught. Allocation is on the path of every evaluation step, so
// the common case is inline.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZO_CELLS_ON_GLOBAL_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZO_CELLS_ON_GLOBAL_HEAP 1
#endif
#endif

namespace zo {

// The storage of an arena's blocks. Chunks past the first few are large
// and asked to live in huge pages: a rule that keeps millions of cells
// touches that much fresh memory, and faulting it in 4 KiB pages costs
// several times the copying itself.
struct TLvArenaChunk {
  struct TDeleter {
    bool large;
    void operator()(std::byte* chunk) const;
  };
  std::unique_ptr<std::byte[], TDeleter> storage;
  std::size_t blocks;

  // The chunk that follows `count` chunks of an arena of blocks of that size.
  static TLvArenaChunk New(std::size_t blockSize, std::size_t count);
};

class TLvCellArena {
 public:
  explicit TLvCellArena(std::size_t blockSize);
  TLvCellArena(const TLvCellArena&) = delete;
  TLvCellArena& operator=(const TLvCellArena&) = delete;
  ~TLvCellArena();

  // A block; TryAllocate gives none instead of taking a new chunk.
  void* Allocate();
  void* TryAllocate() {
#ifdef ZO_CELLS_ON_GLOBAL_HEAP
    return nullptr;
#else
    if (freeList_ != nullptr) {
      FreeBlock* block = freeList_;
      freeList_ = block->next;
      ++liveBlocks_;
      return block;
    }
    if (unused_ == unusedEnd_) return nullptr;
    void* block = unused_;
    unused_ += blockSize_;
    ++liveBlocks_;
    return block;
#endif
  }

  void Free(void* block) {
    --liveBlocks_;
#ifdef ZO_CELLS_ON_GLOBAL_HEAP
    ::operator delete(block);
#else
    freeList_ = new (block) FreeBlock{freeList_};
#endif
  }
  // The blocks handed out and not freed.
  std::size_t LiveBlocks() const { return liveBlocks_; }

  // Gives the chunks whose blocks are all free back to the heap, after
  // memory has run out; a walk over every free block.
  void Trim();

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  void AddChunk();

  std::size_t blockSize_;
  std::size_t liveBlocks_ = 0;
#ifndef ZO_CELLS_ON_GLOBAL_HEAP
  FreeBlock* freeList_ = nullptr;
#endif
  // Blocks of the newest chunk not yet handed out.
  std::byte* unused_ = nullptr;
  std::byte* unusedEnd_ = nullptr;
  std::vector<TLvArenaChunk> chunks_;
};

class TLvScratchArena {
 public:
  // Where the next block comes from, and how many are handed out.
  struct TMark {
    std::size_t chunk;
    std::byte* next;
    std::byte* chunkEnd;
    std::size_t liveBlocks;
    std::size_t blocksBefore;
  };

  explicit TLvScratchArena(std::size_t blockSize);
  TLvScratchArena(const TLvScratchArena&) = delete;
  TLvScratchArena& operator=(const TLvScratchArena&) = delete;
  ~TLvScratchArena();

  TMark Mark() const { return {chunk_, next_, chunkEnd_, liveBlocks_, blocksBefore_}; }
  // Hands the blocks out again from the mark on, when as many are live as
  // then: every block handed out since has been freed, provided that no
  // block from before the mark was freed meanwhile.
  void RewindTo(const TMark& mark) {
    if (liveBlocks_ != mark.liveBlocks) return;
    // A mark from before the first block is the start of the first chunk.
    if (mark.next == nullptr) {
      Rewind();
      return;
    }
    chunk_ = mark.chunk;
    next_ = mark.next;
    chunkEnd_ = mark.chunkEnd;
    blocksBefore_ = mark.blocksBefore;
  }

  // A block; TryAllocate gives none instead of taking the next chunk.
  void* Allocate();
  // Gives every chunk back to the heap when no block is handed out.
  void Trim();
  void* TryAllocate() {
#ifdef ZO_CELLS_ON_GLOBAL_HEAP
    return nullptr;
#else
    if (next_ == chunkEnd_) return nullptr;
    ++liveBlocks_;
    void* block = next_;
    next_ += blockSize_;
    return block;
#endif
  }

  void Free([[maybe_unused]] void* block) {
#ifdef ZO_CELLS_ON_GLOBAL_HEAP
    --liveBlocks_;
    ::operator delete(block);
#else
    if (--liveBlocks_ == 0) Rewind();
#endif
  }
  // The blocks handed out and not freed.
  std::size_t LiveBlocks() const { return liveBlocks_; }
  // The blocks whose storage is taken: those handed out since the last
  // rewind, freed or not.
  std::size_t BlocksTaken() const {
#ifdef ZO_CELLS_ON_GLOBAL_HEAP
    return liveBlocks_;
#else
    if (next_ == nullptr) return 0;
    return blocksBefore_ + static_cast<std::size_t>(next_ - chunks_[chunk_].storage.get()) / blockSize_;
#endif
  }

 private:
  void NextChunk();
  void Rewind();

  std::size_t blockSize_;
  std::size_t liveBlocks_ = 0;
  std::size_t chunk_ = 0;  // the chunk blocks are handed out from
  std::size_t blocksBefore_ = 0;  // in the chunks before it
  std::byte* next_ = nullptr;
  std::byte* chunkEnd_ = nullptr;
  std::vector<TLvArenaChunk> chunks_;
};

}  // namespace zo
