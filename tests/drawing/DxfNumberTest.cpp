/*
 * Checks the conversions of DXF text to integers and reals, each of which returns a value together
 * with an error position. Position 0 means that the whole text was taken; otherwise it is the
 * 1-based place of the first character that could not be used, and the value is that of the prefix
 * before it. The real conversion is also compared with std::from_chars on generated numbers, and
 * with itself under a locale that writes decimals with a comma.
 */
#include "drawing/DxfNumber.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace zo {
namespace {

// On overflow the value keeps the digits that still fit: 21474836470 gives 2147483647 with the
// fault at digit 11, while eleven nines give nine of them, because the tenth already exceeds 32
// bits. An empty text faults at 1, a lone sign at 2, just past its end.
TEST(DxfStrToInt, ConvertsLeadingDigitsAndReportsTheFirstFault) {
  const struct {
    const char* text;
    std::int32_t value;
    int errorPosition;
  } cases[] = {
      {"10", 10, 0},         {"  0", 0, 0},          {"-25", -25, 0},       {"+7", 7, 0},
      {"10 ", 10, 3},        {"12abc", 12, 3},       {"", 0, 1},            {"LINE", 0, 1},
      {"-", 0, 2},           {"2147483647", 2147483647, 0},                 {"-2147483648", -2147483648, 0},
      {"21474836470", 2147483647, 11},               {"99999999999", 999999999, 10},
  };
  for (const auto& c : cases) {
    const TDxfIntConversion result = DxfStrToInt(c.text);
    EXPECT_EQ(result.Value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(result.ErrorPosition, c.errorPosition) << '"' << c.text << '"';
  }
}

TEST(DxfStrToFloat, ConvertsWithPointAndExponentWhateverTheLocale) {
  const struct {
    const char* text;
    double value;
    int errorPosition;
  } cases[] = {
      {"1.5E2", 150.0, 0},  {"-0.25", -0.25, 0},   {"  3", 3.0, 0},     {"+.5", 0.5, 0},
      {"2.", 2.0, 0},       {"1e-3", 0.001, 0},    {"7E+1", 70.0, 0},   {"0", 0.0, 0},
      {"", 0.0, 1},         {"abc", 0.0, 1},       {".", 0.0, 1},       {"-x", 0.0, 2},
  };
  for (const auto& c : cases) {
    const TDxfRealConversion result = DxfStrToFloat(c.text);
    EXPECT_DOUBLE_EQ(result.Value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(result.ErrorPosition, c.errorPosition) << '"' << c.text << '"';
  }
}

// An exponent without digits is not part of the number, so "1e" and "1e+" both fault at the e,
// position 2, and give 1.0.
TEST(DxfStrToFloat, TrailingCharactersLeaveTheLongestValidPrefix) {
  const struct {
    const char* text;
    double value;
    int errorPosition;
  } cases[] = {
      {"1.5 ", 1.5, 4},   {"2,5", 2.0, 2},    {"3.25mm", 3.25, 5}, {"1e", 1.0, 2},
      {"1e+", 1.0, 2},    {"4.0.1", 4.0, 4},  {"-6E2x", -600.0, 5},
  };
  for (const auto& c : cases) {
    const TDxfRealConversion result = DxfStrToFloat(c.text);
    EXPECT_DOUBLE_EQ(result.Value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(result.ErrorPosition, c.errorPosition) << '"' << c.text << '"';
  }
}

TEST(DxfStrToFloat, ConvertsEveryValueToTheNearestDouble) {
  // A fixed seed gives the same 20000 texts on each run, so a failure can be repeated.
  std::mt19937_64 random(42);
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 20);
    std::string text = random() % 2 ? "-" : "";
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    // The offset from the end is at most digits - 1, so at least one digit stays before the point;
    // with offset 0 the text ends in the point.
    text.insert(text.size() - static_cast<std::size_t>(random() % static_cast<unsigned>(digits)), ".");
    if (random() % 3 == 0) text += "E" + std::to_string(static_cast<int>(random() % 80) - 40);
    double expected = 0;
    const std::string_view unsigned_ = std::string_view(text).substr(text[0] == '-' ? 1 : 0);
    std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), expected);
    if (text[0] == '-') expected = -expected;
    // Equality holds between 0.0 and -0.0, so the sign of a zero is not checked here.
    ASSERT_EQ(DxfStrToFloat(text).Value, expected) << text;
  }
}

TEST(DxfStrToFloat, OutOfRangeExponentsSaturate) {
  EXPECT_TRUE(std::isinf(DxfStrToFloat("1e999").Value));
  EXPECT_LT(DxfStrToFloat("-1e999").Value, 0);
  EXPECT_EQ(DxfStrToFloat("1e-999").Value, 0.0);
  // An exponent out of range is no fault: the text was consumed whole, so the position stays 0.
  EXPECT_EQ(DxfStrToFloat("1e999").ErrorPosition, 0);
}

// The process locale of an Italian user, "," as decimal mark, for the life of the object.
class ItalianLocale {
 public:
  // The name is copied into a string because a later setlocale call may overwrite the text its
  // result points to.
  ItalianLocale() : saved_(std::setlocale(LC_ALL, nullptr)) { active_ = std::setlocale(LC_ALL, "it_IT.UTF-8"); }
  ~ItalianLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  // A copy would restore the locale a second time when destroyed, possibly while the original
  // still needs it.
  ItalianLocale(const ItalianLocale&) = delete;
  ItalianLocale& operator=(const ItalianLocale&) = delete;
  bool Active() const { return active_ && std::string(std::localeconv()->decimal_point) == ","; }

 private:
  std::string saved_;
  bool active_ = false;
};

TEST(DxfStrToFloat, AnItalianLocaleChangesNoConversion) {
  const char* const texts[] = {"1.5", "-0.25", "1,5", "123.500000", "1e-3", "2.", ".5", "12345678901234567.25",
                               "0.1234567890123456789", "4.35E+02", " 7", "1.5 "};
  // These results must be taken before the Italian locale is set, as they are the reference for
  // the bitwise comparison below.
  std::vector<TDxfRealConversion> inC;
  for (const char* text : texts) inC.push_back(DxfStrToFloat(text));
  const ItalianLocale italian;
  if (!italian.Active()) GTEST_SKIP() << "no it_IT.UTF-8 locale";
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    const TDxfRealConversion result = DxfStrToFloat(texts[i]);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(result.Value), std::bit_cast<std::uint64_t>(inC[i].Value)) << texts[i];
    EXPECT_EQ(result.ErrorPosition, inC[i].ErrorPosition) << texts[i];
  }
  EXPECT_EQ(DxfStrToFloat("1,5").Value, 1.0);
}

}  // namespace
}  // namespace zo
