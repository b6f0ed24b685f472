// Decimal texts compare by their exact value, whatever way they are written.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/DecimalText.h"
#include "platform/TextCompare.h"

namespace zo {
namespace {

TEST(DecimalText, ComparesByExactValue) {
  struct TCase {
    const char* a;
    const char* b;
    int order;
  };
  const TCase cases[] = {
      {"1", "1.00000000000000000000", 0},
      {"1.00000000000000000001", "1", 1},
      {"1.00000000000000000001", "1.00000000000000000002", -1},
      {"123456789012345678901", "123456789012345678902", -1},
      {"-1", "1", -1},
      {"-2", "-1", -1},
      {"-0", "0.000", 0},
      {"0", "-0.00000000000000000001", 1},
      {"0.5", ".5", 0},
      {"007.50", "7.5", 0},
      {"+3", "3", 0},
      {"1e-20", "0.00000000000000000001", 0},
      {"1.5E3", "1500", 0},
      {"10", "9.99999999999999999999", 1},
      {" 2 ", "2", 0},
      {"NaN", "99999999999999999999", 1},
      {"NaN", "NaN", 0},
      {"abc", "abd", -1},
      {"1e", "1", 1},
      {"1e+", "1", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(CompareDecimalText(c.a, c.b), c.order);
    EXPECT_EQ(CompareDecimalText(c.b, c.a), -c.order);
    EXPECT_EQ(CompareText(c.a, c.b, TTextRule::DecimalNumbers()), c.order);
  }
}

// A number m / 10^scale written in one of the ways a server or a user writes
// it: with leading or trailing zeros, a sign, or an exponent.
std::string Written(__int128 m, int scale, std::mt19937& random) {
  const bool negative = m < 0;
  std::string digits;
  for (__int128 v = negative ? -m : m; v > 0; v /= 10) digits.insert(digits.begin(), char('0' + int(v % 10)));
  if (digits.empty()) digits = "0";
  std::string sign = negative ? "-" : (random() % 4 == 0 ? "+" : "");
  switch (random() % 3) {
    case 0: {  // fixed, padded with zeros on both sides
      while (static_cast<int>(digits.size()) <= scale) digits.insert(digits.begin(), '0');
      std::string text = digits.substr(0, digits.size() - scale);
      if (scale > 0) text += "." + digits.substr(digits.size() - scale) + std::string(random() % 3, '0');
      return sign + std::string(random() % 3, '0') + text;
    }
    case 1: return sign + digits + "e-" + std::to_string(scale);
    default: return sign + digits + "0E" + std::to_string(-scale - 1);
  }
}

// Random pairs against the exact order of integers scaled to one scale.
TEST(DecimalText, RandomPairsCompareAsTheirScaledIntegers) {
  std::mt19937 random(9502);
  std::uniform_int_distribution<long long> mantissa(-999999999999999LL, 999999999999999LL);
  std::uniform_int_distribution<int> scale(0, 20), nearby(-3, 3);
  for (int round = 0; round < 20000; ++round) {
    const __int128 m1 = mantissa(random);
    const int s1 = scale(random);
    // Half the pairs lie close together, where a double cannot tell them apart.
    const bool close = round % 2 == 0;
    const int s2 = close ? s1 : scale(random);
    const __int128 m2 = close ? m1 + nearby(random) : static_cast<__int128>(mantissa(random));
    __int128 a = m1, b = m2;
    for (int i = s1; i < 20; ++i) a *= 10;
    for (int i = s2; i < 20; ++i) b *= 10;
    const int expected = a < b ? -1 : a > b ? 1 : 0;
    const std::string x = Written(m1, s1, random), y = Written(m2, s2, random);
    ASSERT_EQ(CompareDecimalText(x, y), expected) << x << " vs " << y;
  }
}

}  // namespace
}  // namespace zo
