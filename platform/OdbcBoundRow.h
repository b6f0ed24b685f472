#pragma once
// The rows of a statement's result read through buffers bound to its
// columns: a block of rows a driver call where the driver can deliver a
// value too long for its buffer again, one row a call otherwise; and each
// value read in place, without a variant or an allocation. A text or binary
// value longer than its buffer is read again whole: with SQLGetData on its
// row of the block, or, where the driver cannot do that, by running the
// statement again on a connection that then reads the same rows, and
// reading on from there a row at a time. A driver that cannot read a bound
// column again has each column read on its own, as the statement reads its
// rows.

#include <sql.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/OdbcColumnRead.h"
#include "platform/Variant.h"

namespace zo {

class TOdbcStatement;

class TOdbcBoundRow {
 public:
  // Binds the columns of the statement's current result; they are unbound
  // again when the reader goes. The statement runs nothing else meanwhile.
  // The columns `asText` (0-based) are read as the driver's texts of their
  // values, whatever their type.
  explicit TOdbcBoundRow(TOdbcStatement& statement, const std::vector<std::size_t>& asText = {});
  ~TOdbcBoundRow();
  TOdbcBoundRow(const TOdbcBoundRow&) = delete;
  TOdbcBoundRow& operator=(const TOdbcBoundRow&) = delete;

  // Moves to the next row of the result; false at its end.
  bool Fetch();
  std::size_t ColumnCount() const { return columns_.size(); }

  // The value of a column (0-based) of the current row, as the statement
  // would read it: its kind (Null, or the kind of its column's SQL type)...
  TVarType Type(std::size_t column) const { return columns_[column].type; }
  // ... and, by that kind, its value: the bytes of a
  // text (UTF-8) or binary valid until the next Fetch.
  bool Boolean(std::size_t column) const { return columns_[column].integer != 0; }
  std::int64_t Integer(std::size_t column) const { return columns_[column].integer; }
  double Float(std::size_t column) const { return columns_[column].real; }
  TDateTime DateTime(std::size_t column) const { return columns_[column].dateTime; }
  std::string_view Bytes(std::size_t column) const { return columns_[column].bytes; }
  TVariant Value(std::size_t column) const;
  // The current row as variants, for a caller that moves values out.
  std::vector<TVariant>& Values();

 private:
  struct TColumn {
    odbc_detail::TReadAs kind = odbc_detail::TReadAs::Text;
    SQLSMALLINT cType = 0;
    SQLLEN width = 0;            // bytes of one row's value in `values`
    std::vector<char> values;    // one value a row of the block
    std::vector<SQLLEN> indicators;
    // The value of the current row.
    TVarType type = TVarType::Null;
    std::int64_t integer = 0;
    double real = 0;
    TDateTime dateTime;
    std::string_view bytes;
    std::string text;    // room for a wide text as UTF-8
    TVariant readWhole;  // a value read with SQLGetData
  };
  // The block in which a value did not fit, kept until the statement run
  // again has delivered its rows alike.
  struct TOverflowedBlock {
    std::vector<std::vector<char>> values;
    std::vector<std::vector<SQLLEN>> indicators;
    SQLULEN rows = 0;
    SQLULEN checked = 0;
  };

  void Bind();
  void Unbind();
  [[nodiscard]] bool FetchBlock();
  bool Overflows() const;
  void ReadOnFromRerun();
  void CheckRereadRow();
  void Decode(SQLUSMALLINT number, TColumn& column);
  void ReadWhole(SQLUSMALLINT number, TColumn& column);
  bool Fits(const TColumn& column, SQLLEN indicator) const;
  SQLLEN HeldBytes(const TColumn& column, SQLLEN indicator) const;

  TOdbcStatement& statement_;
  SQLHSTMT handle_;
  bool utf8Texts_;
  bool bound_;
  bool rerunOnOverflow_ = false;  // a value that does not fit is read by running the statement again
  SQLULEN blockRows_ = 1;
  SQLULEN fetched_ = 0;      // rows of the block
  SQLULEN row_ = 0;          // the current one among them
  SQLULEN rowsBefore_ = 0;   // rows of the result before the block
  bool positioned_ = false;  // SQLGetData reads the current row (the first of a block)
  std::vector<SQLUSMALLINT> rowStatus_;
  std::vector<TColumn> columns_;
  std::vector<TVariant> values_;
  std::unique_ptr<TOdbcStatement> rerun_;
  std::optional<TOverflowedBlock> overflowed_;
};

}  // namespace zo
