#include "platform/LargeBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace zo {
namespace {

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

}  // namespace
}  // namespace zo
