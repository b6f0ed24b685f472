/*
 * Turns doubles and integers into text, and rounds doubles to int64 with saturation. FormatFixed,
 * FormatGeneral and FormatExponent share one path: ToDecimalDigits yields 18 decimal digits and an
 * exponent, the digits are rounded as a string, and each function then lays them out its own way.
 * Rounding can raise the exponent, so layout is decided after it. Non-finite values must be turned
 * away before that path, and FormatShortest leaves the digits to to_chars. No state is kept
 * between calls.
 */
#include "platform/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace zo {
namespace {

constexpr int kMaxDigits = 18;

// The value's leading significant digits and its decimal exponent:
// value = 0.d1d2d3... x 10^exponent. `digits` holds exactly kMaxDigits digits.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// The value must be finite. 1234.5 is written as "1.23450000000000000e+03" and becomes the digits
// 12345 followed by zeros, with exponent 4.
DecimalDigits ToDecimalDigits(double value) {
  DecimalDigits result;
  // Negative zero loses its sign here.
  result.negative = std::signbit(value) && value != 0.0;
  if (value == 0.0) {
    result.digits.assign(kMaxDigits, '0');
    // Exponent 1 gives zero one integer digit, so FormatFixed writes "0".
    result.exponent = 1;
    return result;
  }
  // 18 significant digits, correctly rounded from the binary value. to_chars
  // never consults the process locale, which the GUI toolkit sets to the user's.
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                 kMaxDigits - 1).ptr;
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));  // "d.ddd...e+XX"
  const std::size_t ePos = text.find('e');
  // Joins the digit before the point with those between the point and the 'e'.
  result.digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, ePos - 2));
  std::string_view exponentText = text.substr(ePos + 1);
  // from_chars accepts a minus sign but not a plus.
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  // The text has one digit before the point, the struct none, hence one more.
  result.exponent = exponent + 1;
  return result;
}

// Rounds the digit string to `keep` digits, half away from zero; a carry out of
// the first digit raises the exponent. keep may be 0 or negative (all digits
// fall away; the first dropped digit still rounds).
void RoundDigits(DecimalDigits& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.assign(kMaxDigits, '0');
    d.exponent += -keep;
    return;
  }
  const bool roundUp = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (roundUp) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      // All kept digits were nines. 9996 kept to 3 digits turns 999 into 000, then 1000 with
      // exponent 5, which is 10000.
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  // Restores the full length, so callers can index any of the 18 digits.
  d.digits.resize(kMaxDigits, '0');
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

bool AllZero(const std::string& digits) { return digits.find_first_not_of('0') == std::string::npos; }

std::int64_t Saturate(double value) {
  if (std::isnan(value)) return 0;
  // As a double this literal is 2^63, the first value too large for int64, so `>=` keeps the cast
  // below within range, where it is defined.
  if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

}  // namespace

std::int64_t RoundHalfEven(double value) {
  if (!std::isfinite(value)) return Saturate(value);
  // 2.5 gives 2 and 3.5 gives 4.
  return Saturate(std::nearbyint(value));  // default FP rounding mode is half to even
}

std::int64_t TruncToInt64(double value) { return Saturate(std::trunc(value)); }

std::string FormatFixed(double value, int decimals, char decimalSeparator) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxDigits) decimals = kMaxDigits;
  DecimalDigits d = ToDecimalDigits(value);
  // Number of leading digits that survive. 0.125 with 2 decimals has exponent 0 and keeps 2: the
  // dropped 5 rounds 12 up to 13, giving "0.13".
  const int keep = d.exponent + decimals;
  if (keep <= 0) {
    // Only the first digit can round the value up to one unit of the last place.
    const bool roundsUp = keep == 0 && d.digits[0] >= '5';
    d.digits.assign(kMaxDigits, '0');
    if (roundsUp) d.digits[0] = '1';
    // Places the lone 1 in the last decimal: 0.007 with 2 decimals has exponent -2 and keep 0, the
    // 7 rounds up, and exponent -1 reads as 0.01.
    d.exponent = roundsUp ? 1 - decimals : 1;
    if (!roundsUp) d.negative = false;
  } else {
    RoundDigits(d, keep);
  }
  std::string integerPart;
  std::string fraction;
  // Digits past the 18 known are written as zeros; an exponent of 0 or less leaves this part
  // empty.
  for (int pos = 0; pos < d.exponent; ++pos)
    integerPart += pos < kMaxDigits ? d.digits[pos] : '0';
  if (integerPart.empty()) integerPart = "0";
  for (int i = 0; i < decimals; ++i) {
    // Negative while still in the zeros between the point and the first digit.
    const int pos = d.exponent + i;
    fraction += pos >= 0 && pos < kMaxDigits ? d.digits[pos] : '0';
  }
  // A value that rounded to nothing must not read "-0.00".
  const bool zero = AllZero(integerPart) && AllZero(fraction);
  std::string text = d.negative && !zero ? "-" : "";
  text += integerPart;
  if (decimals > 0) text += decimalSeparator + fraction;
  return text;
}

