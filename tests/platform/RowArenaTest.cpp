#include "platform/RowArena.h"

#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

namespace zo {
namespace {

// The heap's blocks, 4 kB doubling to 64 kB, hold the first 124 kB of rows.
constexpr std::size_t kHeapBlocksBytes = std::size_t{124} << 10;

TEST(RowArena, HoldsSpaceInProportionToTheRows) {
  // (rows, bytes of a row): a table of one row holds a few kilobytes, a
  // small one at most twice its rows, one past the heap's blocks at most
  // twice its rows plus one 2 MB block.
  const struct {
    std::size_t rows, bytes;
  } cases[] = {{1, 56}, {1, 400}, {200, 216}, {1000, 200}, {50000, 136}};
  for (const auto& c : cases) {
    TRowArena arena;
    for (std::size_t i = 0; i < c.rows; ++i) {
      void* space = arena.Allocate(c.bytes);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(space) % alignof(std::uint64_t), 0u);
    }
    const std::size_t needed = c.rows * c.bytes;
    EXPECT_GE(arena.Reserved(), needed) << c.rows;
    EXPECT_LE(arena.Reserved(),
              std::max<std::size_t>(4096, 2 * needed + (std::size_t{2} << 20) * (needed > kHeapBlocksBytes)))
        << c.rows;
  }
}

// Rows lie one after the other, each rounded up to 8 bytes only: (bytes of a
// row, its distance to the next).
TEST(RowArena, PacksRowsToEightBytes) {
  const struct {
    std::size_t bytes, step;
  } cases[] = {{1, 8}, {8, 8}, {9, 16}, {102, 104}, {104, 104}, {126, 128}, {1000, 1000}};
  for (const auto& c : cases) {
    TRowArena arena;
    auto* const first = static_cast<char*>(arena.Allocate(c.bytes));
    auto* const second = static_cast<char*>(arena.Allocate(c.bytes));
    EXPECT_EQ(static_cast<std::size_t>(second - first), c.step) << c.bytes;
  }
}

// A filled table's last 2 MB block keeps only the pages its rows use; rows
// placed afterwards go to a new block and the trimmed ones stay readable.
// Rows of a page each fill every block exactly: the heap's blocks hold the
// first 31, each 2 MB block 512 more.
TEST(RowArena, TrimKeepsOnlyThePagesInUse) {
  constexpr std::size_t kRowBytes = 4096;
  static_assert(kHeapBlocksBytes == 31 * kRowBytes);
  const struct {
    std::size_t rows, trimmedBytes;
  } cases[] = {
      {20, 31 * kRowBytes},                   // the heap's blocks stay whole
      {100, 100 * kRowBytes},                 // a 2 MB block keeps the pages of its 69 rows
      {31 + 512, (31 + 512) * kRowBytes},     // a full last block
      {31 + 512 + 100, (31 + 512 + 100) * kRowBytes},
      {31 + 3 * 512 + 1, (31 + 3 * 512 + 1) * kRowBytes},
  };
  for (const auto& c : cases) {
    TRowArena arena;
    std::vector<unsigned char*> rows;
    for (std::size_t i = 0; i < c.rows; ++i) {
      rows.push_back(static_cast<unsigned char*>(arena.Allocate(kRowBytes)));
      rows.back()[kRowBytes - 1] = static_cast<unsigned char>(i);
    }
    arena.Trim();
    EXPECT_EQ(arena.Reserved(), c.trimmedBytes) << c.rows;
    for (int i = 0; i < 600; ++i) rows.push_back(static_cast<unsigned char*>(arena.Allocate(kRowBytes)));
    for (std::size_t i = 0; i < c.rows; ++i) ASSERT_EQ(rows[i][kRowBytes - 1], static_cast<unsigned char>(i));
  }
}

// Rows filling 2 MB blocks have the next block made ahead on another thread;
// a filled table keeps none of it, and none stays in use once it is gone.
// Rows of a page each: the heap's blocks hold the first 31, each 2 MB block
// 512 more; the last block here is more than half full.
TEST(RowArena, KeepsNoBlockMadeAheadOnceFilled) {
  constexpr std::size_t kRowBytes = 4096;
  constexpr std::size_t kMappedRows = 2 * 512 + 300;
  constexpr std::size_t kLargeBlock = std::size_t{2} << 20;
  const std::size_t before = LargeBlockBytesMapped();
  {
    TRowArena arena;
    for (std::size_t i = 0; i < 31 + kMappedRows; ++i)
      static_cast<unsigned char*>(arena.Allocate(kRowBytes))[kRowBytes - 1] = 1;
    // The three blocks filled and the next one, being made: wait until it is mapped.
    const std::size_t ahead = 4 * kLargeBlock;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (LargeBlockBytesMapped() - before < ahead && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(LargeBlockBytesMapped() - before, ahead);
    arena.Trim();
    EXPECT_EQ(LargeBlockBytesMapped() - before, kMappedRows * kRowBytes);
  }
  EXPECT_EQ(LargeBlockBytesMapped(), before);
}

TEST(RowArena, HandsOutTheSpaceOfRowsGivenBackAgain) {
  TRowArena arena;
  std::vector<void*> rows;
  for (int i = 0; i < 1000; ++i) rows.push_back(arena.Allocate(136));
  const std::size_t reserved = arena.Reserved();
  const std::set<void*> given(rows.begin(), rows.end());
  for (int round = 0; round < 50; ++round) {
    for (void* row : rows) arena.Deallocate(row, 136);
    for (void*& row : rows) {
      row = arena.Allocate(136);
      ASSERT_TRUE(given.contains(row));
    }
  }
  EXPECT_EQ(arena.Reserved(), reserved);
  arena.Release();
  EXPECT_EQ(arena.Reserved(), 0u);
}

// A row given back while pinned is not handed out again, so a reader of the
// pin never sees another row's bytes; once the pin goes, it is.
TEST(RowArena, KeepsTheSpaceOfPinnedRowsUntilThePinGoes) {
  TRowArena arena;
  void* row = arena.Allocate(136);
  {
    const TRowArena::TPin pin = arena.Pin();
    arena.Deallocate(row, 136);
    EXPECT_NE(arena.Allocate(136), row);
  }
  arena.Deallocate(row, 136);
  EXPECT_EQ(arena.Allocate(136), row);
}

// Under AddressSanitizer a row's own bytes are readable and the bytes past it,
// the unused rest of its block and a row given back are not, so that a write
// past a row is caught; a pinned row given back stays readable for its reader.
TEST(RowArena, PoisonsTheSpaceNoRowHolds) {
#if __has_feature(address_sanitizer) || defined(__SANITIZE_ADDRESS__)
  const auto readable = [](const void* space, std::size_t bytes) {
    return __asan_region_is_poisoned(const_cast<void*>(space), bytes) == nullptr;
  };
  const auto poisoned = [](const void* space) { return __asan_address_is_poisoned(space) != 0; };
  // Bytes of a row (heap blocks, then a 2 MB block), each row followed by one
  // that is given back and one that is handed out again in its place.
  for (const std::size_t bytes : {std::size_t{1}, std::size_t{8}, std::size_t{44}, std::size_t{4095},
                                  std::size_t{70000}, std::size_t{3} << 20}) {
    TRowArena arena;
    auto* const row = static_cast<char*>(arena.Allocate(bytes));
    EXPECT_TRUE(readable(row, bytes)) << bytes;
    EXPECT_TRUE(poisoned(row + bytes)) << bytes;
    auto* const next = static_cast<char*>(arena.Allocate(bytes));
    EXPECT_TRUE(readable(next, bytes)) << bytes;
    arena.Deallocate(next, bytes);
    EXPECT_TRUE(poisoned(next)) << bytes;
    EXPECT_TRUE(readable(row, bytes)) << bytes;
    EXPECT_EQ(arena.Allocate(bytes), next) << bytes;
    EXPECT_TRUE(readable(next, bytes)) << bytes;
    {
      const TRowArena::TPin pin = arena.Pin();
      arena.Deallocate(row, bytes);
      EXPECT_TRUE(readable(row, bytes)) << bytes;
    }
  }
  // A trimmed block gives its pages back readable to whoever takes them next.
  TRowArena arena;
  std::vector<char*> rows;
  while (arena.Reserved() < (std::size_t{3} << 20)) rows.push_back(static_cast<char*>(arena.Allocate(4096)));
  arena.Trim();
  const TLargeBlock taken = AllocateWarmLargeBlock(std::size_t{1} << 20);
  EXPECT_TRUE(readable(taken.get(), std::size_t{1} << 20));
  for (char* row : rows) ASSERT_TRUE(readable(row, 4096));
#else
  GTEST_SKIP() << "Rows are poisoned under AddressSanitizer only";
#endif
}

}  // namespace
}  // namespace zo
