#pragma once
// Blocks of memory filled at once (the rows of a table, a cache file read
// whole): those of 2 MB and more are aligned so that the kernel may back them
// with huge pages, and filling them then costs a page fault per 2 MB rather
// than per 4 kB.

#include <cstddef>
#include <memory>

namespace zo {

struct TFreeBlock {
  void operator()(void* block) const;
};
using TLargeBlock = std::unique_ptr<char, TFreeBlock>;

// Uninitialised space of at least `bytes`, aligned for any object type;
// throws std::bad_alloc when there is none.
TLargeBlock AllocateLargeBlock(std::size_t bytes);

// Blocks of this size and above may take huge pages.
constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// Asks the kernel to back the huge pages that lie wholly inside the space
// (a buffer of the standard library filled at once) with huge pages. Only a
// hint: space too small for one is left as it is.
void AdviseHugePages(void* space, std::size_t bytes);

}  // namespace zo
