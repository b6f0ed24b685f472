#include "platform/OdbcText.h"

#include "platform/Cp1252.h"
#include "platform/OdbcError.h"

namespace zo::odbc_detail {

static_assert(sizeof(SQLWCHAR) == 2, "unixODBC is built with 16-bit SQLWCHAR");

std::basic_string<SQLWCHAR> ToWide(std::string_view utf8) {
  const std::string bytes = Utf8ToUtf16Le(utf8);
  std::basic_string<SQLWCHAR> wide(bytes.size() / 2, 0);
  for (std::size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<SQLWCHAR>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return wide;
}

std::string FromWide(const SQLWCHAR* text, std::size_t length) {
  std::string bytes(length * 2, '\0');
  for (std::size_t i = 0; i < length; ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return Utf16LeToUtf8(bytes);
}

std::string FromWide(const SQLWCHAR* text) {
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  return FromWide(text, length);
}

void Check(SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle, std::string_view action) {
  if (result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO) return;
  std::string message;
  std::string firstState;
  int firstNative = 0;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR text[1024] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, record, state, &native, text,
                                      static_cast<SQLSMALLINT>(std::size(text)), &length)))
      break;
    if (record == 1) {
      firstState = FromWide(state);
      firstNative = static_cast<int>(native);
    }
    if (!message.empty()) message += "\n";
    message += FromWide(text);
  }
  if (message.empty())
    message = std::string(action) + " failed" + (result == SQL_INVALID_HANDLE ? " (invalid handle)" : "");
  throw EOdbcError(message, firstState, firstNative);
}

}  // namespace zo::odbc_detail
