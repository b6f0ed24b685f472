#pragma once
// Storage for the rows of a memory table: space handed out from blocks that
// grow with the rows (from a few kilobytes for a table of a handful of rows to
// 2 MB blocks, which the kernel may back with huge pages, for big ones), so
// that filling a table costs few allocations; once filled, the unused tail of
// the last block goes back. The space of a row given back is handed out again
// for the next row of the same size, unless a pin holds the rows as they are
// for a reader on another thread. While rows fill a 2 MB block, the next one
// is mapped and its pages made on another thread: the kernel's zeroing of
// fresh pages, a good part of filling a big table, is off the filling thread.
// A block made ahead and not used goes back at Trim and Release. The 2 MB
// blocks are warm space (AllocateWarmLargeBlock): a table filled soon after
// another went takes the pages that one gave back.

#include <atomic>
#include <cstddef>
#include <future>
#include <map>
#include <memory>
#include <vector>

#include "platform/LargeBlock.h"

namespace zo {

class TRowArena {
  // Shared with the pins; the arena alone trims it.
  using TBlock = std::shared_ptr<TLargeBlock>;

 public:
  // Keeps every row placed so far readable, on any thread, while it lives:
  // the blocks stay allocated, even past Release or the arena's end, and no
  // space given back is handed out again. Rows placed later are not covered.
  class TPin {
   public:
    TPin(TPin&& other) noexcept = default;
    TPin& operator=(TPin&&) = delete;
    ~TPin();

   private:
    friend class TRowArena;
    TPin(std::vector<TBlock> blocks, std::shared_ptr<std::atomic<int>> pins);
    std::vector<TBlock> blocks_;
    std::shared_ptr<std::atomic<int>> pins_;
  };

  TRowArena() = default;
  TRowArena(const TRowArena&) = delete;
  TRowArena& operator=(const TRowArena&) = delete;

  // Uninitialised space of the given size, aligned to 8 bytes (a row).
  void* Allocate(std::size_t bytes);
  // Takes back space of a row whose objects were destroyed; bytes as allocated.
  void Deallocate(void* space, std::size_t bytes);
  // Gives every block back; objects placed in them must be destroyed first.
  void Release();
  // Gives back the whole pages past the space handed out from the last block,
  // when that block is mapped on its own (a filled table of 2 MB and more):
  // the next row that does not fit starts a new block.
  void Trim();
  // Bytes of all blocks held.
  std::size_t Reserved() const { return reserved_; }
  TPin Pin() const;

 private:
  TLargeBlock NewBlock(std::size_t size);
  void MakeNextBlock();
  // Waits for the block being made ahead, and gives it back.
  void DropNextBlock();

  std::vector<TBlock> blocks_;
  std::shared_ptr<std::atomic<int>> pins_ = std::make_shared<std::atomic<int>>(0);
  std::map<std::size_t, std::vector<void*>> free_;  // space given back, by size
  std::size_t used_ = 0;      // bytes used of the last block
  std::size_t capacity_ = 0;  // size of the last block
  std::size_t reserved_ = 0;
  std::future<TLargeBlock> next_;  // the 2 MB block made ahead
};

}  // namespace zo
