#pragma once
// How the server compares the texts of each column of a table, as one of the
// rules memory can follow.

#include <string>
#include <vector>

#include "platform/TextCompare.h"

namespace zo {

class TOdbcConnection;

// One rule per column given: the rule that answers as the server's "=" and
// "<" on every pair of a set of telling texts (case, accents, other scripts,
// width, ligatures, composed and decomposed accents, the Turkish i, trailing
// blanks, digits, punctuation, the order of capitals, small letters and
// accents). Where no rule answers as the server's "=" does (accent-insensitive
// or Turkish collations) or the server cannot say (a column whose type takes
// no text), the exact rule: a key found in memory then never matches a row
// the server's "=" would not. A rule whose order is not the server's "<" says
// so (orderKnown false). Beside them, whether each of `conditions` (SQL
// truth values on the table, each asked once) holds: one statement asks
// both, so that an open that needs both waits for the server once.
struct TColumnAnswers {
  std::vector<TTextRule> rules;
  std::vector<bool> holds;
};
TColumnAnswers ColumnTextRules(TOdbcConnection& connection, const std::string& table,
                               const std::vector<std::string>& columns, const std::vector<std::string>& conditions);

}  // namespace zo
