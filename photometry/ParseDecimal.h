#pragma once

#include <string_view>

namespace zo {

// A decimal number written with "," or "." as the decimal point, read with
// "." whatever the locale; 0 when the text is no number (empty, letters, or
// two points once the commas are replaced, as in "1,234.5").
double ParseDecimal(std::string_view text);

}  // namespace zo
