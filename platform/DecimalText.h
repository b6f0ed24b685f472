#pragma once
// Decimal numbers written as text ("-12.50", "1.00000000000000000001",
// "1e-7"), compared by their exact value, as a server compares the values of
// an exact numeric column: no digit is lost to a double.

#include <string_view>

namespace zo {

// Negative, zero or positive as a sorts before, equal to or after b. Texts
// that are no decimal number sort after every number, exactly among
// themselves.
int CompareDecimalText(std::string_view a, std::string_view b);

}  // namespace zo
