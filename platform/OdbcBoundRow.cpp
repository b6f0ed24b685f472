#include "platform/OdbcBoundRow.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <cstring>
#include <utility>

#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"
#include "platform/OdbcText.h"

namespace zo {

using odbc_detail::Check;
using odbc_detail::TReadAs;

namespace {

// Room for a text or binary value; a longer one is read again whole. Most
// values of a table fit, and the buffers of a block stay in the cache.
constexpr SQLLEN kBoundBytes = 1024;
constexpr SQLULEN kBlockRows = 64;

SQLUINTEGER GetDataExtensions(SQLHDBC connection) {
  SQLUINTEGER extensions = 0;
  if (!SQL_SUCCEEDED(SQLGetInfo(connection, SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr)))
    return 0;
  return extensions;
}

// The C type a column of this kind is bound as, and the bytes of its value.
std::pair<SQLSMALLINT, SQLLEN> BufferOf(TReadAs kind, bool utf8Texts) {
  switch (kind) {
    case TReadAs::Boolean: return {SQL_C_BIT, sizeof(unsigned char)};
    case TReadAs::Integer: return {SQL_C_SBIGINT, sizeof(std::int64_t)};
    case TReadAs::Float: return {SQL_C_DOUBLE, sizeof(double)};
    case TReadAs::Date: return {SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT)};
    case TReadAs::Time: return {SQL_C_TYPE_TIME, sizeof(SQL_TIME_STRUCT)};
    case TReadAs::Timestamp: return {SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT)};
    case TReadAs::Binary: return {SQL_C_BINARY, kBoundBytes};
    case TReadAs::Text: break;
  }
  return {utf8Texts ? SQL_C_CHAR : SQL_C_WCHAR, kBoundBytes};
}

template <typename T>
T ValueAt(const std::vector<char>& values, SQLULEN row) {
  T value;
  std::memcpy(&value, values.data() + row * sizeof(T), sizeof value);
  return value;
}

}  // namespace

TOdbcBoundRow::TOdbcBoundRow(TOdbcStatement& statement)
    : handle_(statement.Handle()), utf8Texts_(statement.Connection().Utf8Texts()), columns_(statement.Columns().size()) {
  // A value too long for its buffer is read again with SQLGetData: of a
  // bound column (SQL_GD_BOUND), and of a row of a block (SQL_GD_BLOCK).
  const SQLUINTEGER extensions = GetDataExtensions(statement.Connection().Handle());
  bound_ = (extensions & SQL_GD_BOUND) != 0;
  if (bound_ && (extensions & SQL_GD_BLOCK) != 0 && !columns_.empty() &&
      SQL_SUCCEEDED(SQLSetStmtAttr(handle_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kBlockRows), 0)))
    blockRows_ = kBlockRows;
  rowStatus_.resize(blockRows_);
  for (std::size_t i = 0; i < columns_.size(); ++i)
    columns_[i].kind = odbc_detail::ReadKindOf(statement.Columns()[i].sqlType);
  if (!bound_) return;
  try {
    Check(SQLSetStmtAttr(handle_, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0), SQL_HANDLE_STMT, handle_,
          "Setting the rows fetched");
    Check(SQLSetStmtAttr(handle_, SQL_ATTR_ROW_STATUS_PTR, rowStatus_.data(), 0), SQL_HANDLE_STMT, handle_,
          "Setting the row states");
    for (std::size_t i = 0; i < columns_.size(); ++i) Bind(static_cast<SQLUSMALLINT>(i + 1), columns_[i]);
  } catch (...) {
    // The statement keeps no pointer into buffers that go with this reader.
    Unbind();
    throw;
  }
}

TOdbcBoundRow::~TOdbcBoundRow() {
  if (bound_) Unbind();
}

