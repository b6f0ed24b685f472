/*
 * Turns a number into text by a picture format in two passes over one section. FormatNumberPattern
 * splits the format and picks a section by the sign of the value, Analyse counts that section's
 * placeholders, and Render rounds the value to those counts and walks the section again to place
 * digits, separators and literals. Both walks must skip quoted text and recognise exponents alike,
 * or the counts would no longer fit the digits placed. Render writes the magnitude; the minus sign
 * is decided after it.
 */
#include "config/NumberPattern.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "platform/NumberFormat.h"

namespace zo {
namespace {

struct TSection {
  std::string_view text;
  int integerPlaceholders = 0;  // "0" and "#" before the point
  int firstZero = 0;            // the leftmost "0" before the point, counted from the point (0: none)
  int decimalZeros = 0;         // "0"s after the point
  int decimals = 0;             // "0"s and "#"s after the point
  bool point = false;
  bool thousands = false;
  bool scientific = false;
};

// The sections split at ";" outside quotes.
std::vector<std::string_view> SplitSections(std::string_view format) {
  // The sections are views into the format and live no longer than it does. There is at least one,
  // and "0;;z" yields "0", an empty one and "z".
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  if (quote != 0) throw std::invalid_argument("unterminated quote in number format");
  sections.push_back(format.substr(start));
  return sections;
}

// Without a sign after it an E is plain text, so "0 Em" copies the letters.
bool IsExponent(std::string_view text, std::size_t i) {
  return (text[i] == 'E' || text[i] == 'e') && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-');
}

TSection Analyse(std::string_view text) {
  TSection s;
  s.text = text;
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (IsExponent(text, i)) {
      s.scientific = true;
      // The zeros after the exponent mark are its width, which Render counts itself; counted here
      // they would inflate the placeholders.
      break;
    } else if (c == '.') {
      s.point = true;
    } else if (c == ',') {
      if (!s.point) s.thousands = true;
    } else if (c == '0' || c == '#') {
      if (s.point) {
        ++s.decimals;
        // Holds the place of the last "0", so ".#0" keeps two decimals.
        if (c == '0') s.decimalZeros = s.decimals;
      } else {
        ++s.integerPlaceholders;
        // -1 only marks that a "0" was seen; its position is known once all integer placeholders
        // are counted.
        if (c == '0' && s.firstZero == 0) s.firstZero = -1;
      }
    }
  }
  // The leftmost "0" of the integer part, as a position from the point.
  if (s.firstZero != 0) {
    // Counts down from the leftmost placeholder: "#,##0" has four, its three "#" take the position
    // from 4 to 1, and the "0" sets firstZero to 1.
    int position = s.integerPlaceholders;
    quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
        continue;
      }
      if (c == '"' || c == '\'') quote = c;
      if (c == '.' || IsExponent(text, i)) break;
      if (c == '0') {
        s.firstZero = position;
        break;
      }
      if (c == '#') --position;
    }
  }
  return s;
}

// The digits of |value| rounded to `decimals` places, split at the point.
void FixedDigits(double value, int decimals, std::string& integer, std::string& fraction) {
  const std::string text = FormatFixed(std::fabs(value), decimals, '.');
  const std::size_t point = text.find('.');
  integer = text.substr(0, point);
  fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
  // A bare zero counts as no integer digits, so 0.5 gives ".5" under "#.0" but "0.5" under "0.0",
  // where firstZero supplies the digit.
  if (integer == "0") integer.clear();
}

