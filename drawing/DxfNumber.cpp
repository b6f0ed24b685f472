#include "drawing/DxfNumber.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace zo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i;
}

int PositionOf(std::size_t index) { return static_cast<int>(index) + 1; }

}  // namespace

TDxfIntConversion DxfStrToInt(std::string_view text) {
  std::size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t firstDigit = i;
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                      : std::numeric_limits<std::int32_t>::max();
  std::int64_t magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const std::int64_t next = magnitude * 10 + (text[i] - '0');
    if (next > limit) break;
    magnitude = next;
  }
  TDxfIntConversion result;
  result.Value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  if (i == firstDigit || i < text.size()) result.ErrorPosition = PositionOf(i);
  return result;
}

TDxfRealConversion DxfStrToFloat(std::string_view text) {
  const std::size_t start = SkipBlanks(text);
  std::size_t i = start;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // The digits are gathered as they are checked: most values have few enough
  // of them to be converted exactly without the general routine. Beyond 19
  // digits the gathered value wraps, but it is then never used.
  const std::size_t mantissa = i;
  std::uint64_t digits = 0;
  std::size_t end = i;
  for (; end < text.size() && IsDigit(text[end]); ++end) digits = digits * 10 + static_cast<unsigned>(text[end] - '0');
  std::size_t digitCount = end - mantissa;
  int fractionDigits = 0;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fraction = ++end;
    for (; end < text.size() && IsDigit(text[end]); ++end) digits = digits * 10 + static_cast<unsigned>(text[end] - '0');
    fractionDigits = static_cast<int>(end - fraction);
    digitCount += end - fraction;
  }
  TDxfRealConversion result;
  if (digitCount == 0) {
    result.ErrorPosition = PositionOf(mantissa);
    return result;
  }
  // The exponent counts only when it has digits; otherwise the number ends before the "E".
  int exponent = 0;
  if (end < text.size() && (text[end] == 'E' || text[end] == 'e')) {
    std::size_t j = end + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negativeExponent = text[j] == '-';
      ++j;
    }
    const std::size_t exponentDigits = j;
    for (; j < text.size() && IsDigit(text[j]); ++j) exponent = std::min(exponent * 10 + (text[j] - '0'), 100000);
    if (j > exponentDigits) {
      end = j;
      if (negativeExponent) exponent = -exponent;
    } else {
      exponent = 0;
    }
  }
  if (end < text.size()) result.ErrorPosition = PositionOf(end);
  const int scale = exponent - fractionDigits;
  double magnitude = 0;
  if (digitCount <= kDxfExactDigits && scale >= -22 && scale <= 22) {
    // Both operands are exact doubles, so one operation rounds correctly.
    magnitude = scale < 0 ? static_cast<double>(digits) / kDxfPowersOfTen[-scale]
                          : static_cast<double>(digits) * kDxfPowersOfTen[scale];
  } else if (std::from_chars(text.data() + mantissa, text.data() + end, magnitude).ec ==
             std::errc::result_out_of_range) {
    // The prefix is valid by construction; only its range can fail.
    magnitude = exponent < 0 ? 0.0 : std::numeric_limits<double>::infinity();
  }
  result.Value = negative ? -magnitude : magnitude;
  return result;
}

}  // namespace zo
