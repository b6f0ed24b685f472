#include "app/data/CaseSensitiveColumns.h"

#include <optional>

#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

// Asks the columns in one statement; nothing when the server refuses it. A
// result column of a union takes the collation of the table's column, so
// comparing the probe row 'a' with 'A' there asks that collation without
// reading any row of the table.
std::optional<std::vector<bool>> AskCollations(TOdbcConnection& connection, const std::string& table,
                                               const std::vector<std::string>& columns) {
  const TSqlDialect& dialect = connection.Dialect();
  std::string tests, names, probes;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string alias = "c" + std::to_string(i);
    const char* separator = i == 0 ? "" : ", ";
    tests += separator + ("CASE WHEN " + alias + " = 'A' THEN 0 ELSE 1 END");
    names += separator + (dialect.Identifier(columns[i]) + " AS " + alias);
    probes += separator + std::string("'a'");
  }
  try {
    TOdbcStatement statement(connection);
    statement.Execute("SELECT " + tests + " FROM (SELECT " + names + " FROM " + table +
                      " WHERE 1 = 0 UNION ALL SELECT " + probes + ") probe");
    if (!statement.Fetch()) return std::nullopt;
    std::vector<bool> result;
    for (std::size_t i = 0; i < columns.size(); ++i)
      result.push_back(statement.Value(static_cast<int>(i)).AsInteger() != 0);
    return result;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<bool> CaseSensitiveColumns(TOdbcConnection& connection, const std::string& table,
                                       const std::vector<std::string>& columns) {
  if (columns.empty()) return {};
  if (auto all = AskCollations(connection, table, columns)) return *all;
  // One column whose type takes no text ('a' is no uuid, json has no "=")
  // fails the statement for all: each column is then asked alone.
  std::vector<bool> result;
  for (const std::string& column : columns) {
    const auto one = AskCollations(connection, table, {column});
    result.push_back(one ? one->front() : true);
  }
  return result;
}

}  // namespace zo
