/*
 * Compares sample entries of the colour table with fixed values, including both ends, 0 and 255,
 * and the numbers just outside, -1 and 256, which give black.
 */
#include "drawing/DxfColourToRgb.h"

#include <gtest/gtest.h>

namespace zo {
namespace {

TEST(DxfColourToRgb, LooksUpTheSystemsOwnTable) {
  const struct {
    std::int32_t number;
    int red, green, blue;
  } cases[] = {{1, 255, 0, 0},       {7, 255, 255, 255}, {3, 0, 128, 0},     {4, 0, 128, 192},
               {17, 61, 31, 31},     {18, 61, 31, 31},   {19, 61, 31, 31},   {50, 255, 255, 0},
               {191, 218, 149, 255}, {201, 0, 0, 0},     {249, 61, 31, 38},  {250, 47, 43, 43},
               {255, 255, 255, 255}, {0, 0, 0, 0},       {256, 0, 0, 0},     {-1, 0, 0, 0}};
  for (const auto& c : cases) {
    const TRgbaColour colour = DxfColourToRgb(c.number);
    EXPECT_EQ(colour.Red, c.red) << c.number;
    EXPECT_EQ(colour.Green, c.green) << c.number;
    EXPECT_EQ(colour.Blue, c.blue) << c.number;
    // Alpha is 255 for numbers outside the table too, so their black is opaque.
    EXPECT_EQ(colour.Alpha, 255) << c.number;
  }
}

}  // namespace
}  // namespace zo
