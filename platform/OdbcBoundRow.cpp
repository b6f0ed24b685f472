#include "platform/OdbcBoundRow.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"
#include "platform/OdbcText.h"

namespace zo {

using odbc_detail::Check;
using odbc_detail::TReadAs;

namespace {

// Room for a text or binary value of undeclared or large size; a longer one
// is read again whole. Most values of a table fit, and the buffers of a
// block stay in the cache.
constexpr SQLLEN kBoundBytes = 1024;
constexpr SQLLEN kBlockBytes = 128 * 1024;
constexpr SQLLEN kMaxBlockRows = 256;
constexpr const char* kRowsChanged = "The rows of a result changed while it was read again";

SQLUINTEGER GetDataExtensions(SQLHDBC connection) {
  SQLUINTEGER extensions = 0;
  if (!SQL_SUCCEEDED(SQLGetInfo(connection, SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr)))
    return 0;
  return extensions;
}

// Bytes of the longest text of `characters` characters, with the terminator
// the driver adds: four a character in UTF-8, two UTF-16 units in wide
// texts. 0 when no buffer of ours would be that large.
SQLLEN TextBytes(std::uint64_t characters, bool utf8Texts) {
  if (characters == 0 || characters > static_cast<std::uint64_t>(kBoundBytes)) return 0;
  const auto size = static_cast<SQLLEN>(characters);
  const SQLLEN bytes = utf8Texts ? 4 * size + 1 : (2 * size + 1) * static_cast<SQLLEN>(sizeof(SQLWCHAR));
  return bytes <= kBoundBytes ? bytes : 0;
}

struct TBuffer {
  SQLSMALLINT cType;
  SQLLEN width;
  bool holdsAny;  // any value the column is declared to take
};

// The C type a column of this kind and declared size is bound as, and the
// bytes of its value. A binary column's declared size is not to be trusted
// (SQLite gives every BLOB 255).
TBuffer BufferOf(TReadAs kind, std::uint64_t size, bool utf8Texts) {
  switch (kind) {
    case TReadAs::Boolean: return {SQL_C_BIT, sizeof(unsigned char), true};
    case TReadAs::Integer: return {SQL_C_SBIGINT, sizeof(std::int64_t), true};
    case TReadAs::Float: return {SQL_C_DOUBLE, sizeof(double), true};
    case TReadAs::Date: return {SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT), true};
    case TReadAs::Time: return {SQL_C_TYPE_TIME, sizeof(SQL_TIME_STRUCT), true};
    case TReadAs::TimeOfStamp:
    case TReadAs::Timestamp: return {SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT), true};
    case TReadAs::Binary: return {SQL_C_BINARY, kBoundBytes, false};
    case TReadAs::Text: break;
  }
  const SQLSMALLINT cType = utf8Texts ? SQL_C_CHAR : SQL_C_WCHAR;
  const SQLLEN bytes = TextBytes(size, utf8Texts);
  return {cType, bytes > 0 ? bytes : kBoundBytes, bytes > 0};
}

template <typename T>
T ValueAt(const std::vector<char>& values, SQLULEN row) {
  T value;
  std::memcpy(&value, values.data() + row * sizeof(T), sizeof value);
  return value;
}

}  // namespace

