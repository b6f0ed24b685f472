#pragma once
// One ODBC statement on a connection: a statement run with bound parameters,
// or a catalogue call, and the rows of its result. Each fetched row is read
// whole, every column as the value kind of its SQL type.

#include <sql.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Variant.h"

namespace zo {

class TOdbcConnection;

struct TOdbcColumnInfo {
  std::string name;
  int sqlType = 0;
  std::uint64_t size = 0;
  int decimals = 0;
  bool nullable = true;
  bool autoUnique = false;  // a server-generated value (identity, serial, counter)
  std::string typeName;
};

class TOdbcStatement {
 public:
  explicit TOdbcStatement(TOdbcConnection& connection);
  ~TOdbcStatement();
  TOdbcStatement(const TOdbcStatement&) = delete;
  TOdbcStatement& operator=(const TOdbcStatement&) = delete;

  TOdbcConnection& Connection() const { return connection_; }
  SQLHSTMT Handle() const { return handle_; }

  // Runs the statement; its "?" markers take the parameters in order. Any
  // result of an earlier run is closed first.
  void Execute(std::string sql, std::vector<TVariant> parameters = {});
  // Learns the result columns of a statement from the driver without running
  // it: Columns() then names and types them; nothing can be fetched.
  void Describe(const std::string& sql);
  // The statement last run and its parameters, to run it again.
  const std::string& Sql() const { return sql_; }
  const std::vector<TVariant>& Parameters() const { return arguments_; }
  // Catalogue calls with the result sets ODBC defines for them. Pattern
  // arguments must already be escaped by the caller.
  void CatalogTables();
  void CatalogColumns(const std::string& tablePattern);
  void CatalogStatistics(const std::string& table);
  void CatalogPrimaryKeys(const std::string& table);
  // The column types the driver knows (SQLGetTypeInfo, every type).
  void CatalogTypes();

  const std::vector<TOdbcColumnInfo>& Columns() const { return columns_; }
  // Index of the result column of that name, compared ignoring case; -1 when none.
  int FindColumn(std::string_view name) const;

  // Moves to the next row of the result; false at its end.
  bool Fetch();
  // Value of a column (0-based) of the current row.
  const TVariant& Value(int column) const { return row_.at(column); }
  const std::vector<TVariant>& Row() const { return row_; }
  // The current row for a caller that moves its values out; the next Fetch
  // replaces them.
  std::vector<TVariant>& Row() { return row_; }

  // Rows changed by the last UPDATE, INSERT or DELETE (-1 when unknown).
  std::int64_t RowCount() const;

  // Closes the result and forgets the parameters.
  void Close();

 private:
  struct TParameter;
  void BeginCatalogCall(const std::string& traceText);
  void BindParameters(const std::vector<TVariant>& parameters);
  void DescribeResult();

  TOdbcConnection& connection_;
  SQLHSTMT handle_ = SQL_NULL_HSTMT;
  std::vector<TParameter> parameters_;
  std::string sql_;
  std::vector<TVariant> arguments_;
  std::vector<TOdbcColumnInfo> columns_;
  std::vector<TVariant> row_;
};

}  // namespace zo
