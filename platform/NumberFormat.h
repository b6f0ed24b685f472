#pragma once
// Number rounding and number texts as the stored files and the programs that
// read them expect them. None of this depends on the process locale (C or
// C++), which the GUI toolkit sets to the user's: separators are arguments.

#include <cstdint>
#include <string>

namespace zo {

// Banker's rounding (half to even), as the stored rounded values were made.
// Values beyond the int64 range saturate; NaN gives 0.
std::int64_t RoundHalfEven(double value);

// Truncation toward zero with the same saturation as RoundHalfEven.
std::int64_t TruncToInt64(double value);

// Fixed-point text with `decimals` digits after the separator (0..18).
// The decimal digits of the value (18 significant, as an extended conversion
// gives them) are rounded half away from zero, as the number texts of the
// stored files are. Non-finite values give "NAN", "INF" or "-INF".
std::string FormatFixed(double value, int decimals, char decimalSeparator = '.');

// Shortest general text with at most `precision` significant digits (1..18):
// fixed notation while the integer part has at most `precision` digits and the
// magnitude is at least 1e-4, otherwise scientific ("1.5E20", "1E-7").
// Trailing zeros are dropped. With precision 15 this is the general number
// text of the stored files and their readers.
std::string FormatGeneral(double value, int precision = 15, char decimalSeparator = '.');

// The shortest text that reads back as this very double ("0.1",
// "0.30000000000000004", "1e+20"), with "." as decimal point: a double
// written where its value must survive, as a key of an exact column or a
// literal of a statement. Non-finite values as FormatGeneral writes them.
std::string FormatShortest(double value);

// Scientific text with `precision` significant digits (1..18), one of them
// before the separator, and an exponent written as "E", its sign and at least
// `exponentDigits` digits: FormatExponent(1234.5, 3, 3) is "1.23E+003". The
// digits round half away from zero, as in FormatFixed.
std::string FormatExponent(double value, int precision, int exponentDigits = 3, char decimalSeparator = '.');

// Integer with a thousands separator every three digits ("1.234.567").
std::string FormatThousands(std::int64_t value, char thousandsSeparator);

}  // namespace zo
