/*
 * Runs statements and catalogue calls on a single ODBC statement handle and turns the result rows
 * into variants. Execute and the catalogue calls share one path: close the earlier result, require
 * a connection, trace, call the driver, then describe the result columns. Fetch relies on those
 * columns to decide how to read each value, so it follows a run. The connection decides whether
 * statement and parameter texts travel as UTF-8 bytes or as wide characters.
 */
#include "platform/OdbcStatement.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/FilePath.h"
#include "platform/OdbcColumnRead.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcError.h"
#include "platform/OdbcText.h"

namespace zo {

using odbc_detail::Check;
using odbc_detail::FromWide;
using odbc_detail::ToWide;

// Storage of one bound parameter; it must stay in place until the statement ran.
struct TOdbcStatement::TParameter {
  std::basic_string<SQLWCHAR> text;
  std::string narrow;  // a text as its own bytes, where the driver reads UTF-8
  TBlob bytes;
  std::int64_t integer = 0;
  double real = 0;
  unsigned char boolean = 0;
  SQL_TIMESTAMP_STRUCT timestamp{};
  // Byte length of a text or blob, or SQL_NULL_DATA for null. It stays 0 for the fixed-size types.
  SQLLEN indicator = 0;
};

TOdbcStatement::TOdbcStatement(TOdbcConnection& connection) : connection_(connection) {
  connection_.RequireConnected();
  Check(SQLAllocHandle(SQL_HANDLE_STMT, connection_.Handle(), &handle_), SQL_HANDLE_DBC,
        connection_.Handle(), "Allocating a statement");
}

TOdbcStatement::~TOdbcStatement() {
  if (handle_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, handle_);
}

// The driver holds addresses into parameters_, so its bindings are reset before that storage is
// cleared. The handle itself stays allocated for the next run.
void TOdbcStatement::Close() {
  SQLFreeStmt(handle_, SQL_CLOSE);
  SQLFreeStmt(handle_, SQL_RESET_PARAMS);
  parameters_.clear();
  sql_.clear();
  arguments_.clear();
  columns_.clear();
  row_.clear();
}

// Tracing comes before the driver call, so a catalogue call that fails is still seen by the hook.
void TOdbcStatement::BeginCatalogCall(const std::string& traceText) {
  Close();
  connection_.RequireConnected();
  connection_.Trace({TOdbcTraceEntry::TKind::Catalog, traceText, {}});
}

void TOdbcStatement::BindParameters(const std::vector<TVariant>& parameters) {
  // Sized once before the loop: growing the vector later would move the elements whose addresses
  // are already bound.
  parameters_.resize(parameters.size());
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const TVariant& value = parameters[i];
    TParameter& p = parameters_[i];
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN size = 1;
    SQLPOINTER data = nullptr;
    SQLLEN bufferLength = 0;
    const auto bindText = [&](const std::string& text) {
      if (connection_.Utf8Texts()) {
        // Bytes that are no UTF-8 (legacy Latin-1 data) reach the server
        // as they are, as the row holding them stores them.
        p.narrow = text;
        cType = SQL_C_CHAR;
        sqlType = SQL_VARCHAR;
        // An empty text declares size 1 but has indicator 0, so it arrives as an empty text and
        // not as NULL.
        size = std::max<SQLULEN>(p.narrow.size(), 1);
        data = p.narrow.data();
        bufferLength = static_cast<SQLLEN>(p.narrow.size());
        p.indicator = bufferLength;
        return;
      }
      p.text = ToWide(text);
      size = std::max<SQLULEN>(p.text.size(), 1);
      data = p.text.data();
      // Buffer length and indicator count bytes, while the size above counts characters.
      bufferLength = static_cast<SQLLEN>(p.text.size() * sizeof(SQLWCHAR));
      p.indicator = bufferLength;
    };
    switch (value.Type()) {
      case TVarType::Null:
        cType = SQL_C_CHAR;
        sqlType = SQL_VARCHAR;
        // The indicator alone makes the value NULL, so the data pointer can stay null.
        p.indicator = SQL_NULL_DATA;
        break;
      case TVarType::Boolean:
        p.boolean = value.AsBoolean() ? 1 : 0;
        cType = SQL_C_BIT;
        sqlType = SQL_BIT;
        data = &p.boolean;
        break;
      case TVarType::Integer:
        p.integer = value.Integer();
        cType = SQL_C_SBIGINT;
        sqlType = SQL_BIGINT;
        size = 19;
        data = &p.integer;
        break;
      case TVarType::Float:
        p.real = value.Float();
        cType = SQL_C_DOUBLE;
        sqlType = SQL_DOUBLE;
        size = 15;
        data = &p.real;
        break;
      case TVarType::DateTime: {
        // A time stamp of ODBC has no zone, nor an endless end: an instant
        // and 'infinity' go as their texts.
        if (const TDateTime instant = value.AsDateTime(); instant.utcOffset != kNoUtcOffset) {
          bindText(FormatIsoDateTime(instant) + FormatUtcOffset(instant.utcOffset));
          break;
        }
        if (!std::isfinite(value.AsDateTime().days)) {
          bindText(FormatIsoDateTime(value.AsDateTime()));
          break;
        }
        const TDateTimeParts parts = DecodeDateTime(value.AsDateTime());
        // The last field is the fraction in nanoseconds: 123 milliseconds and 456 microseconds
        // give 123456 * 1000 = 123456000.
        p.timestamp = {static_cast<SQLSMALLINT>(parts.year), static_cast<SQLUSMALLINT>(parts.month),
                       static_cast<SQLUSMALLINT>(parts.day), static_cast<SQLUSMALLINT>(parts.hour),
                       static_cast<SQLUSMALLINT>(parts.minute), static_cast<SQLUSMALLINT>(parts.second),
                       static_cast<SQLUINTEGER>(parts.millisecond * 1000 + parts.microsecond) * 1000};
        cType = SQL_C_TYPE_TIMESTAMP;
        sqlType = SQL_TYPE_TIMESTAMP;
        size = 23;
        data = &p.timestamp;
        bufferLength = sizeof p.timestamp;
        break;
      }
      case TVarType::Blob:
        p.bytes = value.AsBlob();
        // No bytes at a null address would go as NULL.
        p.bytes.reserve(1);
        cType = SQL_C_BINARY;
        sqlType = SQL_LONGVARBINARY;
        size = std::max<SQLULEN>(p.bytes.size(), 1);
        data = p.bytes.data();
        bufferLength = static_cast<SQLLEN>(p.bytes.size());
        p.indicator = bufferLength;
        break;
      case TVarType::String: bindText(value.String()); break;
    }
    // ODBC numbers parameters from 1. Only addresses are handed over here: the driver reads the
    // values and indicators when the statement runs, so parameters_ must not change until then.
    Check(SQLBindParameter(handle_, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, cType,
                           sqlType, size, 0, data, bufferLength, &p.indicator),
          SQL_HANDLE_STMT, handle_, "Binding a parameter");
  }
}

