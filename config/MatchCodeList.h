#pragma once
// Membership of a code in a code list: blank-separated items, each a code or
// a range "LOW..HIGH" (no blanks), compared exactly, case included.

#include <string_view>

namespace zo {

// True when the code is a whole item of the list (only its first occurrence
// in the list text is looked at), or lies within one of its ranges by
// ordinal text comparison. An empty code matches nothing.
bool MatchCodeList(std::string_view code, std::string_view list);

}  // namespace zo
