#include "platform/OdbcText.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// Copies the run of ASCII units at `in`, eight at a time while they last;
// the caller's loop takes the rest.
void CopyAsciiBlocks(const SQLWCHAR*& in, const SQLWCHAR* end, char*& out) {
#if defined(__SSE2__)
  const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  while (end - in >= 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, nonAscii), _mm_setzero_si128())) != 0xFFFF) return;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
    in += 8;
    out += 8;
  }
#endif
}

// Writes the UTF-8 of `length` units at `begin`, which has room for three
// bytes a unit; returns the bytes written.
std::size_t WriteUtf8(const SQLWCHAR* text, std::size_t length, char* const begin) {
  char* out = begin;
  const SQLWCHAR* in = text;
  const SQLWCHAR* const end = text + length;
  while (in != end) {
    // Runs of ASCII, most of most texts, are copied without the checks below.
    CopyAsciiBlocks(in, end, out);
    while (in != end && *in < 0x80) *out++ = static_cast<char>(*in++);
    if (in == end) break;
    char32_t code = *in++;
    if (code >= 0xD800 && code <= 0xDBFF && in != end && *in >= 0xDC00 && *in <= 0xDFFF)
      code = 0x10000 + ((code - 0xD800) << 10) + (*in++ - 0xDC00);
    else if (code >= 0xD800 && code <= 0xDFFF)
      code = 0xFFFD;
    if (code < 0x800) {
      *out++ = static_cast<char>(0xC0 | code >> 6);
    } else if (code < 0x10000) {
      *out++ = static_cast<char>(0xE0 | code >> 12);
      *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    } else {  // two UTF-16 units became four bytes
      *out++ = static_cast<char>(0xF0 | code >> 18);
      *out++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
      *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    }
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return static_cast<std::size_t>(out - begin);
}

}  // namespace

std::string_view FromWide(const SQLWCHAR* text, std::size_t length, std::string& room) {
  // Every text of every fetched row passes here: the room only grows, so a
  // text costs no fill of it.
  if (room.size() < length * 3) room.resize(length * 3);
  return {room.data(), WriteUtf8(text, length, room.data())};
}

std::string FromWide(const SQLWCHAR* text, std::size_t length) {
  std::string utf8(length * 3, '\0');
  utf8.resize(WriteUtf8(text, length, utf8.data()));
  return utf8;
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