std::string FormatShortest(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  // The longest shortest form of a double takes 24 characters.
  char text[32];
  const auto result = std::to_chars(std::begin(text), std::end(text), value);
  return std::string(text, result.ptr);
}

std::string FormatGeneral(double value, int precision, char decimalSeparator) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (precision < 1) precision = 1;
  if (precision > kMaxDigits) precision = kMaxDigits;
  if (value == 0.0) return "0";
  DecimalDigits d = ToDecimalDigits(value);
  RoundDigits(d, precision);
  std::string digits = d.digits.substr(0, precision);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text = d.negative ? "-" : "";
  // Tested after rounding, because a carry counts: 999.6 with precision 3 becomes 100 with
  // exponent 4 and is written "1E3". Exponent -3 is 0.0001, still fixed.
  const bool fixed = d.exponent <= precision && d.exponent >= -3;
  if (fixed) {
    if (d.exponent <= 0) {
      text += "0";
      text += decimalSeparator;
      // 0.0012 has exponent -2 and digits 12: two zeros go between.
      text.append(-d.exponent, '0');
      text += digits;
    } else {
      const auto integerDigits = static_cast<std::size_t>(d.exponent);
      if (digits.size() <= integerDigits) {
        text += digits;
        // Puts back the integer zeros stripped above: digits 12 with exponent 4 give 1200.
        text.append(integerDigits - digits.size(), '0');
      } else {
        text += digits.substr(0, integerDigits);
        text += decimalSeparator;
        text += digits.substr(integerDigits);
      }
    }
    return text;
  }
  text += digits[0];
  if (digits.size() > 1) {
    text += decimalSeparator;
    text += digits.substr(1);
  }
  text += "E" + std::to_string(d.exponent - 1);
  return text;
}

std::string FormatExponent(double value, int precision, int exponentDigits, char decimalSeparator) {
  if (!std::isfinite(value)) return NonFinite(value);
  precision = std::clamp(precision, 1, kMaxDigits);
  DecimalDigits d = ToDecimalDigits(value);
  // A carry moves the exponent too: 999.9 with precision 3 becomes "1.00E+003".
  RoundDigits(d, precision);
  const int exponent = value == 0.0 ? 0 : d.exponent - 1;
  std::string text = d.negative ? "-" : "";
  text += d.digits[0];
  if (precision > 1) {
    text += decimalSeparator;
    text += d.digits.substr(1, static_cast<std::size_t>(precision - 1));
  }
  const std::string exponentText = std::to_string(exponent < 0 ? -exponent : exponent);
  text += exponent < 0 ? "E-" : "E+";
  // Pads but never cuts: 1e100 with two exponent digits still ends in "E+100".
  if (static_cast<int>(exponentText.size()) < exponentDigits)
    text.append(static_cast<std::size_t>(exponentDigits) - exponentText.size(), '0');
  return text + exponentText;
}

std::string FormatThousands(std::int64_t value, char thousandsSeparator) {
  const std::string digits = std::to_string(value);
  const std::size_t signLength = value < 0 ? 1 : 0;
  std::string text = digits.substr(0, signLength);
  const std::size_t count = digits.size() - signLength;
  for (std::size_t i = 0; i < count; ++i) {
    // A separator goes where the digits left are a multiple of three: 1234567 gets one before the
    // 2 and one before the 5. The sign is not counted, and i > 0 keeps a separator from leading.
    if (i > 0 && (count - i) % 3 == 0) text += thousandsSeparator;
    text += digits[signLength + i];
  }
  return text;
}

}  // namespace zo
