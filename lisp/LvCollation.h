#pragma once
// The order in which strlsort sorts texts: that of a Western European user
// locale without case. Letters compare first without case and accents (and
// with "ae", "oe", "ss" spelt out for their ligatures), so "à" sorts among
// the "a"s, before "b"; texts equal that way are ordered by their accents.

#include <string_view>

namespace zo {

// -1, 0 or 1 as a sorts before, with or after b; texts that differ only in
// the case of their letters compare equal.
int CollateIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zo
