/*
 * Checks that the work areas are allocated without a prompt, and that their block cache hands back
 * the same block for the same name until it is cleared.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/RecordingUserInterface.h"
#include "scene/ViewWorkAreas.h"

namespace zo::test {
namespace {

TEST(ViewWorkAreas, AllocatedWithoutAWordToTheUser) {
  RecordingUserInterface user;
  const TViewWorkAreas areas;
  EXPECT_TRUE(areas.Allocated());
  EXPECT_TRUE(user.prompts.empty());
  EXPECT_EQ(areas.CachedBlockCount(), 0);
}

TEST(ViewWorkAreas, ClearBlockCacheEmptiesTheListOrFreesIt) {
  TViewWorkAreas areas;
  std::byte* first = areas.CacheBlock("A");
  ASSERT_NE(first, nullptr);
  // The whole block is there (the sanitizer build checks every byte).
  std::memset(first, 0x5A, TViewWorkAreas::kBlockSize);
  EXPECT_EQ(areas.CacheBlock("A"), first);
  ASSERT_NE(areas.CacheBlock("B"), nullptr);
  EXPECT_EQ(areas.CachedBlockCount(), 2);

  areas.ClearBlockCache(false);
  EXPECT_EQ(areas.CachedBlockCount(), 0);
  ASSERT_NE(areas.CacheBlock("A"), nullptr);
  EXPECT_EQ(areas.CachedBlockCount(), 1);

  areas.ClearBlockCache(true);
  // -1 says the list itself is gone, unlike 0 for an empty one. From then on requests return null,
  // and a later clear does not bring the list back.
  EXPECT_EQ(areas.CachedBlockCount(), -1);
  EXPECT_EQ(areas.CacheBlock("A"), nullptr);
  areas.ClearBlockCache(false);  // nothing left to empty
  EXPECT_EQ(areas.CachedBlockCount(), -1);
}

}  // namespace
}  // namespace zo::test
