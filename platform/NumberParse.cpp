/*
 * Reads reals and 32-bit integers from text without using the locale. Both parsers first pass
 * through UnsignedPart, which takes off leading spaces and one sign, and then require the rest to
 * be consumed whole, so trailing spaces make a text invalid. Malformed text gives an empty
 * optional. They differ on size: a real too large throws ENumberOverflow and one too small becomes
 * zero, while an integer out of range gives an empty optional.
 */
#include "platform/NumberParse.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace zo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Skips spaces alone; a tab stays and makes the number invalid.
std::string_view SkipLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// The text after its leading blanks and one sign; `negative` tells a '-'.
std::string_view UnsignedPart(std::string_view text, bool& negative) {
  std::string_view rest = SkipLeadingBlanks(text);
  negative = !rest.empty() && rest.front() == '-';
  // Takes one sign at most, so a second sign or a space after it is left for the callers to
  // reject.
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
  return rest;
}

// Whether a number out of the double range lies above it (rather than below):
// its first significant digit stands before the point once the exponent is
// applied. Only the sign of that position matters, so the exponent saturates.
bool AboveOne(std::string_view integerDigits, std::string_view fractionDigits, std::string_view exponent) {
  std::int64_t position = 0;
  const std::size_t lead = integerDigits.find_first_not_of('0');
  if (lead != std::string_view::npos) {
    // Counts integer digits from the first nonzero one: "0123" gives 3. Without one the position
    // is minus the zeros after the point: ".001" gives -2.
    position = static_cast<std::int64_t>(integerDigits.size() - lead);
  } else {
    const std::size_t first = fractionDigits.find_first_not_of('0');
    if (first == std::string_view::npos) return false;
    position = -static_cast<std::int64_t>(first);
  }
  std::int64_t power = 0;
  // Skips the exponent's sign and stops growing at a billion, so a very long exponent cannot
  // overflow.
  for (char c : exponent)
    if (IsDigit(c) && power < 1'000'000'000) power = power * 10 + (c - '0');
  if (!exponent.empty() && exponent.front() == '-') power = -power;
  // "1e400" gives 1 + 400, above; "0.001e-400" gives -2 - 400, below.
  return position + power > 0;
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
    // An exponent mark needs a digit after it: "1E" and "1E+" are not numbers.
    if (pos == firstDigit) return std::nullopt;
  }
  if (pos != rest.size()) return std::nullopt;

  // Rebuild a canonical text so that the empty parts ("." or "E5") read as 0.
  // from_chars never consults the process locale, which the GUI toolkit sets to the user's.
  std::string canonical = negative ? "-" : "";
  // from_chars takes a leading minus but no plus, which UnsignedPart has already removed.
  canonical += integerDigits.empty() ? "0" : integerDigits;
  canonical += '.';
  canonical += fractionDigits.empty() ? "0" : fractionDigits;
  if (!exponent.empty()) canonical += "e" + exponent;
  double value = 0.0;
  const auto [end, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
  // from_chars reports this for numbers too large and too small alike, so the digits decide which
  // it was.
  if (error == std::errc::result_out_of_range) {
    if (AboveOne(integerDigits, fractionDigits, exponent))
      throw ENumberOverflow("Floating point overflow: " + std::string(text));
    return negative ? -0.0 : 0.0;
  }
  if (error != std::errc() || end != canonical.data() + canonical.size()) return std::nullopt;
  return value;
}

// Accepts decimal digits, or hexadecimal ones after "$", "x" or "0x" in either case.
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
      // Checked at each digit, so the 64-bit value cannot overflow however long the text is, and
      // leading zeros do no harm.
      if (pattern > 0xFFFFFFFFu) return std::nullopt;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(pattern);
    // Hexadecimal is a 32-bit pattern rather than a magnitude: "$FFFFFFFF" is -1, and a minus
    // negates modulo 2^32, so "-$1" is -1 too.
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }

  std::int64_t value = 0;
  for (char c : rest) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    // Lets 2147483648 through, since with a minus it is the lowest int32; the check after the sign
    // rejects it without one.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace zo
