#pragma once
// Storage for the cells of one memory manager, since rules create and drop
// cells by the hundred thousand. TLvCellArena recycles single blocks through
// a free list (cells of the heap levels and fixed pools). TLvScratchArena
// hands blocks out in order and takes them all back at once when the last
// one is freed (cells of the temporary pool, which is emptied as a whole).
// Sanitizer builds use the global heap so that every misuse of a released
// cell is caught.

#include <cstddef>
#include <memory>
#include <vector>

namespace zo {

class TLvCellArena {
 public:
  explicit TLvCellArena(std::size_t blockSize);
  TLvCellArena(const TLvCellArena&) = delete;
  TLvCellArena& operator=(const TLvCellArena&) = delete;
  ~TLvCellArena();

  void* Allocate();
  void Free(void* block);

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  std::size_t blockSize_;
  FreeBlock* freeList_ = nullptr;
  // Blocks of the newest chunk not yet handed out.
  std::byte* unused_ = nullptr;
  std::byte* unusedEnd_ = nullptr;
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

class TLvScratchArena {
 public:
  explicit TLvScratchArena(std::size_t blockSize);
  TLvScratchArena(const TLvScratchArena&) = delete;
  TLvScratchArena& operator=(const TLvScratchArena&) = delete;
  ~TLvScratchArena();

  void* Allocate();
  void Free(void* block);

 private:
  std::size_t blockSize_;
  std::size_t liveBlocks_ = 0;
  std::size_t chunk_ = 0;  // the chunk blocks are handed out from
  std::size_t used_ = 0;   // blocks handed out from it
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

}  // namespace zo
