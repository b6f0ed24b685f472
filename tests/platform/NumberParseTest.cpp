/*
 * Checks which texts the real and integer parsers accept, the values they give and how they refuse
 * the rest. Malformed text yields an empty result in both. A real too large throws, whereas an
 * integer out of range is merely empty.
 */
#include "platform/NumberParse.h"

#include <gtest/gtest.h>

#include <clocale>

namespace zo {
namespace {

TEST(NumberParse, RealsUseTheFixedSyntax) {
  // Missing mantissa digits count as zero, so "." and "E5" are valid. A zero mantissa stays zero
  // under any exponent, as "0e999" shows.
  const std::pair<const char*, double> valid[] = {
      {"1.5e2", 150.0}, {"-2.25", -2.25}, {"+3", 3.0},   {".", 0.0},     {"-.", 0.0}, {"E5", 0.0},
      {"  7.", 7.0},    {".5", 0.5},      {"1E-3", 1e-3}, {"2e+2", 200.0}, {"0e999", 0.0},
      {"1.7976931348623157e308", 1.7976931348623157e308}, {"-2.5e-320", -2.5e-320},
  };
  for (const auto& [text, value] : valid) {
    const auto parsed = ParseRealText(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_DOUBLE_EQ(*parsed, value) << text;
  }
  for (const char* text : {"", "-", "+", "1e", "1e+", "1,5", "1.5x", "1.5 ", "0x10", "1..2", "nan", "inf"})
    EXPECT_FALSE(ParseRealText(text)) << '"' << text << '"';
}

TEST(NumberParse, RealsBeyondTheRangeRaiseAndRealsBelowItReadAsZero) {
  // The value decides, not the exponent alone: this text has no exponent yet equals 1e309, and
  // 0.0001e313 is the same number.
  const std::string digits310 = "1" + std::string(309, '0');
  for (const std::string& text : {std::string("1e999"), std::string("-1e309"), std::string("1.8e308"),
                                 std::string("1.7976931348623159e308"), digits310, std::string("0.0001e313"),
                                 std::string("1e99999999999999999999999")})
    EXPECT_THROW(ParseRealText(text), ENumberOverflow) << text;
  for (const std::string& text : {std::string("1e-400"), std::string("-1e-400"), std::string("1000e-330"),
                                 std::string("0.0001e-321"), std::string("1e-99999999999999999999999"),
                                 "0." + std::string(330, '0') + "1"}) {
    const auto parsed = ParseRealText(text);
    ASSERT_TRUE(parsed) << text;
    // Negative zero compares equal to 0.0, so the sign of an underflowed result is not pinned.
    EXPECT_EQ(*parsed, 0.0) << text;
  }
}

TEST(NumberParse, RealsIgnoreTheProcessLocale) {
  // The GUI toolkit switches the process to the user's locale; a German one must not turn "," into the point.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // A later setlocale call may overwrite the returned string, so it is copied before the switch.
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
  EXPECT_EQ(ParseRealText("2.5"), 2.5);
  EXPECT_FALSE(ParseRealText("2,5"));
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberParse, IntegersInDecimalAndHexadecimal) {
  // Hexadecimal digits fill a 32-bit pattern: $FFFFFFFF reads as -1, and a minus before it gives
  // 1. Leading zeros do not count towards the width.
  const std::pair<const char*, std::int32_t> valid[] = {
      {"$1F", 31},           {"0x1f", 31},          {"X1F", 31},          {"-7", -7},
      {" +12", 12},          {"$FFFFFFFF", -1},     {"-$1", -1},          {"0000000000000042", 42},
      {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"$000000000A", 10}, {"-$FFFFFFFF", 1},
  };
  for (const auto& [text, value] : valid) {
    const auto parsed = ParseIntegerText(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(*parsed, value) << text;
  }
  for (const char* text : {"", "-", "12abc", "2147483648", "-2147483649", "$", "0x", "$100000000", "1.0", "1 ", "$G"})
    EXPECT_FALSE(ParseIntegerText(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace zo
