#include "app/data/ColumnTextRules.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

// Pairs that some rule a server may follow holds equal and another does not,
// or orders one way and another the other way.
constexpr std::array<std::pair<const char*, const char*>, 19> kTellingPairs = {{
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
    {"B", "a"},                  // capitals first by code point, after a without case
    {"_x", "Z"},                 // the underscore between the capitals and the small letters
    {"\u00E9", "f"},             // é after every ASCII letter by code point
    {"\u00E9", "e\u0302"},       // é ê, decomposed: by code point the other way
}};

// The server's answers on one pair of one column.
struct TServerAnswer {
  bool equal = false;
  bool less = false;
};

std::string Quoted(const char* text) { return "'" + std::string(text) + "'"; }

// The conditions' answers as one text, '1' where one holds, '0' where not.
std::string HoldsText(const std::vector<std::string>& conditions) {
  std::string text;
  for (const std::string& condition : conditions)
    text += (text.empty() ? "" : " || ") + ("CASE WHEN " + condition + " THEN '1' ELSE '0' END");
  return text;
}

std::vector<bool> HoldsOfText(const TVariant& value, std::size_t count) {
  const std::string text = value.IsNull() ? std::string() : value.AsString();
  std::vector<bool> holds(count);
  for (std::size_t i = 0; i < count && i < text.size(); ++i) holds[i] = text[i] == '1';
  return holds;
}

// The server's answers, pair by pair, for each column, and whether each
// condition holds; nothing when the server refuses the statement. A result
// column of a union takes the type and collation of the table's column, so
// comparing the probe rows there asks that column's "=" and "<" without
// reading any row of the table. The conditions come in the first row only,
// as one text of a digit each, so that the other rows carry no more values.
struct TServerAnswers {
  std::vector<std::vector<TServerAnswer>> columns;
  std::vector<bool> holds;
};

std::optional<TServerAnswers> AskServer(TOdbcConnection& connection, const std::string& table,
                                        const std::vector<std::string>& columns,
                                        const std::vector<std::string>& conditions) {
  const TSqlDialect& dialect = connection.Dialect();
  std::string tests, names;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string left = "a" + std::to_string(i), right = "b" + std::to_string(i);
    const std::string column = dialect.Identifier(columns[i]);
    tests += ", CASE WHEN " + left + " = " + right + " THEN 1 ELSE 0 END";
    tests += ", CASE WHEN " + left + " < " + right + " THEN 1 ELSE 0 END";
    names += ", " + column + " AS " + left + ", " + column + " AS " + right;
  }
  if (!conditions.empty()) tests += ", CASE WHEN n = 0 THEN " + HoldsText(conditions) + " END";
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
    TServerAnswers answers{std::vector<std::vector<TServerAnswer>>(columns.size(),
                                                                   std::vector<TServerAnswer>(kTellingPairs.size())),
                           std::vector<bool>(conditions.size())};
    std::size_t rows = 0;
    for (; statement.Fetch(); ++rows) {
      const auto pair = static_cast<std::size_t>(statement.Value(0).AsInteger());
      if (pair >= kTellingPairs.size()) return std::nullopt;
      for (std::size_t i = 0; i < columns.size(); ++i) {
        answers.columns[i][pair].equal = statement.Value(static_cast<int>(2 * i) + 1).AsInteger() != 0;
        answers.columns[i][pair].less = statement.Value(static_cast<int>(2 * i) + 2).AsInteger() != 0;
      }
      if (pair == 0 && !conditions.empty())
        answers.holds = HoldsOfText(statement.Value(static_cast<int>(2 * columns.size()) + 1), conditions.size());
    }
    if (rows != kTellingPairs.size()) return std::nullopt;
    return answers;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Whether each condition holds, asked alone; a statement the server refuses
// fails the caller.
std::vector<bool> ConditionsHold(TOdbcConnection& connection, const std::vector<std::string>& conditions) {
  if (conditions.empty()) return {};
  TOdbcStatement statement(connection);
  statement.Execute("SELECT " + HoldsText(conditions));
  return statement.Fetch() ? HoldsOfText(statement.Value(0), conditions.size()) : std::vector<bool>(conditions.size());
}

bool AgreesOnEquality(const TTextRule& rule, const std::vector<TServerAnswer>& server) {
  for (std::size_t pair = 0; pair < kTellingPairs.size(); ++pair)
    if ((CompareText(kTellingPairs[pair].first, kTellingPairs[pair].second, rule) == 0) != server[pair].equal)
      return false;
  return true;
}

bool AgreesOnOrder(const TTextRule& rule, const std::vector<TServerAnswer>& server) {
  for (std::size_t pair = 0; pair < kTellingPairs.size(); ++pair)
    if ((CompareText(kTellingPairs[pair].first, kTellingPairs[pair].second, rule) < 0) != server[pair].less)
      return false;
  return true;
}

// The first rule that answers as the server on "=" and "<"; else the first
// on "=" alone, or the exact rule, with the order unknown.
TTextRule RuleAnswering(const std::vector<TServerAnswer>& server) {
  std::optional<TTextRule> equalOnly;
  for (bool blanksIgnored : {false, true}) {
    for (TTextCase textCase :
         {TTextCase::Exact, TTextCase::Ascii, TTextCase::Latin, TTextCase::Lower, TTextCase::Unicode}) {
      const TTextRule rule(textCase, blanksIgnored);
      if (!AgreesOnEquality(rule, server)) continue;
      if (AgreesOnOrder(rule, server)) return rule;
      if (!equalOnly) equalOnly = rule;
    }
  }
  TTextRule rule = equalOnly.value_or(TTextRule(TTextCase::Exact));
  rule.orderKnown = AgreesOnOrder(rule, server);
  return rule;
}

TTextRule UnknownOrder() {
  TTextRule rule(TTextCase::Exact);
  rule.orderKnown = false;
  return rule;
}

}  // namespace

TColumnAnswers ColumnTextRules(TOdbcConnection& connection, const std::string& table,
                               const std::vector<std::string>& columns, const std::vector<std::string>& conditions) {
  if (columns.empty()) return {{}, ConditionsHold(connection, conditions)};
  TColumnAnswers answers;
  if (auto all = AskServer(connection, table, columns, conditions)) {
    for (const std::vector<TServerAnswer>& column : all->columns) answers.rules.push_back(RuleAnswering(column));
    answers.holds = std::move(all->holds);
    return answers;
  }
  // One column whose type takes no text ('a' is no uuid, json has no "=")
  // fails the statement for all: each column is then asked alone.
  for (const std::string& column : columns) {
    const auto one = AskServer(connection, table, {column}, {});
    answers.rules.push_back(one ? RuleAnswering(one->columns.front()) : UnknownOrder());
  }
  answers.holds = ConditionsHold(connection, conditions);
  return answers;
}

}  // namespace zo