TOdbcBoundRow::TOdbcBoundRow(TOdbcStatement& statement, const std::vector<std::size_t>& asText)
    : statement_(statement),
      handle_(statement.Handle()),
      utf8Texts_(statement.Connection().Utf8Texts()),
      columns_(statement.Columns().size()) {
  SQLLEN rowBytes = 0;
  bool holdAny = true;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    TColumn& column = columns_[i];
    const TOdbcColumnInfo& info = statement.Columns()[i];
    column.kind = std::ranges::find(asText, i) != asText.end()
                      ? TReadAs::Text
                      : odbc_detail::ReadKindOf(info.sqlType, info.size, statement.Connection().TimesAsStamps());
    const TBuffer buffer = BufferOf(column.kind, info.size, utf8Texts_);
    column.cType = buffer.cType;
    column.width = buffer.width;
    rowBytes += buffer.width;
    holdAny &= buffer.holdsAny;
  }
  // A value too long for its buffer is read again with SQLGetData: of a
  // bound column (SQL_GD_BOUND), and of a row of a block (SQL_GD_BLOCK).
  // Without the latter, rows come in blocks only where every buffer holds
  // what its column is declared to take: a longer value (a server that does
  // not enforce the declared size) has the statement run again, which a
  // table of long texts would pay for again and again.
  const SQLUINTEGER extensions = GetDataExtensions(statement.Connection().Handle());
  bound_ = (extensions & SQL_GD_BOUND) != 0;
  if (!bound_ || columns_.empty()) return;
  const bool rereadInBlock = (extensions & SQL_GD_BLOCK) != 0;
  rerunOnOverflow_ = !rereadInBlock && holdAny && statement.Connection().RerunsReadOpenSnapshot();
  if (rereadInBlock || rerunOnOverflow_)
    blockRows_ = static_cast<SQLULEN>(std::clamp<SQLLEN>(kBlockBytes / rowBytes, 1, kMaxBlockRows));
  try {
    Bind();
  } catch (...) {
    // The statement keeps no pointer into buffers that go with this reader.
    Unbind();
    throw;
  }
}

TOdbcBoundRow::~TOdbcBoundRow() {
  if (bound_) Unbind();
}

void TOdbcBoundRow::Bind() {
  if (blockRows_ > 1 &&
      !SQL_SUCCEEDED(SQLSetStmtAttr(handle_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows_), 0))) {
    blockRows_ = 1;
    rerunOnOverflow_ = false;
  }
  rowStatus_.resize(blockRows_);
  Check(SQLSetStmtAttr(handle_, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0), SQL_HANDLE_STMT, handle_,
        "Setting the rows fetched");
  Check(SQLSetStmtAttr(handle_, SQL_ATTR_ROW_STATUS_PTR, rowStatus_.data(), 0), SQL_HANDLE_STMT, handle_,
        "Setting the row states");
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    TColumn& column = columns_[i];
    column.values.resize(static_cast<std::size_t>(column.width) * blockRows_);
    column.indicators.resize(blockRows_);
    Check(SQLBindCol(handle_, static_cast<SQLUSMALLINT>(i + 1), column.cType, column.values.data(), column.width,
                     column.indicators.data()),
          SQL_HANDLE_STMT, handle_, "Binding a result column");
  }
}

