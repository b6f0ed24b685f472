/*
 * Turns one column of a fetched row into a variant through SQLGetData, and decides from a column's
 * SQL type and declared size how it is read. The kind that ReadKindOf picks steers ReadColumnData,
 * which fetches fixed-size values in one call and hands texts and binaries to loops that collect
 * them piece by piece. Dates and times pass through DateTimeOf, so they share one rule for
 * fractions and impossible dates. No state is kept here between calls; the progress through a long
 * value lives in the driver's statement handle.
 */
#include "platform/OdbcColumnRead.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <cstdint>
#include <string>

#include "platform/OdbcText.h"

namespace zo {

bool HoldsExactDecimals(int sqlType, std::uint64_t size) {
  // The limit itself still counts as a double: a DECIMAL of 15 digits is read as Float, one of 16
  // as Text.
  constexpr std::uint64_t kDoubleDigits = 15;
  return (sqlType == SQL_DECIMAL || sqlType == SQL_NUMERIC) && size > kDoubleDigits;
}

}  // namespace zo

namespace zo::odbc_detail {

TReadAs ReadKindOf(int sqlType, std::uint64_t size, bool timesAsStamps) {
  // This test has to come before the switch, whose DECIMAL and NUMERIC cases would otherwise turn
  // a DECIMAL(18,4) into a rounded double.
  if (HoldsExactDecimals(sqlType, size)) return TReadAs::Text;
  switch (sqlType) {
    case SQL_BIT: return TReadAs::Boolean;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return TReadAs::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC: return TReadAs::Float;
    case SQL_TYPE_DATE:
    case SQL_DATE: return TReadAs::Date;
    case SQL_TYPE_TIME:
    case SQL_TIME: return timesAsStamps ? TReadAs::TimeOfStamp : TReadAs::Time;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return TReadAs::Timestamp;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return TReadAs::Binary;
    // Types without a case of their own, character types among them, are read as the text the
    // driver converts them to.
    default: return TReadAs::Text;
  }
}

// A fraction of 123456789 gives 123 milliseconds and 456 microseconds; the last 789 nanoseconds
// are dropped, not rounded.
TVariant DateTimeOf(int year, int month, int day, int hour, int minute, int second, SQLUINTEGER fraction) {
  // The fraction counts nanoseconds; servers keep at most microseconds.
  const auto value = EncodeDateTime({year, month, day, hour, minute, second, static_cast<int>(fraction / 1000000),
                                     static_cast<int>(fraction / 1000 % 1000)});
  if (!value) return {};
  return *value;
}

TVariant TimeOfStamp(const SQL_TIMESTAMP_STRUCT& stamp) {
  // The date part of the stamp is replaced by 30 December 1899, the day the Time kind uses too, so
  // that both kinds give comparable values.
  return DateTimeOf(1899, 12, 30, stamp.hour, stamp.minute, stamp.second, stamp.fraction);
}

TVariant ReadColumnData(SQLHSTMT statement, SQLUSMALLINT column, TReadAs kind, bool utf8Texts) {
  SQLLEN indicator = 0;
  // Returns false for an SQL NULL, which the driver reports only through the indicator; the target
  // then holds no value, and the caller returns an empty variant.
  auto read = [&](SQLSMALLINT cType, void* target, SQLLEN size) {
    Check(SQLGetData(statement, column, cType, target, size, &indicator), SQL_HANDLE_STMT, statement,
          "Reading a column");
    return indicator != SQL_NULL_DATA;
  };
  switch (kind) {
    case TReadAs::Boolean: {
      unsigned char value = 0;
      if (!read(SQL_C_BIT, &value, sizeof value)) return {};
      return value != 0;
    }
    case TReadAs::Integer: {
      std::int64_t value = 0;
      if (!read(SQL_C_SBIGINT, &value, sizeof value)) return {};
      return value;
    }
    case TReadAs::Float: {
      double value = 0;
      if (!read(SQL_C_DOUBLE, &value, sizeof value)) return {};
      return value;
    }
    case TReadAs::Date: {
      SQL_DATE_STRUCT value{};
      if (!read(SQL_C_TYPE_DATE, &value, sizeof value)) return {};
      return DateTimeOf(value.year, value.month, value.day, 0, 0, 0, 0);
    }
    case TReadAs::Time: {
      SQL_TIME_STRUCT value{};
      if (!read(SQL_C_TYPE_TIME, &value, sizeof value)) return {};
      return DateTimeOf(1899, 12, 30, value.hour, value.minute, value.second, 0);
    }
    case TReadAs::TimeOfStamp: {
      SQL_TIMESTAMP_STRUCT value{};
      if (!read(SQL_C_TYPE_TIMESTAMP, &value, sizeof value)) return {};
      return TimeOfStamp(value);
    }
    case TReadAs::Timestamp: {
      SQL_TIMESTAMP_STRUCT value{};
      if (!read(SQL_C_TYPE_TIMESTAMP, &value, sizeof value)) return {};
      return DateTimeOf(value.year, value.month, value.day, value.hour, value.minute, value.second,
                        value.fraction);
    }
    case TReadAs::Binary: return ReadBinaryData(statement, column);
    case TReadAs::Text: return ReadTextData(statement, column, utf8Texts);
  }
  return {};
}

namespace {

TVariant ReadUtf8Text(SQLHSTMT statement, SQLUSMALLINT column) {
  char buffer[4096];
  constexpr std::size_t kCapacity = sizeof buffer - 1;  // the driver always adds a terminator
  std::string text;
  for (;;) {
    SQLLEN indicator = 0;
    // Each call goes on where the one before stopped: a text of 10000 bytes arrives as 4095, 4095
    // and 1810 bytes.
    const SQLRETURN result = SQLGetData(statement, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
    if (result == SQL_NO_DATA) break;
    Check(result, SQL_HANDLE_STMT, statement, "Reading a text column");
    if (indicator == SQL_NULL_DATA) return {};
    // The indicator counts the bytes that were left before this call, not those delivered, and may
    // be unknown (SQL_NO_TOTAL). In both cases of a longer rest, the buffer is full up to its
    // terminator.
    const std::size_t chunk = indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) > kCapacity
                                  ? kCapacity
                                  : static_cast<std::size_t>(indicator);
    text.append(buffer, chunk);
    // A piece that was cut short returns SQL_SUCCESS_WITH_INFO and keeps the loop going; plain
    // success means the rest has fitted.
    if (result == SQL_SUCCESS) break;
  }
  return text;
}

}  // namespace

TVariant ReadTextData(SQLHSTMT statement, SQLUSMALLINT column, bool utf8Texts) {
  if (utf8Texts) return ReadUtf8Text(statement, column);
  SQLWCHAR buffer[2048];
  constexpr std::size_t kCapacity = std::size(buffer) - 1;  // the driver always adds a terminator
  std::basic_string<SQLWCHAR> longText;
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN result = SQLGetData(statement, column, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
    if (result == SQL_NO_DATA) break;
    Check(result, SQL_HANDLE_STMT, statement, "Reading a text column");
    if (indicator == SQL_NULL_DATA) return {};
    const bool whole = result == SQL_SUCCESS;
    // The indicator is in bytes, while the capacity and the chunk count SQLWCHAR units.
    const std::size_t chunk =
        indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR) > kCapacity
            ? kCapacity
            : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
    // A text that fits the first piece is converted straight from the buffer, without the
    // intermediate string.
    if (whole && longText.empty()) return FromWide(buffer, chunk);
    longText.append(buffer, chunk);
    if (whole) break;
  }
  // The pieces are joined while still wide and converted once, so a surrogate pair split between
  // two pieces is whole again by then.
  return FromWide(longText.data(), longText.size());
}

TVariant ReadBinaryData(SQLHSTMT statement, SQLUSMALLINT column) {
  TBlob bytes;
  std::uint8_t buffer[8192];
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN result = SQLGetData(statement, column, SQL_C_BINARY, buffer, sizeof buffer, &indicator);
    if (result == SQL_NO_DATA) break;
    Check(result, SQL_HANDLE_STMT, statement, "Reading a binary column");
    if (indicator == SQL_NULL_DATA) return {};
    // Binaries get no terminator, so the whole buffer is usable: 20000 bytes arrive as 8192, 8192
    // and 3616.
    const std::size_t chunk = indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(sizeof buffer)
                                  ? sizeof buffer
                                  : static_cast<std::size_t>(indicator);
    bytes.insert(bytes.end(), buffer, buffer + chunk);
    if (result == SQL_SUCCESS) break;
  }
  return bytes;
}

}  // namespace zo::odbc_detail
