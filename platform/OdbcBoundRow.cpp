#include "platform/OdbcBoundRow.h"

#include <sqlext.h>
#include <sqlucode.h>

#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"
#include "platform/OdbcText.h"

namespace zo {

using odbc_detail::Check;
using odbc_detail::TReadAs;

namespace {

// Room for a text or binary value; a longer one is read again whole. Most
// values of a table fit, and the buffers of a row stay in the cache.
constexpr std::size_t kBoundBytes = 1024;

// Whether the driver reads a bound column again with SQLGetData, from its
// first byte (ODBC's SQL_GD_BOUND).
bool RereadsBoundColumns(SQLHDBC connection) {
  SQLUINTEGER extensions = 0;
  return SQL_SUCCEEDED(SQLGetInfo(connection, SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr)) &&
         (extensions & SQL_GD_BOUND) != 0;
}

}  // namespace

TOdbcBoundRow::TOdbcBoundRow(TOdbcStatement& statement)
    : handle_(statement.Handle()),
      utf8Texts_(statement.Connection().Utf8Texts()),
      bound_(RereadsBoundColumns(statement.Connection().Handle())),
      columns_(statement.Columns().size()) {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    columns_[i].kind = odbc_detail::ReadKindOf(statement.Columns()[i].sqlType);
    if (bound_) Bind(static_cast<SQLUSMALLINT>(i + 1), columns_[i]);
  }
}

TOdbcBoundRow::~TOdbcBoundRow() {
  if (bound_) SQLFreeStmt(handle_, SQL_UNBIND);
}

void TOdbcBoundRow::Bind(SQLUSMALLINT number, TColumn& column) {
  void* target = &column.fixed;
  SQLLEN size = sizeof column.fixed;
  switch (column.kind) {
    case TReadAs::Boolean: column.cType = SQL_C_BIT; break;
    case TReadAs::Integer: column.cType = SQL_C_SBIGINT; break;
    case TReadAs::Float: column.cType = SQL_C_DOUBLE; break;
    case TReadAs::Date: column.cType = SQL_C_TYPE_DATE; break;
    case TReadAs::Time: column.cType = SQL_C_TYPE_TIME; break;
    case TReadAs::Timestamp: column.cType = SQL_C_TYPE_TIMESTAMP; break;
    case TReadAs::Binary:
    case TReadAs::Text:
      column.cType = column.kind == TReadAs::Binary ? SQL_C_BINARY : utf8Texts_ ? SQL_C_CHAR : SQL_C_WCHAR;
      column.buffer.resize(kBoundBytes);
      target = column.buffer.data();
      size = static_cast<SQLLEN>(column.buffer.size());
      break;
  }
  Check(SQLBindCol(handle_, number, column.cType, target, size, &column.indicator), SQL_HANDLE_STMT, handle_,
        "Binding a result column");
}

bool TOdbcBoundRow::Fetch() {
  values_.clear();
  if (columns_.empty()) return false;
  const SQLRETURN result = SQLFetch(handle_);
  if (result == SQL_NO_DATA) return false;
  Check(result, SQL_HANDLE_STMT, handle_, "Fetching a row");
  for (std::size_t i = 0; i < columns_.size(); ++i) Decode(static_cast<SQLUSMALLINT>(i + 1), columns_[i]);
  return true;
}

bool TOdbcBoundRow::Fits(const TColumn& column) const {
  if (column.indicator == SQL_NO_TOTAL) return false;
  const auto length = static_cast<std::size_t>(column.indicator);
  // A text leaves room for the terminator the driver adds.
  switch (column.cType) {
    case SQL_C_BINARY: return length <= column.buffer.size();
    case SQL_C_WCHAR: return length + sizeof(SQLWCHAR) <= column.buffer.size();
    default: return length < column.buffer.size();
  }
}

