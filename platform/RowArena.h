#pragma once
// Storage for the rows of a memory table: space handed out from 2 MB blocks
// that the kernel may back with huge pages, so that filling a table with
// many rows costs few allocations and few page faults. Space is given back
// only all at once, when the table drops all its rows.

#include <cstddef>
#include <memory>
#include <vector>

namespace zo {

class TRowArena {
 public:
  TRowArena() = default;
  TRowArena(const TRowArena&) = delete;
  TRowArena& operator=(const TRowArena&) = delete;

  // Uninitialised space of the given size, aligned for any object type.
  void* Allocate(std::size_t bytes);
  // Gives every block back; objects placed in them must be destroyed first.
  void Release();

 private:
  struct TFree {
    void operator()(void* block) const;
  };
  std::vector<std::unique_ptr<void, TFree>> blocks_;
  std::size_t used_ = 0;      // bytes used of the last block
  std::size_t capacity_ = 0;  // size of the last block
};

}  // namespace zo