void TOdbcBoundRow::Unbind() {
  SQLFreeStmt(handle_, SQL_UNBIND);
  SQLSetStmtAttr(handle_, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
  SQLSetStmtAttr(handle_, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
  if (blockRows_ > 1) SQLSetStmtAttr(handle_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
}

bool TOdbcBoundRow::Fetch() {
  values_.clear();
  if (columns_.empty()) return false;
  if (bound_ && row_ + 1 < fetched_) {
    ++row_;
    positioned_ = false;
  } else {
    rowsBefore_ += fetched_;
    if (!FetchBlock()) return false;
    if (rerunOnOverflow_ && Overflows()) ReadOnFromRerun();
    if (overflowed_) CheckRereadRow();
  }
  // A row the driver could not deliver fails as a failed fetch would.
  if (bound_ && rowStatus_[row_] == SQL_ROW_ERROR) Check(SQL_ERROR, SQL_HANDLE_STMT, handle_, "Fetching a row");
  for (std::size_t i = 0; i < columns_.size(); ++i) Decode(static_cast<SQLUSMALLINT>(i + 1), columns_[i]);
  return true;
}

bool TOdbcBoundRow::FetchBlock() {
  const SQLRETURN result = SQLFetch(handle_);
  if (result == SQL_NO_DATA) {
    fetched_ = 0;
    return false;
  }
  Check(result, SQL_HANDLE_STMT, handle_, "Fetching a row");
  row_ = 0;
  positioned_ = true;
  return true;
}

bool TOdbcBoundRow::Overflows() const {
  for (const TColumn& column : columns_)
    if (column.kind == TReadAs::Text || column.kind == TReadAs::Binary)
      for (SQLULEN row = 0; row < fetched_; ++row)
        if (column.indicators[row] != SQL_NULL_DATA && !Fits(column, column.indicators[row])) return true;
  return false;
}

void TOdbcBoundRow::ReadOnFromRerun() {
  TOverflowedBlock block;
  block.rows = fetched_;
  for (TColumn& column : columns_) {
    block.values.push_back(std::move(column.values));
    block.indicators.push_back(std::move(column.indicators));
  }
  // In a transaction or a read snapshot the connection reads one snapshot
  // until it ends: the first result goes before the statement runs again, so
  // that the driver does not keep the rest of it in memory meanwhile.
  // Outside one, only the first result still open holds the snapshot the
  // statement run again reads (the rows of its last block have ended it already).
  TOdbcConnection& connection = statement_.Connection();
  const bool snapshotHeld = !connection.AutoCommit() || connection.ReadSnapshotHeld();
  auto rerun = std::make_unique<TOdbcStatement>(connection);
  Unbind();
  if (snapshotHeld) SQLFreeStmt(handle_, SQL_CLOSE);
  rerun->Execute(statement_.Sql(), statement_.Parameters());
  if (!snapshotHeld) SQLFreeStmt(handle_, SQL_CLOSE);
  rerun_ = std::move(rerun);
  handle_ = rerun_->Handle();
  blockRows_ = 1;
  rerunOnOverflow_ = false;
  Bind();
  for (SQLULEN row = 0; row < rowsBefore_; ++row)
    if (!FetchBlock()) throw std::runtime_error(kRowsChanged);
  if (!FetchBlock()) throw std::runtime_error(kRowsChanged);
  overflowed_ = std::move(block);
}

void TOdbcBoundRow::CheckRereadRow() {
  TOverflowedBlock& block = *overflowed_;
  const SQLULEN row = block.checked++;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const TColumn& column = columns_[i];
    const SQLLEN was = block.indicators[i][row];
    bool alike = was == column.indicators[0];
    if (alike && was != SQL_NULL_DATA) {
      const char* before = block.values[i].data() + row * static_cast<SQLULEN>(column.width);
      alike = std::memcmp(before, column.values.data(), static_cast<std::size_t>(HeldBytes(column, was))) == 0;
    }
    if (!alike) throw std::runtime_error(kRowsChanged);
  }
  if (block.checked == block.rows) overflowed_.reset();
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

SQLLEN TOdbcBoundRow::HeldBytes(const TColumn& column, SQLLEN indicator) const {
  if (column.kind != TReadAs::Text && column.kind != TReadAs::Binary) return column.width;
  if (Fits(column, indicator)) return indicator;
  switch (column.cType) {
    case SQL_C_BINARY: return column.width;
    case SQL_C_WCHAR: return column.width - static_cast<SQLLEN>(sizeof(SQLWCHAR));
    default: return column.width - 1;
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
    case TVarType::DateTime: column.dateTime = value.AsDateTime(); break;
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
    if (!value.IsNull()) column.dateTime = value.AsDateTime();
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
    case TReadAs::TimeOfStamp:
      dateTime(odbc_detail::TimeOfStamp(ValueAt<SQL_TIMESTAMP_STRUCT>(column.values, row_)));
      return;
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
  column.bytes =
      odbc_detail::FromWide(reinterpret_cast<const SQLWCHAR*>(bytes), length / sizeof(SQLWCHAR), column.text);
}

TVariant TOdbcBoundRow::Value(std::size_t column) const {
  const TColumn& c = columns_[column];
  switch (c.type) {
    case TVarType::Null: return {};
    case TVarType::Boolean: return c.integer != 0;
    case TVarType::Integer: return c.integer;
    case TVarType::Float: return c.real;
    case TVarType::DateTime: return c.dateTime;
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
