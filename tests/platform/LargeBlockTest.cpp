#include "platform/LargeBlock.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/WarmBlockPool.h"

namespace zo {
namespace {

// Address space of the process, from the first figure in /proc/self/statm.
std::size_t MappedBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t WholePages(std::size_t bytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

// Blocks of every size are usable whole (a cache file's header of 20 bytes,
// a file of an odd length); those of 2 MB and more start on a huge page.
TEST(LargeBlock, GivesBlocksOfAnySizeAndStartsLargeOnesOnAHugePage) {
  for (const std::size_t bytes : {std::size_t{1}, std::size_t{20}, std::size_t{4095}, kHugePageSize - 1,
                                  kHugePageSize, kHugePageSize + 1, 5 * kHugePageSize + 7}) {
    const TLargeBlock block = AllocateLargeBlock(bytes);
    ASSERT_NE(block.get(), nullptr);
    std::memset(block.get(), 0x5a, bytes);
    const std::size_t alignment = bytes >= kHugePageSize ? kHugePageSize : alignof(std::max_align_t);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % alignment, 0u) << bytes;
  }
}

// The slack that lines a block up on a huge page is given back: the process
// maps the block's own pages and no more, and all of them go with the block.
TEST(LargeBlock, MapsALargeBlocksOwnPagesOnly) {
  MappedBytes();  // its stream's buffer is on the heap from now on
  for (const std::size_t bytes : {kHugePageSize, kHugePageSize + 1, 5 * kHugePageSize + 7}) {
    const std::size_t before = MappedBytes();
    const std::size_t countedBefore = LargeBlockBytesMapped();
    {
      const TLargeBlock block = AllocateLargeBlock(bytes);
      EXPECT_EQ(MappedBytes() - before, WholePages(bytes)) << bytes;
      EXPECT_EQ(LargeBlockBytesMapped() - countedBefore, WholePages(bytes)) << bytes;
    }
    EXPECT_EQ(MappedBytes(), before) << bytes;
    EXPECT_EQ(LargeBlockBytesMapped(), countedBefore) << bytes;
  }
}

// A trimmed block keeps its start (with its bytes) and gives back the pages
// past it; a block from the heap is left as it is.
TEST(LargeBlock, TrimGivesBackThePagesPastTheBytesKept) {
  const struct {
    std::size_t allocated, kept;
  } cases[] = {{3 * kHugePageSize, 1}, {3 * kHugePageSize, kHugePageSize + 5}, {kHugePageSize, kHugePageSize}};
  for (const auto& c : cases) {
    TLargeBlock block = AllocateLargeBlock(c.allocated);
    std::memset(block.get(), 0x5a, c.allocated);
    MappedBytes();
    const std::size_t before = MappedBytes();
    EXPECT_EQ(TrimLargeBlock(block, c.kept), WholePages(c.kept)) << c.kept;
    EXPECT_EQ(before - MappedBytes(), c.allocated - WholePages(c.kept)) << c.kept;
    EXPECT_EQ(block.get()[c.kept - 1], 0x5a);
    block.reset();
    EXPECT_EQ(before - MappedBytes(), c.allocated) << c.kept;
  }
  TLargeBlock small = AllocateLargeBlock(1000);
  EXPECT_EQ(TrimLargeBlock(small, 10), 10u);
}

// True when no page of the space is mapped.
bool Unmapped(const char* space, std::size_t bytes) {
  unsigned char resident = 0;
  for (std::size_t page = 0; page < bytes; page += WholePages(1))
    if (mincore(const_cast<char*>(space) + page, WholePages(1), &resident) == 0 || errno != ENOMEM) return false;
  return true;
}

// A list that grows through large blocks and shrinks back keeps its values,
// and gives every page it mapped back, whatever sizes it passed through: to
// the warm blocks, which unmap them when they let them go.
TEST(LargeBlock, AListInLargeBlocksGivesBackAllItMapped) {
  WarmBlocks().ReleaseAll();
  const std::size_t countedBefore = LargeBlockBytesMapped();
  std::vector<std::pair<const char*, std::size_t>> spans;
  {
    std::vector<std::uint64_t, TLargeBlockAllocator<std::uint64_t>> list;
    const auto note = [&] {
      const auto* data = reinterpret_cast<const char*>(list.data());
      if (spans.empty() || spans.back().first != data) spans.emplace_back(data, list.capacity() * sizeof(std::uint64_t));
    };
    // Mapped from the start: the heap, whose pages stay with the process, plays no part.
    list.reserve(kHugePageSize / sizeof(std::uint64_t));
    constexpr std::uint64_t kValues = 3 * kHugePageSize / sizeof(std::uint64_t) + 5;
    for (std::uint64_t i = 0; i < kValues; ++i) {
      list.push_back(i * 7);
      note();
    }
    list.resize(kValues - 1000);
    list.shrink_to_fit();
    note();
    EXPECT_EQ(LargeBlockBytesMapped() - countedBefore, WholePages(list.size() * sizeof(std::uint64_t)));
    for (std::uint64_t i = 0; i < list.size(); i += 4099) ASSERT_EQ(list[i], i * 7);
    EXPECT_EQ(list.back(), (list.size() - 1) * 7);
  }
  EXPECT_EQ(LargeBlockBytesMapped(), countedBefore);
  EXPECT_GT(WarmBlocks().BytesKept(), 0u);
  WarmBlocks().ReleaseAll();
  ASSERT_GE(spans.size(), 3u);
  for (const auto& [data, bytes] : spans) EXPECT_TRUE(Unmapped(data, bytes)) << bytes;
}

}  // namespace
}  // namespace zo