void TOdbcBoundRow::Decode(SQLUSMALLINT number, TColumn& column) {
  if (!bound_) {
    column.readWhole = odbc_detail::ReadColumnData(handle_, number, column.kind, utf8Texts_);
    DecodeVariant(column);
    return;
  }
  if (column.indicator == SQL_NULL_DATA) {
    column.type = TVarType::Null;
    return;
  }
  const auto dateTime = [&column](const TVariant& value) {
    column.type = value.Type();
    if (!value.IsNull()) column.real = value.AsDateTime().days;
  };
  const auto& fixed = column.fixed;
  switch (column.kind) {
    case TReadAs::Boolean:
      column.type = TVarType::Boolean;
      column.integer = fixed.boolean != 0;
      return;
    case TReadAs::Integer:
      column.type = TVarType::Integer;
      column.integer = fixed.integer;
      return;
    case TReadAs::Float:
      column.type = TVarType::Float;
      column.real = fixed.real;
      return;
    case TReadAs::Date:
      dateTime(odbc_detail::DateTimeOf(fixed.date.year, fixed.date.month, fixed.date.day, 0, 0, 0, 0));
      return;
    case TReadAs::Time:
      dateTime(odbc_detail::DateTimeOf(1899, 12, 30, fixed.time.hour, fixed.time.minute, fixed.time.second, 0));
      return;
    case TReadAs::Timestamp:
      dateTime(odbc_detail::DateTimeOf(fixed.timestamp.year, fixed.timestamp.month, fixed.timestamp.day,
                                       fixed.timestamp.hour, fixed.timestamp.minute, fixed.timestamp.second,
                                       fixed.timestamp.fraction));
      return;
    case TReadAs::Binary:
    case TReadAs::Text: break;
  }
  if (!Fits(column)) {
    column.readWhole = column.kind == TReadAs::Binary ? odbc_detail::ReadBinaryData(handle_, number)
                                                      : odbc_detail::ReadTextData(handle_, number, utf8Texts_);
    DecodeVariant(column);
    return;
  }
  const auto length = static_cast<std::size_t>(column.indicator);
  column.type = column.kind == TReadAs::Binary ? TVarType::Blob : TVarType::String;
  if (column.cType != SQL_C_WCHAR) {
    column.bytes = {column.buffer.data(), length};
    return;
  }
  odbc_detail::FromWide(reinterpret_cast<const SQLWCHAR*>(column.buffer.data()), length / sizeof(SQLWCHAR),
                        column.text);
  column.bytes = column.text;
}

void TOdbcBoundRow::DecodeVariant(TColumn& column) {
  const TVariant& value = column.readWhole;
  column.type = value.Type();
  switch (column.type) {
    case TVarType::Null: break;
    case TVarType::Boolean: column.integer = value.AsBoolean(); break;
    case TVarType::Integer: column.integer = value.Integer(); break;
    case TVarType::Float: column.real = value.Float(); break;
    case TVarType::DateTime: column.real = value.AsDateTime().days; break;
    case TVarType::String: column.bytes = value.String(); break;
    case TVarType::Blob:
      column.bytes = {reinterpret_cast<const char*>(value.Blob().data()), value.Blob().size()};
      break;
  }
}

TVariant TOdbcBoundRow::Value(std::size_t column) const {
  const TColumn& c = columns_[column];
  switch (c.type) {
    case TVarType::Null: return {};
    case TVarType::Boolean: return c.integer != 0;
    case TVarType::Integer: return c.integer;
    case TVarType::Float: return c.real;
    case TVarType::DateTime: return TDateTime{c.real};
    case TVarType::String: return c.bytes;
    case TVarType::Blob: return TBlob(c.bytes.begin(), c.bytes.end());
  }
  return {};
}

std::vector<TVariant>& TOdbcBoundRow::Values() {
  if (values_.empty())
    for (std::size_t i = 0; i < columns_.size(); ++i) values_.push_back(Value(i));
  return values_;
}

}  // namespace zo