void TOdbcBoundRow::Unbind() {
  SQLFreeStmt(handle_, SQL_UNBIND);
  SQLSetStmtAttr(handle_, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
  SQLSetStmtAttr(handle_, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
  if (blockRows_ > 1) SQLSetStmtAttr(handle_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
}

void TOdbcBoundRow::Bind(SQLUSMALLINT number, TColumn& column) {
  const auto [cType, width] = BufferOf(column.kind, utf8Texts_);
  column.cType = cType;
  column.width = width;
  column.values.resize(static_cast<std::size_t>(width) * blockRows_);
  column.indicators.resize(blockRows_);
  Check(SQLBindCol(handle_, number, cType, column.values.data(), width, column.indicators.data()), SQL_HANDLE_STMT,
        handle_, "Binding a result column");
}

bool TOdbcBoundRow::Fetch() {
  values_.clear();
  if (columns_.empty()) return false;
  if (bound_ && row_ + 1 < fetched_) {
    ++row_;
    positioned_ = false;
  } else {
    const SQLRETURN result = SQLFetch(handle_);
    if (result == SQL_NO_DATA) return false;
    Check(result, SQL_HANDLE_STMT, handle_, "Fetching a row");
    row_ = 0;
    positioned_ = true;
  }
  // A row the driver could not deliver fails as a failed fetch would.
  if (bound_ && rowStatus_[row_] == SQL_ROW_ERROR) Check(SQL_ERROR, SQL_HANDLE_STMT, handle_, "Fetching a row");
  for (std::size_t i = 0; i < columns_.size(); ++i) Decode(static_cast<SQLUSMALLINT>(i + 1), columns_[i]);
  return true;
}

bool TOdbcBoundRow::Fits(const TColumn& column, SQLLEN indicator) const {
  if (indicator == SQL_NO_TOTAL) return false;
  // A text leaves room for the terminator the driver adds.
  switch (column.cType) {
    case SQL_C_BINARY: return indicator <= column.width;
    case SQL_C_WCHAR: return indicator + static_cast<SQLLEN>(sizeof(SQLWCHAR)) <= column.width;
    default: return indicator < column.width;
  }
}

void TOdbcBoundRow::ReadWhole(SQLUSMALLINT number, TColumn& column) {
  if (!positioned_) {
    Check(SQLSetPos(handle_, static_cast<SQLSETPOSIROW>(row_ + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE),
          SQL_HANDLE_STMT, handle_, "Positioning on a row");
    positioned_ = true;
  }
  column.readWhole = odbc_detail::ReadColumnData(handle_, number, column.kind, utf8Texts_);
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

void TOdbcBoundRow::Decode(SQLUSMALLINT number, TColumn& column) {
  if (!bound_) {
    ReadWhole(number, column);
    return;
  }
  const SQLLEN indicator = column.indicators[row_];
  if (indicator == SQL_NULL_DATA) {
    column.type = TVarType::Null;
    return;
  }
  const auto dateTime = [&column](const TVariant& value) {
    column.type = value.Type();
    if (!value.IsNull()) column.real = value.AsDateTime().days;
  };
  switch (column.kind) {
    case TReadAs::Boolean:
      column.type = TVarType::Boolean;
      column.integer = ValueAt<unsigned char>(column.values, row_) != 0;
      return;
    case TReadAs::Integer:
      column.type = TVarType::Integer;
      column.integer = ValueAt<std::int64_t>(column.values, row_);
      return;
    case TReadAs::Float:
      column.type = TVarType::Float;
      column.real = ValueAt<double>(column.values, row_);
      return;
    case TReadAs::Date: {
      const auto d = ValueAt<SQL_DATE_STRUCT>(column.values, row_);
      dateTime(odbc_detail::DateTimeOf(d.year, d.month, d.day, 0, 0, 0, 0));
      return;
    }
    case TReadAs::Time: {
      const auto t = ValueAt<SQL_TIME_STRUCT>(column.values, row_);
      dateTime(odbc_detail::DateTimeOf(1899, 12, 30, t.hour, t.minute, t.second, 0));
      return;
    }
    case TReadAs::Timestamp: {
      const auto s = ValueAt<SQL_TIMESTAMP_STRUCT>(column.values, row_);
      dateTime(odbc_detail::DateTimeOf(s.year, s.month, s.day, s.hour, s.minute, s.second, s.fraction));
      return;
    }
    case TReadAs::Binary:
    case TReadAs::Text: break;
  }
  if (!Fits(column, indicator)) {
    ReadWhole(number, column);
    return;
  }
  const char* bytes = column.values.data() + row_ * static_cast<SQLULEN>(column.width);
  const auto length = static_cast<std::size_t>(indicator);
  column.type = column.kind == TReadAs::Binary ? TVarType::Blob : TVarType::String;
  if (column.cType != SQL_C_WCHAR) {
    column.bytes = {bytes, length};
    return;
  }
  odbc_detail::FromWide(reinterpret_cast<const SQLWCHAR*>(bytes), length / sizeof(SQLWCHAR), column.text);
  column.bytes = column.text;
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
