#pragma once
// Ordering of UTF-8 texts for keys, ranges and filters, by one of the rules
// the servers' collations follow: exact; without case for the ASCII letters
// only (SQLite's NOCASE); without case for the accented capitals of the
// Latin alphabets too (SQL Server's case-insensitive collations); or without
// case in every script, canonically equivalent forms (composed and decomposed
// accents) alike: the ICU root collation at strength 2, which the PostgreSQL
// schemas use as their case-insensitive collation.

#include <string>
#include <string_view>

namespace zo {

enum class TTextCase { Exact, Ascii, Latin, Unicode };

// Negative, zero or positive as a sorts before, equal to or after b.
int CompareText(std::string_view a, std::string_view b, TTextCase rule);

// The same with the Latin rule when ignoreCase is set, else exact.
inline int CompareText(std::string_view a, std::string_view b, bool ignoreCase) {
  return CompareText(a, b, ignoreCase ? TTextCase::Latin : TTextCase::Exact);
}

// The code points of a UTF-8 text, lowered as CompareText does by the rule
// (under the Unicode rule: fully case-folded and composed).
std::u32string CodePoints(std::string_view text, TTextCase rule);

}  // namespace zo
