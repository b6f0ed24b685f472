/*
 * Orders two decimal texts without turning them into binary numbers. Each text is parsed into a
 * sign, its significant digits and a power of ten, a form in which "1.50" and "15e-1" come out
 * alike. Signs decide first, then exponents, then the digits compared as strings. Texts that do
 * not parse go behind the numbers and compare bytewise among themselves.
 */
#include "platform/DecimalText.h"

#include <optional>
#include <string>

namespace zo {
namespace {

// A number as sign, significant digits (no leading or trailing zero) and the
// power of ten of the place after the first digit: 0.d1d2... x 10^exponent.
struct TDecimal {
  bool negative = false;
  std::string digits;  // empty for zero
  long exponent = 0;
};

// Exponents beyond this are held at it: no text of a column comes near.
constexpr long kExponentLimit = 1000000000L;

std::optional<TDecimal> ParseDecimal(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  TDecimal value;
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) value.negative = text[pos++] == '-';
  std::string digits;
  long pointAt = -1;
  bool anyDigit = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c >= '0' && c <= '9') {
      digits += c;
      anyDigit = true;
    } else if (c == '.' && pointAt < 0) {
      pointAt = static_cast<long>(digits.size());
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;
  long written = 0;  // the exponent written after "e"
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool negativeExponent = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negativeExponent = text[pos++] == '-';
    const std::size_t exponentStart = pos;
    // Past the limit further digits are consumed but not counted, so a text with a huge exponent
    // still parses to its end.
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
      if (written < kExponentLimit) written = written * 10 + (text[pos] - '0');
    if (pos == exponentStart) return std::nullopt;
    if (negativeExponent) written = -written;
  }
  if (pos != text.size()) return std::nullopt;
  if (pointAt < 0) pointAt = static_cast<long>(digits.size());
  const std::size_t first = digits.find_first_not_of('0');
  // Returning the default drops the sign and the exponent, so "-0.00", "0" and "0e5" are equal.
  if (first == std::string::npos) return TDecimal{};  // zero, whatever its sign
  const std::size_t last = digits.find_last_not_of('0');
  value.digits = digits.substr(first, last - first + 1);
  // For "0.0125" the digits are 00125, the point stands after 1 of them and the first non-zero one
  // is at 2, giving 125 with exponent -1.
  value.exponent = pointAt - static_cast<long>(first) + written;
  return value;
}

int CompareMagnitude(const TDecimal& a, const TDecimal& b) {
  if (a.digits.empty() || b.digits.empty()) return a.digits.empty() ? (b.digits.empty() ? 0 : -1) : 1;
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  // With equal exponents the first digits have the same place value, so string order is numeric
  // order: "12" is a prefix of "125" and sorts before it.
  const int c = a.digits.compare(b.digits);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

int CompareDecimalText(std::string_view a, std::string_view b) {
  const auto x = ParseDecimal(a), y = ParseDecimal(b);
  if (!x || !y) {
    if (x || y) return x ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  const bool xNegative = x->negative && !x->digits.empty(), yNegative = y->negative && !y->digits.empty();
  if (xNegative != yNegative) return xNegative ? -1 : 1;
  const int magnitude = CompareMagnitude(*x, *y);
  // Among negatives the larger magnitude is the smaller number: -3 sorts before -2.
  return xNegative ? -magnitude : magnitude;
}

}  // namespace zo