std::string Render(const TSection& s, double value, char decimalSeparator, char thousandsSeparator) {
  std::string integer, fraction;
  int exponent = 0;
  int exponentDigits = 0;
  if (s.scientific) {
    const int leading = std::max(s.integerPlaceholders, 1);
    // Zero has no logarithm and keeps exponent 0. Under "0.00E+00" 12345 gets exponent 4 and is
    // rendered from 1.2345 as "1.23E+04".
    if (value != 0) exponent = static_cast<int>(std::floor(std::log10(std::fabs(value)))) - (leading - 1);
    FixedDigits(value / std::pow(10.0, exponent), s.decimals, integer, fraction);
    if (static_cast<int>(integer.size()) > leading) {  // rounding carried into a new digit
      // 9.999 under "0.00E+00" first rounds to "10.00"; the next exponent gives "1.00E+01".
      ++exponent;
      FixedDigits(value / std::pow(10.0, exponent), s.decimals, integer, fraction);
    }
  } else {
    FixedDigits(value, s.decimals, integer, fraction);
  }
  // Optional decimals drop their trailing zeros.
  while (static_cast<int>(fraction.size()) > s.decimalZeros && !fraction.empty() && fraction.back() == '0')
    fraction.pop_back();

  const int digits = static_cast<int>(integer.size());
  std::string out;
  int position = s.integerPlaceholders;  // of the next integer placeholder, from the point
  int decimalIndex = 0;
  bool afterPoint = false;
  auto emitInteger = [&](int k) {
    // Digits beyond the placeholders go out ahead of the first one: 1234567 under "#,##0" writes
    // "1,23" here, then the four placeholders write "4,567".
    if (k == s.integerPlaceholders && digits > k) {
      for (int d = digits; d > k; --d) {
        out += integer[digits - d];
        if (s.thousands && d > 1 && (d - 1) % 3 == 0) out += thousandsSeparator;
      }
    }
    bool shown = false;
    if (k <= digits) {
      out += integer[digits - k];
      shown = true;
    } else if (k <= s.firstZero) {
      out += '0';
      shown = true;
    }
    if (shown && s.thousands && k > 1 && (k - 1) % 3 == 0) out += thousandsSeparator;
  };
  char quote = 0;
  for (std::size_t i = 0; i < s.text.size(); ++i) {
    const char c = s.text[i];
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        out += c;
      }
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (IsExponent(s.text, i)) {
      const char sign = s.text[i + 1];
      std::size_t j = i + 2;
      while (j < s.text.size() && s.text[j] == '0') {
        ++exponentDigits;
        ++j;
      }
      out += s.text[i];
      if (exponent < 0) {
        out += '-';
      } else if (sign == '+') {
        out += '+';
      }
      std::string e = std::to_string(std::abs(exponent));
      while (static_cast<int>(e.size()) < exponentDigits) e.insert(e.begin(), '0');
      out += e;
      i = j - 1;
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      // The point goes out only if decimals are left: 2 under "0.##" is "2".
      if (!fraction.empty()) out += decimalSeparator;
    } else if (c == ',' || c == '.') {
      // grouping is placed with the digits; a second point is dropped
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        if (decimalIndex < static_cast<int>(fraction.size())) out += fraction[decimalIndex];
        ++decimalIndex;
      } else {
        emitInteger(position--);
      }
    } else {
      out += c;
    }
  }
  return out;
}

// Keeps the minus off a value that rounds away: -0.004 under "0.00" becomes "0.00".
bool ShowsOnlyZeros(const std::string& text) {
  for (const char c : text)
    if (c >= '1' && c <= '9') return false;
  return true;
}

}  // namespace

std::string FormatNumberPattern(std::string_view format, double value, char decimalSeparator,
                                char thousandsSeparator) {
  const std::vector<std::string_view> sections = SplitSections(format);
  if (format.empty() || !std::isfinite(value)) return FormatGeneral(value, 15, decimalSeparator);
  std::string_view chosen = sections[0];
  bool signInSection = false;
  // A negative section carries its own sign, so -5 under "0.0;(0.0)" gives "(5.0)"; an empty one
  // falls back to the first section with a minus. The tests use the unrounded value, so 0.004 does
  // not take the zero section.
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    chosen = sections[1];
    signInSection = true;
  } else if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
    chosen = sections[2];
  }
  std::string text = Render(Analyse(chosen), value, decimalSeparator, thousandsSeparator);
  if (value < 0 && !signInSection && !ShowsOnlyZeros(text)) text.insert(text.begin(), '-');
  return text;
}

}  // namespace zo
