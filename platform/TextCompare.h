#pragma once
// Ordering of UTF-8 texts for keys, ranges and filters. Without case, the
// ASCII and Latin-1 letters compare equal to their lower-case forms, which is
// what the servers' case-insensitive collations do for the program's data.

#include <string>
#include <string_view>

namespace zo {

// Negative, zero or positive as a sorts before, equal to or after b.
int CompareText(std::string_view a, std::string_view b, bool ignoreCase);

// The code points of a UTF-8 text, lowered as CompareText does when ignoreCase.
std::u32string CodePoints(std::string_view text, bool ignoreCase);

}  // namespace zo
