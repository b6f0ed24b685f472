#pragma once
// Helpers shared by the ODBC wrapper's sources: the wide-character form of
// texts (calls go through the Unicode entry points, so no driver guesses a
// character set, except for drivers that have none: they get UTF-8) and the
// checking of return codes.

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <string>
#include <string_view>

namespace zo::odbc_detail {

std::basic_string<SQLWCHAR> ToWide(std::string_view utf8);
std::string FromWide(const SQLWCHAR* text, std::size_t length);
// The same into `room`, reused from text to text: it may hold more than the
// text, which is the view returned.
std::string_view FromWide(const SQLWCHAR* text, std::size_t length, std::string& room);
std::string FromWide(const SQLWCHAR* text);  // zero-terminated

// Throws EOdbcError built from the handle's diagnostic records unless the
// return code is SQL_SUCCESS or SQL_SUCCESS_WITH_INFO.
void Check(SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle, std::string_view action);

}  // namespace zo::odbc_detail
