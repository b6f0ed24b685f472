#include "platform/WarmBlockPool.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "platform/LargeBlock.h"

namespace zo {
namespace {

using namespace std::chrono_literals;

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

// Address space of the process, from the first figure in /proc/self/statm,
// read without an allocation that could map pages of its own.
std::size_t MappedBytes() {
  char text[128] = {};
  const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  EXPECT_GE(file, 0);
  EXPECT_GT(read(file, text, sizeof text - 1), 0);
  close(file);
  return std::strtoull(text, nullptr, 10) * kPage;
}

char* MapPages(std::size_t pages) {
  void* block = mmap(nullptr, pages * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  EXPECT_NE(block, MAP_FAILED);
  return static_cast<char*>(block);
}

// Blocks kept, in pages, each with the number it is known by; then asks, in
// pages, and the number of the block each one gets (0: none). A block goes
// to the smallest ask it holds, of equal ones to the one kept last.
TEST(WarmBlockPool, TakesTheSmallestBlockBigEnoughKeptLast) {
  const struct {
    std::vector<std::size_t> kept;
    std::vector<std::pair<std::size_t, int>> asks;
  } cases[] = {
      {{2, 4, 2}, {{2, 3}, {3, 2}, {1, 1}, {1, 0}}},
      {{4}, {{5, 0}, {4, 1}, {4, 0}}},
      {{8, 1, 3}, {{2, 3}, {2, 1}, {1, 2}}},
      {{}, {{1, 0}}},
  };
  for (const auto& c : cases) {
    TWarmBlockPool pool(10s, 64 * kPage);
    std::vector<char*> blocks;
    for (const std::size_t pages : c.kept) {
      blocks.push_back(MapPages(pages));
      ASSERT_TRUE(pool.Keep(blocks.back(), pages * kPage));
    }
    for (const auto& [pages, expected] : c.asks) {
      const std::optional<TWarmBlockPool::TBlock> taken = pool.Take(pages * kPage);
      if (expected == 0) {
        EXPECT_FALSE(taken) << pages;
        continue;
      }
      ASSERT_TRUE(taken) << pages;
      EXPECT_EQ(taken->block, blocks[expected - 1]) << pages;
      EXPECT_EQ(taken->bytes, c.kept[expected - 1] * kPage);
      munmap(taken->block, taken->bytes);
    }
  }
}

// The pool holds no more than its capacity; a block it refuses stays the caller's.
TEST(WarmBlockPool, RefusesABlockPastItsCapacity) {
  TWarmBlockPool pool(10s, 8 * kPage);
  char* const first = MapPages(6);
  char* const second = MapPages(3);
  ASSERT_TRUE(pool.Keep(first, 6 * kPage));
  EXPECT_FALSE(pool.Keep(second, 3 * kPage));
  EXPECT_EQ(pool.BytesKept(), 6 * kPage);
  second[0] = 1;  // still mapped
  munmap(second, 3 * kPage);
  ASSERT_TRUE(pool.Take(6 * kPage));
  EXPECT_EQ(pool.BytesKept(), 0u);
  munmap(first, 6 * kPage);
}

// True when no page of the space is mapped.
bool Unmapped(const char* block, std::size_t bytes) {
  unsigned char resident = 0;
  for (std::size_t page = 0; page < bytes; page += kPage)
    if (mincore(const_cast<char*>(block) + page, kPage, &resident) == 0 || errno != ENOMEM) return false;
  return true;
}

// A block kept past the hold is unmapped, untaken; so is all a pool keeps
// when it goes.
TEST(WarmBlockPool, UnmapsABlockKeptPastTheHold) {
  char* const big = MapPages(100);
  char* const small = MapPages(10);
  char* const last = MapPages(7);
  {
    TWarmBlockPool pool(50ms, 1024 * kPage);
    ASSERT_TRUE(pool.Keep(big, 100 * kPage));
    ASSERT_TRUE(pool.Keep(small, 10 * kPage));
    EXPECT_FALSE(Unmapped(big, 100 * kPage));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (pool.BytesKept() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(pool.BytesKept(), 0u);
    EXPECT_FALSE(pool.Take(kPage));
    EXPECT_TRUE(Unmapped(big, 100 * kPage));
    EXPECT_TRUE(Unmapped(small, 10 * kPage));
    ASSERT_TRUE(pool.Keep(last, 7 * kPage));
  }
  EXPECT_TRUE(Unmapped(last, 7 * kPage));
}

// Warm space comes back from where the last warm space went: a table's
// block of rows, a list cut from it, the pages a trim gives back.
TEST(WarmBlockPool, WarmSpaceIsCutFromTheBlocksGivenBack) {
  WarmBlocks().ReleaseAll();
  char* address = nullptr;
  {
    TLargeBlock rows = AllocateWarmLargeBlock(kHugePageSize);
    address = rows.get();
    std::memset(rows.get(), 0x5a, kHugePageSize);
  }
  EXPECT_EQ(WarmBlocks().BytesKept(), kHugePageSize);
  const std::size_t mapped = LargeBlockBytesMapped();
  {
    // A list of 300 kB: the block's first pages, as they were left.
    const std::size_t listBytes = 300 * 1024;
    const std::size_t listPages = (listBytes + kPage - 1) / kPage * kPage;
    TLargeBlock list = AllocateWarmLargeBlock(listBytes);
    EXPECT_EQ(list.get(), address);
    EXPECT_EQ(list.get()[listBytes - 1], 0x5a);
    EXPECT_EQ(LargeBlockBytesMapped() - mapped, listPages);
    EXPECT_EQ(WarmBlocks().BytesKept(), kHugePageSize - listPages);
    // Smaller than a warm cut: from the heap.
    TLargeBlock small = AllocateWarmLargeBlock(100 * 1024);
    EXPECT_EQ(LargeBlockBytesMapped() - mapped, listPages);
  }
  WarmBlocks().ReleaseAll();
  {
    TLargeBlock rows = AllocateWarmLargeBlock(3 * kHugePageSize);
    EXPECT_EQ(TrimLargeBlock(rows, kHugePageSize), kHugePageSize);
    EXPECT_EQ(WarmBlocks().BytesKept(), 2 * kHugePageSize);
  }
  EXPECT_EQ(WarmBlocks().BytesKept(), 3 * kHugePageSize);
  WarmBlocks().ReleaseAll();
}

// Random warm blocks taken, trimmed and given back (seed 9505): no two blocks
// in use share a byte, each keeps what was written into it, the count of
// mapped bytes is the blocks' own, and once all are gone releasing the warm
// ones unmaps exactly what the pool kept. (The whole run is no measure: the
// sanitizer's allocator maps pages for the test's own bookkeeping.)
TEST(WarmBlockPool, RandomBlocksInUseNeverShareAByte) {
  WarmBlocks().ReleaseAll();
  const std::size_t countedBefore = LargeBlockBytesMapped();
  std::mt19937 random(9505);
  struct TInUse {
    TLargeBlock block;
    std::size_t bytes;
    char mark;
  };
  std::vector<TInUse> inUse;
  const auto stamp = [](char* block, std::size_t bytes, char mark) {
    block[0] = mark;
    block[bytes / 2] = mark;
    block[bytes - 1] = mark;
  };
  const auto holds = [](const TInUse& use) {
    return use.block.get()[0] == use.mark && use.block.get()[use.bytes / 2] == use.mark &&
           use.block.get()[use.bytes - 1] == use.mark;
  };
  const std::size_t sizes[] = {256 * 1024, 300 * 1024 + 5, kHugePageSize - 1, kHugePageSize, kHugePageSize + 1,
                               2 * kHugePageSize, 3 * kHugePageSize + 4096, 5 * kHugePageSize};
  for (int step = 0; step < 3000; ++step) {
    const int action = static_cast<int>(random() % 10);
    if (action < 5 || inUse.empty()) {
      const std::size_t bytes = sizes[random() % std::size(sizes)];
      TLargeBlock block = AllocateWarmLargeBlock(bytes);
      const char mark = static_cast<char>(1 + step % 120);
      stamp(block.get(), bytes, mark);
      inUse.push_back({std::move(block), bytes, mark});
    } else if (action < 8) {
      inUse.erase(inUse.begin() + static_cast<std::ptrdiff_t>(random() % inUse.size()));
    } else {
      TInUse& use = inUse[random() % inUse.size()];
      use.bytes = std::max<std::size_t>(1, use.bytes / (2 + random() % 3));
      TrimLargeBlock(use.block, use.bytes);
      stamp(use.block.get(), use.bytes, use.mark);
    }
    std::size_t counted = 0;
    std::map<const char*, std::size_t> spans;
    for (const TInUse& use : inUse) {
      ASSERT_TRUE(holds(use)) << step;
      counted += use.block.get_deleter().MappedBytes();
      spans[use.block.get()] = use.block.get_deleter().MappedBytes();
    }
    for (auto span = spans.begin(); span != spans.end() && std::next(span) != spans.end(); ++span)
      ASSERT_LE(span->first + span->second, std::next(span)->first) << step;
    ASSERT_EQ(LargeBlockBytesMapped() - countedBefore, counted) << step;
    if (inUse.size() > 12) inUse.erase(inUse.begin(), inUse.begin() + 6);
  }
  inUse.clear();
  EXPECT_EQ(LargeBlockBytesMapped(), countedBefore);
  // Read until no expiry ran between the two figures.
  std::size_t mappedBefore = 0;
  std::size_t kept = 0;
  do {
    mappedBefore = MappedBytes();
    kept = WarmBlocks().BytesKept();
  } while (MappedBytes() != mappedBefore);
  ASSERT_GT(kept, 0u);
  WarmBlocks().ReleaseAll();
  EXPECT_EQ(mappedBefore - MappedBytes(), kept);
}

}  // namespace
}  // namespace zo
