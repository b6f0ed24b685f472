#pragma once

#include <string>

namespace zo {

// A number with at most `decimals` decimals, without trailing zeros and with
// at least one integer digit: the number formats "0.#" and "#0.##".
std::string FormatTrimmedDecimals(double value, int decimals);

}  // namespace zo
