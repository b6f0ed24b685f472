#pragma once
// Number texts in the one fixed syntax of the stored data and settings
// files, independent of the user's locale: "." is the decimal point.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace zo {

// A number too large for its target: raised, where a text that is no number
// only fails, so that a reader can tell the two apart.
class ENumberOverflow : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

// A real: optional leading blanks, an optional sign, decimal digits with an
// optional "." and an optional exponent ("E" or "e", optional sign, at least
// one digit). The digits on both sides of the point are optional, so ".",
// "-." and "E5" read as 0; an empty text, a lone sign, "1e" and "1e+" fail.
// A magnitude below the double range reads as 0; one beyond it raises
// ENumberOverflow.
std::optional<double> ParseRealText(std::string_view text);

// A 32-bit integer: optional leading blanks, an optional sign, then decimal
// digits, or a hexadecimal prefix ("$", "x", "X", "0x", "0X") and at least one
// hexadecimal digit. Decimal values must fit the int32 range; hexadecimal
// values up to FFFFFFFF are taken as 32-bit patterns ("$FFFFFFFF" is -1) and
// a leading "-" negates the pattern.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

}  // namespace zo
