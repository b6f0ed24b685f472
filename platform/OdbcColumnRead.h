#pragma once
// Reading one column of the current row with SQLGetData, shared by the
// statement's row-by-row reads and the bound-row reader (which reads a value
// again whole when it did not fit its buffer): the value kind of each SQL
// type, and texts and binaries read in pieces of any length.

#include <sql.h>

#include <cstdint>

#include "platform/Variant.h"

namespace zo {

// A decimal column declared with more digits than a double holds (15): its
// values are read as the server's decimal text, so that none is rounded.
bool HoldsExactDecimals(int sqlType, std::uint64_t size);

}  // namespace zo

namespace zo::odbc_detail {

// TimeOfStamp: a time read as a time stamp, for its fractions of a second.
enum class TReadAs { Boolean, Integer, Float, Date, Time, TimeOfStamp, Timestamp, Binary, Text };

// The kind of a column of this SQL type and declared size; a time column as
// TimeOfStamp when `timesAsStamps`.
TReadAs ReadKindOf(int sqlType, std::uint64_t size, bool timesAsStamps);

// Null when the parts name no date-time of the calendar.
TVariant DateTimeOf(int year, int month, int day, int hour, int minute, int second, SQLUINTEGER fraction);
// The time of day of a time stamp the driver read from a time column.
TVariant TimeOfStamp(const SQL_TIMESTAMP_STRUCT& stamp);

// A column of any kind; texts as UTF-8 or wide as the connection reads them.
TVariant ReadColumnData(SQLHSTMT statement, SQLUSMALLINT column, TReadAs kind, bool utf8Texts);
TVariant ReadTextData(SQLHSTMT statement, SQLUSMALLINT column, bool utf8Texts);
TVariant ReadBinaryData(SQLHSTMT statement, SQLUSMALLINT column);

}  // namespace zo::odbc_detail
