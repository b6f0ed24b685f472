#include "drawing/DxfNumber.h"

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

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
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
  const std::size_t mantissa = i;
  std::size_t end = SkipDigits(text, i);
  bool hasDigits = end > mantissa;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fraction = SkipDigits(text, end + 1);
    hasDigits = hasDigits || fraction > end + 1;
    end = fraction;
  }
  TDxfRealConversion result;
  if (!hasDigits) {
    result.ErrorPosition = PositionOf(mantissa);
    return result;
  }
  // The exponent counts only when it has digits; otherwise the number ends before the "E".
  bool negativeExponent = false;
  if (end < text.size() && (text[end] == 'E' || text[end] == 'e')) {
    std::size_t j = end + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negativeExponent = text[j] == '-';
      ++j;
    }
    const std::size_t exponentEnd = SkipDigits(text, j);
    if (exponentEnd > j) end = exponentEnd;
  }
  double magnitude = 0;
  // The prefix is valid by construction; only its range can fail.
  if (std::from_chars(text.data() + mantissa, text.data() + end, magnitude).ec ==
      std::errc::result_out_of_range) {
    magnitude = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
  }
  result.Value = negative ? -magnitude : magnitude;
  if (end < text.size()) result.ErrorPosition = PositionOf(end);
  return result;
}

}  // namespace zo