// Both arguments are taken by value because Close clears sql_ and arguments_: a caller may pass
// this statement's own Sql() and Parameters() to run it again.
void TOdbcStatement::Execute(std::string sql, std::vector<TVariant> parameters) {
  Close();
  connection_.RequireConnected();
  connection_.Trace({TOdbcTraceEntry::TKind::Statement, sql, parameters});
  sql_ = std::move(sql);
  arguments_ = std::move(parameters);
  BindParameters(arguments_);
  SQLRETURN result;
  if (connection_.Utf8Texts()) {
    // The driver call wants a non-const pointer, so it gets a copy and sql_ stays as it was given.
    std::string text = sql_;
    result = SQLExecDirect(handle_, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  } else {
    std::basic_string<SQLWCHAR> text = ToWide(sql_);
    result = SQLExecDirectW(handle_, text.data(), static_cast<SQLINTEGER>(text.size()));
  }
  // ODBC 3 returns SQL_NO_DATA for an UPDATE or DELETE that matched no rows, which is no failure.
  if (result != SQL_NO_DATA) Check(result, SQL_HANDLE_STMT, handle_, "Running a statement");
  DescribeResult();
}

// Prepares only: no parameters are bound, the trace hook is not called, and Sql() is empty
// afterwards because Close cleared it.
void TOdbcStatement::Describe(const std::string& sql) {
  Close();
  connection_.RequireConnected();
  SQLRETURN result;
  if (connection_.Utf8Texts()) {
    std::string text = sql;
    result = SQLPrepare(handle_, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  } else {
    std::basic_string<SQLWCHAR> text = ToWide(sql);
    result = SQLPrepareW(handle_, text.data(), static_cast<SQLINTEGER>(text.size()));
  }
  Check(result, SQL_HANDLE_STMT, handle_, "Preparing a statement");
  DescribeResult();
}

void TOdbcStatement::CatalogTables() {
  BeginCatalogCall("SQLTables");
  Check(SQLTablesW(handle_, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), SQL_HANDLE_STMT,
        handle_, "Listing tables");
  DescribeResult();
}

// SQLColumns reads the name as a pattern in which "_" stands for any one character and "%" for any
// run of them, so an unescaped T_1 would also match TA1.
void TOdbcStatement::CatalogColumns(const std::string& tablePattern) {
  BeginCatalogCall("SQLColumns " + tablePattern);
  std::basic_string<SQLWCHAR> table = ToWide(tablePattern);
  Check(SQLColumnsW(handle_, nullptr, 0, nullptr, 0, table.data(),
                    static_cast<SQLSMALLINT>(table.size()), nullptr, 0),
        SQL_HANDLE_STMT, handle_, "Listing columns");
  DescribeResult();
}

void TOdbcStatement::CatalogStatistics(const std::string& tableName) {
  BeginCatalogCall("SQLStatistics " + tableName);
  std::basic_string<SQLWCHAR> table = ToWide(tableName);
  // SQL_INDEX_ALL asks for unique and non-unique indexes alike. SQL_QUICK spares the server from
  // computing row and page counts just for this call.
  Check(SQLStatisticsW(handle_, nullptr, 0, nullptr, 0, table.data(),
                       static_cast<SQLSMALLINT>(table.size()), SQL_INDEX_ALL, SQL_QUICK),
        SQL_HANDLE_STMT, handle_, "Listing indexes");
  DescribeResult();
}

void TOdbcStatement::CatalogPrimaryKeys(const std::string& tableName) {
  BeginCatalogCall("SQLPrimaryKeys " + tableName);
  std::basic_string<SQLWCHAR> table = ToWide(tableName);
  Check(SQLPrimaryKeysW(handle_, nullptr, 0, nullptr, 0, table.data(),
                        static_cast<SQLSMALLINT>(table.size())),
        SQL_HANDLE_STMT, handle_, "Listing primary keys");
  DescribeResult();
}

void TOdbcStatement::CatalogTypes() {
  BeginCatalogCall("SQLGetTypeInfo");
  Check(SQLGetTypeInfoW(handle_, SQL_ALL_TYPES), SQL_HANDLE_STMT, handle_, "Listing column types");
  DescribeResult();
}

// A statement without a result set, such as an UPDATE, reports 0 columns and leaves columns_
// empty, which Fetch takes as no rows.
void TOdbcStatement::DescribeResult() {
  columns_.clear();
  SQLSMALLINT count = 0;
  Check(SQLNumResultCols(handle_, &count), SQL_HANDLE_STMT, handle_, "Reading the result columns");
  columns_.resize(count);
  // ODBC counts result columns from 1, columns_ from 0.
  for (SQLUSMALLINT i = 1; i <= count; ++i) {
    TOdbcColumnInfo& column = columns_[i - 1];
    SQLWCHAR name[256] = {};
    SQLSMALLINT nameLength = 0, type = 0, decimals = 0, nullable = 0;
    SQLULEN size = 0;
    Check(SQLDescribeColW(handle_, i, name, static_cast<SQLSMALLINT>(std::size(name)), &nameLength,
                          &type, &size, &decimals, &nullable),
          SQL_HANDLE_STMT, handle_, "Describing a result column");
    column.name = FromWide(name);
    column.sqlType = type;
    column.size = size;
    column.decimals = decimals;
    column.nullable = nullable != SQL_NO_NULLS;
    // This attribute and the type name below are optional: when the driver does not supply one,
    // the column keeps its default, false or an empty name.
    SQLLEN autoUnique = SQL_FALSE;
    if (SQL_SUCCEEDED(SQLColAttributeW(handle_, i, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr,
                                       &autoUnique)))
      column.autoUnique = autoUnique == SQL_TRUE;
    SQLWCHAR typeName[128] = {};
    SQLSMALLINT typeNameLength = 0;
    // This call takes the buffer size in bytes, unlike SQLDescribeColW above, which takes it in
    // characters.
    if (SQL_SUCCEEDED(SQLColAttributeW(handle_, i, SQL_DESC_TYPE_NAME, typeName, sizeof typeName,
                                       &typeNameLength, nullptr)))
      column.typeName = FromWide(typeName);
  }
}

// When several columns share a name, the first one is found.
int TOdbcStatement::FindColumn(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (EqualsIgnoringCase(columns_[i].name, name)) return static_cast<int>(i);
  return -1;
}

bool TOdbcStatement::Fetch() {
  // The old row goes first, so after the end of the result or a failure Value throws instead of
  // returning stale data.
  row_.clear();
  // Without result columns there is no cursor, and SQLFetch would report an error.
  if (columns_.empty()) return false;
  const SQLRETURN result = SQLFetch(handle_);
  if (result == SQL_NO_DATA) return false;
  Check(result, SQL_HANDLE_STMT, handle_, "Fetching a row");
  row_.reserve(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i)
    row_.push_back(odbc_detail::ReadColumnData(handle_, static_cast<SQLUSMALLINT>(i + 1),
                                               odbc_detail::ReadKindOf(columns_[i].sqlType, columns_[i].size,
                                                                       connection_.TimesAsStamps()),
                                               connection_.Utf8Texts()));
  return true;
}

// A failing call also gives -1, so asking for the count does not throw.
std::int64_t TOdbcStatement::RowCount() const {
  SQLLEN count = -1;
  if (!SQL_SUCCEEDED(SQLRowCount(handle_, &count))) return -1;
  return count;
}

}  // namespace zo
