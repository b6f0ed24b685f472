#include "app/data/CaseSensitiveColumns.h"

#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"

namespace zo {

std::vector<bool> CaseSensitiveColumns(TOdbcConnection& connection, const std::string& table,
                                       const std::vector<std::string>& columns) {
  if (columns.empty()) return {};
  // A result column of a union takes the collation of the table's column, so
  // comparing the probe row 'a' with 'A' there asks that collation without
  // reading any row of the table.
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
    if (!statement.Fetch()) return {};
    std::vector<bool> result;
    for (std::size_t i = 0; i < columns.size(); ++i) result.push_back(statement.Value(static_cast<int>(i)).AsInteger() != 0);
    return result;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace zo
