#pragma once
// Number texts by a picture format, as the rules' formulas and the texts
// stored by them expect: up to three sections separated by ";"
// (positive; negative; zero), "0" a digit always shown, "#" a digit shown
// when significant, the first "." the decimal point, a "," anywhere in the
// integer part thousands grouping, "E+" "E-" "e+" "e-" an exponent with as
// many digits as the "0"s after it, and quoted texts copied as they stand.
// Digits round half away from zero. An empty format gives the general form.

#include <string>
#include <string_view>

namespace zo {

// Throws std::invalid_argument for an unterminated quote.
std::string FormatNumberPattern(std::string_view format, double value, char decimalSeparator,
                                char thousandsSeparator);

}  // namespace zo
