#pragma once
// Ordering of UTF-8 texts for keys, ranges and filters, by one of the rules
// the servers' collations follow: exact; without case for the ASCII letters
// only (SQLite's NOCASE); without case for the accented capitals of the
// Latin alphabets too (SQL Server's case-insensitive collations); by each
// letter's own lower case in every script, then code point by code point
// (PostgreSQL's citext under a code-point collation); or without case in
// every script, canonically equivalent forms (composed and decomposed
// accents) alike: the ICU root collation at strength 2, which the PostgreSQL
// schemas use as their case-insensitive collation.

#include <string>
#include <string_view>

namespace zo {

enum class TTextCase { Exact, Ascii, Latin, Lower, Unicode };

// How the texts of one column compare: by a case rule, and for fixed-length
// columns (CHAR(n)) without the blanks at their end, so that 'ab' equals the
// 'ab   ' such a column holds; or, for the decimal texts of an exact numeric
// column, by their exact value. Where the server orders the column otherwise
// than the rule (a collation memory cannot follow), or cannot say, the order
// is unknown: memory then holds no range between two different values.
struct TTextRule {
  TTextCase textCase = TTextCase::Exact;
  bool trailingBlanksIgnored = false;
  bool decimalNumbers = false;
  bool orderKnown = true;

  TTextRule() = default;
  // Implicit: a case rule alone is a rule that counts every blank.
  TTextRule(TTextCase rule, bool blanksIgnored = false) : textCase(rule), trailingBlanksIgnored(blanksIgnored) {}
  static TTextRule DecimalNumbers() {
    TTextRule rule;
    rule.decimalNumbers = true;
    return rule;
  }
  bool operator==(const TTextRule&) const = default;
};

// Negative, zero or positive as a sorts before, equal to or after b.
int CompareText(std::string_view a, std::string_view b, TTextCase rule);

// The same with the Latin rule when ignoreCase is set, else exact.
inline int CompareText(std::string_view a, std::string_view b, bool ignoreCase) {
  return CompareText(a, b, ignoreCase ? TTextCase::Latin : TTextCase::Exact);
}

int CompareText(std::string_view a, std::string_view b, const TTextRule& rule);

// The code points of a UTF-8 text, lowered as CompareText does by the rule
// (under the Unicode rule: fully case-folded and composed).
std::u32string CodePoints(std::string_view text, TTextCase rule);
std::u32string CodePoints(std::string_view text, const TTextRule& rule);

}  // namespace zo
