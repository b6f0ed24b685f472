#pragma once
// Text codecs at the boundary with the Windows world: 8-bit CP1252 texts,
// UTF-16LE documents, and character-wise helpers for UTF-8 strings.

#include <cstddef>
#include <string>
#include <string_view>

namespace zo {

// CP1252 bytes to UTF-8. The five code points CP1252 leaves undefined map to
// the C1 control of the same value, so every byte survives a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to CP1252. Characters CP1252 cannot hold, and malformed UTF-8, become
// `replacement`.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');

// UTF-16LE bytes (no byte-order mark) to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);

// UTF-8 to UTF-16LE bytes (no byte-order mark).
std::string Utf8ToUtf16Le(std::string_view utf8);

// UTF-8 to UTF-16 code units and back, for texts measured in code units.
// Malformed UTF-8 and unpaired surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view units);

// Number of characters (code points) of a UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);

// Characters [first, first + count) of a UTF-8 text, clamped to its length.
std::string Utf8Substr(std::string_view utf8, std::size_t first,
                       std::size_t count = std::string_view::npos);

}  // namespace zo
