#include "app/data/ColumnTextRules.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

// Pairs that some rule a server may follow holds equal and another does not.
constexpr std::array<std::pair<const char*, const char*>, 15> kTellingPairs = {{
    {"a", "A"},
    {"b", "a"},
    {"\u00E9", "\u00C9"},        // é É
    {"\u03C3", "\u03A3"},        // σ Σ
    {"\uFF21", "a"},             // full-width A
    {"\uFB01", "fi"},            // ligature fi
    {"\u00E9", "e\u0301"},       // composed and decomposed é
    {"\u00DF", "ss"},            // ß
    {"i", "I"},                  // apart in Turkish
    {"\u0131", "I"},             // dotless i, together in Turkish
    {"e", "\u00E9"},             // together without accents
    {"a", "a "},                 // together in fixed-length texts
    {"a", "a\t"},
    {"1", "01"},                 // together by numeric value
    {"a-b", "ab"},               // together where punctuation is ignored
}};

std::string Quoted(const char* text) { return "'" + std::string(text) + "'"; }

// The server's answers, pair by pair, for each column; nothing when the
// server refuses the statement. A result column of a union takes the type
// and collation of the table's column, so comparing the probe rows there asks
// that column's "=" without reading any row of the table.
std::optional<std::vector<std::vector<bool>>> AskServer(TOdbcConnection& connection, const std::string& table,
                                                        const std::vector<std::string>& columns) {
  const TSqlDialect& dialect = connection.Dialect();
  std::string tests, names;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string left = "a" + std::to_string(i), right = "b" + std::to_string(i);
    const std::string column = dialect.Identifier(columns[i]);
    tests += ", CASE WHEN " + left + " = " + right + " THEN 1 ELSE 0 END";
    names += ", " + column + " AS " + left + ", " + column + " AS " + right;
  }
  std::string probes;
  for (std::size_t pair = 0; pair < kTellingPairs.size(); ++pair) {
    probes += " UNION ALL SELECT " + std::to_string(pair);
    for (std::size_t i = 0; i < columns.size(); ++i)
      probes += ", " + Quoted(kTellingPairs[pair].first) + ", " + Quoted(kTellingPairs[pair].second);
  }
  try {
    TOdbcStatement statement(connection);
    statement.Execute("SELECT n" + tests + " FROM (SELECT 0 AS n" + names + " FROM " + table + " WHERE 1 = 0" +
                      probes + ") probe ORDER BY n");
    std::vector<std::vector<bool>> equal(columns.size(), std::vector<bool>(kTellingPairs.size()));
    std::size_t rows = 0;
    for (; statement.Fetch(); ++rows) {
      const auto pair = static_cast<std::size_t>(statement.Value(0).AsInteger());
      if (pair >= kTellingPairs.size()) return std::nullopt;
      for (std::size_t i = 0; i < columns.size(); ++i)
        equal[i][pair] = statement.Value(static_cast<int>(i) + 1).AsInteger() != 0;
    }
    if (rows != kTellingPairs.size()) return std::nullopt;
    return equal;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

TTextRule RuleAnswering(const std::vector<bool>& serverEqual) {
  for (bool blanksIgnored : {false, true}) {
    for (TTextCase textCase : {TTextCase::Exact, TTextCase::Ascii, TTextCase::Latin, TTextCase::Unicode}) {
      const TTextRule rule(textCase, blanksIgnored);
      bool agrees = true;
      for (std::size_t pair = 0; pair < kTellingPairs.size() && agrees; ++pair)
        agrees = (CompareText(kTellingPairs[pair].first, kTellingPairs[pair].second, rule) == 0) == serverEqual[pair];
      if (agrees) return rule;
    }
  }
  return TTextCase::Exact;
}

}  // namespace

std::vector<TTextRule> ColumnTextRules(TOdbcConnection& connection, const std::string& table,
                                       const std::vector<std::string>& columns) {
  if (columns.empty()) return {};
  std::vector<TTextRule> rules;
  if (const auto all = AskServer(connection, table, columns)) {
    for (const std::vector<bool>& answers : *all) rules.push_back(RuleAnswering(answers));
    return rules;
  }
  // One column whose type takes no text ('a' is no uuid, json has no "=")
  // fails the statement for all: each column is then asked alone.
  for (const std::string& column : columns) {
    const auto one = AskServer(connection, table, {column});
    rules.push_back(one ? RuleAnswering(one->front()) : TTextRule(TTextCase::Exact));
  }
  return rules;
}

}  // namespace zo
