#pragma once
// Membership of a code in a code list: blank-separated items, each a code or
// a range "LOW..HIGH" (no blanks), compared exactly, case included.

#include <string_view>

namespace zo {

// True when the code is a whole item of the list, wherever it stands ("12"
// is in "123 12"), or lies within one of its ranges by ordinal text
// comparison. An empty code matches nothing.
bool MatchCodeList(std::string_view code, std::string_view list);

}  // namespace zo
