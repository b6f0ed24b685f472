#include "lisp/LvCellArena.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <vector>

namespace zo {
namespace {

constexpr std::size_t kBlockSize = 88;
// Enough blocks for the arena to go past its small chunks into large ones.
constexpr std::size_t kManyBlocks = 200000;

void Fill(void* block, std::size_t index) { std::memcpy(block, &index, sizeof index); }

std::size_t Read(const void* block) {
  std::size_t index = 0;
  std::memcpy(&index, block, sizeof index);
  return index;
}

// Trimming gives back only chunks whose blocks are all free, small or large:
// the blocks still in use keep their contents, and the arena hands out
// blocks again afterwards, none of them one still in use.
TEST(CellArenaTest, TrimKeepsEveryChunkWithABlockInUse) {
  TLvCellArena arena(kBlockSize);
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < kManyBlocks; ++i) {
    blocks.push_back(arena.Allocate());
    Fill(blocks.back(), i);
  }
  // Every 5000th block stays, so that some chunks keep one and others none.
  std::vector<std::pair<void*, std::size_t>> kept;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i % 5000 == 0) {
      kept.emplace_back(blocks[i], i);
    } else {
      arena.Free(blocks[i]);
    }
  }
  arena.Trim();
  for (const auto& [block, index] : kept) EXPECT_EQ(Read(block), index);

  std::set<void*> inUse;
  for (const auto& entry : kept) inUse.insert(entry.first);
  for (std::size_t i = 0; i < kManyBlocks; ++i) {
    void* block = arena.Allocate();
    ASSERT_TRUE(inUse.insert(block).second) << "block " << i << " handed out twice";
    Fill(block, i);
  }
  for (const auto& [block, index] : kept) EXPECT_EQ(Read(block), index);
  for (void* block : inUse) arena.Free(block);
}

// An arena trimmed with every block free starts anew and serves as before.
TEST(CellArenaTest, TrimAfterEveryBlockIsFreeStartsAnew) {
  TLvCellArena arena(kBlockSize);
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < kManyBlocks; ++i) blocks.push_back(arena.Allocate());
  for (void* block : blocks) arena.Free(block);
  arena.Trim();
  std::set<void*> fresh;
  for (std::size_t i = 0; i < kManyBlocks; ++i) {
    void* block = arena.Allocate();
    Fill(block, i);
    ASSERT_TRUE(fresh.insert(block).second);
  }
  for (void* block : fresh) arena.Free(block);
}

// The temporaries' arena goes past its small chunks into large ones too:
// every block is its own, and a rewind to a mark within a large chunk hands
// out again the blocks made after it, leaving those before it as they were.
TEST(CellArenaTest, ScratchArenaRewindsWithinItsLargeChunks) {
  TLvScratchArena arena(kBlockSize);
  std::vector<void*> blocks;
  std::set<void*> distinct;
  for (std::size_t i = 0; i < kManyBlocks; ++i) {
    blocks.push_back(arena.Allocate());
    ASSERT_TRUE(distinct.insert(blocks.back()).second) << "block " << i << " handed out twice";
    Fill(blocks.back(), i);
  }
  const TLvScratchArena::TMark mark = arena.Mark();
  std::vector<void*> later;
  for (std::size_t i = 0; i < kManyBlocks / 4; ++i) {
    later.push_back(arena.Allocate());
    ASSERT_TRUE(distinct.insert(later.back()).second) << "later block " << i << " handed out twice";
    Fill(later.back(), kManyBlocks + i);
  }
  for (void* block : later) arena.Free(block);
  arena.RewindTo(mark);
  for (std::size_t i = 0; i < later.size(); ++i) {
    void* block = arena.Allocate();
#ifndef ZO_CELLS_ON_GLOBAL_HEAP
    ASSERT_EQ(block, later[i]) << "block " << i << " after the mark";
#endif
    later[i] = block;
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) ASSERT_EQ(Read(blocks[i]), i);
  for (void* block : later) arena.Free(block);
  for (void* block : blocks) arena.Free(block);
}

}  // namespace
}  // namespace zo
