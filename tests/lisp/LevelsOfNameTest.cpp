// The table of heap levels by name hash: every hash finds its own list,
// however many share the low bits the table is addressed by, across growth.

#include "lisp/LvLevelsOfName.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zo::test {
namespace {

TEST(LevelsOfNameTest, EachHashKeepsItsOwnLevelsAcrossGrowth) {
  TLvLevelsOfName table;
  EXPECT_EQ(table.Find(7), nullptr);
  // Multiples of 4096 share every low bit of a table of up to 4096 slots.
  constexpr std::uint32_t kCount = 1000;
  for (std::uint32_t i = 0; i < kCount; ++i) table.Get(i * 4096 + (i % 2)).push_back(i);
  for (std::uint32_t i = 0; i < kCount; ++i) {
    const TLvLevelsOfName::TLevels* levels = table.Find(i * 4096 + (i % 2));
    ASSERT_NE(levels, nullptr) << i;
    EXPECT_EQ(*levels, TLvLevelsOfName::TLevels{i}) << i;
  }
  EXPECT_EQ(table.Find(4096 + 0), nullptr) << "1 * 4096 was stored with its low bit set";
  EXPECT_EQ(table.Find(kCount * 4096), nullptr);
  table.Get(0).push_back(9);
  EXPECT_EQ(*table.Find(0), (TLvLevelsOfName::TLevels{0, 9}));
}

}  // namespace
}  // namespace zo::test
