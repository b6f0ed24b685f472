/*
 * Pins the exact text the number formatters produce, along with the rounding and truncation of
 * doubles to 64-bit integers. Most tests walk a table of inputs and expected results, then check a
 * separator, NaN or an infinity separately. They share no state, so their order does not matter.
 */
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zo {
namespace {

TEST(RoundHalfEven, RoundsTiesToTheEvenNeighbour) {
  // Ties go to the even side, so 2.5 gives 2 while 1.5 also gives 2. 1e30 exceeds the 64-bit range
  // and must saturate.
  const struct { double in; std::int64_t out; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {-3.5, -4}, {62.5, 62}, {2.4999, 2}, {1e30, INT64_MAX}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
  EXPECT_EQ(TruncToInt64(-2.9), -2);
}

TEST(FormatFixed, RoundsDecimalDigitsHalfAwayFromZero) {
  // The stored binary value decides: 0.125 is an exact tie and rounds up, but 1.005 is stored
  // slightly below its decimal form and gives 1.00. A negative that rounds to zero loses its minus
  // sign.
  const struct { double in; int decimals; const char* out; } cases[] = {
      {2.5, 0, "3"},          {-2.5, 0, "-3"},         {0.125, 2, "0.13"},
      {1.005, 2, "1.00"},     {1234.5678, 2, "1234.57"}, {0.004, 2, "0.00"},
      {-0.004, 2, "0.00"},    {0.005, 2, "0.01"},      {9.999, 2, "10.00"},
      {0.0, 3, "0.000"},      {1e20, 1, "100000000000000000000.0"}, {7, 0, "7"}};
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.in, c.decimals), c.out) << c.in;
  EXPECT_EQ(FormatFixed(3.25, 1, ','), "3,3");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2), "INF");
}

TEST(FormatGeneral, MatchesTheShortestFifteenDigitForm) {
  const struct { double in; const char* out; } cases[] = {
      {0.0, "0"},        {1.0, "1"},          {0.1, "0.1"},          {1.5, "1.5"},
      {-2.25, "-2.25"},  {1e15, "1E15"},      {123456789012345.0, "123456789012345"},
      {1e-5, "1E-5"},    {0.0001, "0.0001"},  {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},         {1.5e20, "1.5E20"},   {100.0, "100"}};
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.in), c.out) << c.in;
  EXPECT_EQ(FormatGeneral(1.5, 15, ','), "1,5");
}

TEST(FormatExponent, WritesTheSignificantDigitsAndAThreeDigitExponent) {
  // Precision counts significant digits. 9.9996 at 3 carries into a new power of ten, 0 acts like
  // 1, and 40 yields only 18 digits.
  const struct { double in; int precision; const char* out; } cases[] = {
      {1234.5, 3, "1.23E+003"},  {0.000123, 2, "1.2E-004"}, {-1234.5, 4, "-1.235E+003"},
      {9.9996, 3, "1.00E+001"},   {0.0, 3, "0.00E+000"},    {2.5, 1, "3E+000"},
      {1e300, 2, "1.0E+300"},    {1.0, 0, "1E+000"},       {1.0 / 3, 40, "3.33333333333333315E-001"}};
  for (const auto& c : cases) EXPECT_EQ(FormatExponent(c.in, c.precision), c.out) << c.in;
  EXPECT_EQ(FormatExponent(1234.5, 3, 3, ','), "1,23E+003");
  EXPECT_EQ(FormatExponent(-std::numeric_limits<double>::infinity(), 3), "-INF");
}

TEST(FormatThousands, GroupsByThree) {
  EXPECT_EQ(FormatThousands(1234567, '.'), "1.234.567");
  EXPECT_EQ(FormatThousands(-1234, ','), "-1,234");
  EXPECT_EQ(FormatThousands(999, '.'), "999");
}

}  // namespace
}  // namespace zo
