/*
 * Checks the byte layout of a curve data block through its setters, its getters and the raw bytes:
 * 181 entries of an angle and a value, both six-byte reals, 2172 bytes in all.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "photometry/CurveData.h"

namespace zo {
namespace {

TEST(CurveData, EntriesLieTwelveBytesApartWithTheAngleFirst) {
  TCurveData data;
  data.SetAngle(0, 1.0);
  data.SetValue(0, -1.0);
  data.SetAngle(180, 3.0);
  data.SetValue(180, 100.0);
  const auto bytes = data.Bytes();
  ASSERT_EQ(bytes.size(), 2172u);
  // Entry k starts at byte 12·k, so entry 180 is at 2160. The top bit of a real's last byte is its
  // sign, which makes -1 end in 80.
  const std::uint8_t first[12] = {0x81, 0, 0, 0, 0, 0, 0x81, 0, 0, 0, 0, 0x80};
  const std::uint8_t last[12] = {0x82, 0, 0, 0, 0, 0x40, 0x87, 0, 0, 0, 0, 0x48};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(bytes[static_cast<std::size_t>(i)], first[i]) << i;
    EXPECT_EQ(bytes[2160u + static_cast<std::size_t>(i)], last[i]) << i;
  }
  for (std::size_t i = 12; i < 2160; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(data.Angle(180), 3.0);
  EXPECT_EQ(data.Value(0), -1.0);
}

TEST(CurveData, RefusesEntriesOutsideTheBlock) {
  TCurveData data;
  EXPECT_THROW(data.Value(181), std::out_of_range);
  EXPECT_THROW(data.Angle(-1), std::out_of_range);
  EXPECT_THROW(data.SetValue(181, 1.0), std::out_of_range);
}

}  // namespace
}  // namespace zo
