#include "platform/NumberParse.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace zo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view SkipLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// The text after its leading blanks and one sign; `negative` tells a '-'.
std::string_view UnsignedPart(std::string_view text, bool& negative) {
  std::string_view rest = SkipLeadingBlanks(text);
  negative = !rest.empty() && rest.front() == '-';
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
  return rest;
}

// strtod under the "C" locale: the process locale (set by the GUI toolkit)
// must not change what a decimal point is.
double StrtodC(const std::string& text) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(text.c_str(), nullptr, cLocale);
}

}  // namespace

std::optional<double> ParseRealText(std::string_view text) {
  bool negative = false;
  const std::string_view rest = UnsignedPart(text, negative);
  if (rest.empty()) return std::nullopt;

  std::size_t pos = 0;
  std::string integerDigits, fractionDigits, exponent;
  while (pos < rest.size() && IsDigit(rest[pos])) integerDigits += rest[pos++];
  if (pos < rest.size() && rest[pos] == '.') {
    ++pos;
    while (pos < rest.size() && IsDigit(rest[pos])) fractionDigits += rest[pos++];
  }
  if (pos < rest.size() && (rest[pos] == 'E' || rest[pos] == 'e')) {
    ++pos;
    if (pos < rest.size() && (rest[pos] == '-' || rest[pos] == '+')) exponent += rest[pos++];
    const std::size_t firstDigit = pos;
    while (pos < rest.size() && IsDigit(rest[pos])) exponent += rest[pos++];
    if (pos == firstDigit) return std::nullopt;
  }
  if (pos != rest.size()) return std::nullopt;

  // Rebuild a canonical text so that the empty parts ("." or "E5") read as 0.
  std::string canonical = negative ? "-" : "";
  canonical += integerDigits.empty() ? "0" : integerDigits;
  canonical += '.';
  canonical += fractionDigits.empty() ? "0" : fractionDigits;
  if (!exponent.empty()) canonical += "e" + exponent;
  errno = 0;
  const double value = StrtodC(canonical);
  if (errno == ERANGE && std::isinf(value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
  bool negative = false;
  const std::string_view rest = UnsignedPart(text, negative);
  if (rest.empty()) return std::nullopt;

  std::size_t prefix = 0;
  if (rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X') {
    prefix = 1;
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    prefix = 2;
  }

  if (prefix > 0) {
    const std::string_view digits = rest.substr(prefix);
    if (digits.empty()) return std::nullopt;
    std::uint64_t pattern = 0;
    for (char c : digits) {
      const int digit = HexDigitValue(c);
      if (digit < 0) return std::nullopt;
      pattern = pattern * 16 + static_cast<std::uint64_t>(digit);
      if (pattern > 0xFFFFFFFFu) return std::nullopt;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(pattern);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }

  std::int64_t value = 0;
  for (char c : rest) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace zo
