#pragma once
// Number texts typed with "." or "," as decimal mark and "#" as thousands
// mark, rewritten into the user's separators.

#include <string>
#include <string_view>

namespace zo {

// With decimal "," every "." becomes ","; with decimal "." every "," becomes
// ".". Then, with thousands "," (or "."), each remaining "," (or ".") more
// than three places before the end of the original text is removed and the
// others are kept; every "#" becomes the thousands separator. Other
// separators leave the text as it is.
std::string NormalizeNumberText(std::string_view text, std::string_view decimalSeparator,
                                std::string_view thousandSeparator);

}  // namespace zo
