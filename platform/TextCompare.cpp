#include "platform/TextCompare.h"

#include <cstdint>

namespace zo {
namespace {

// Reads one code point of UTF-8 (a malformed byte stands for itself).
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto byte = static_cast<unsigned char>(text[pos++]);
  if (byte < 0x80) return byte;
  int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  char32_t code = byte & (0x3F >> extra);
  if (extra == 0 || pos + extra > text.size()) return byte;
  for (int i = 0; i < extra; ++i) code = code << 6 | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  return code;
}

char32_t LowerLatin(char32_t code) {
  if (code >= 'A' && code <= 'Z') return code + 32;
  if (code >= 0xC0 && code <= 0xDE && code != 0xD7) return code + 32;
  return code;
}

}  // namespace

std::u32string CodePoints(std::string_view text, bool ignoreCase) {
  std::u32string codes;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t code = NextCodePoint(text, pos);
    codes.push_back(ignoreCase ? LowerLatin(code) : code);
  }
  return codes;
}

int CompareText(std::string_view a, std::string_view b, bool ignoreCase) {
  if (!ignoreCase) {
    const int result = a.compare(b);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
  }
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t x = LowerLatin(NextCodePoint(a, i));
    const char32_t y = LowerLatin(NextCodePoint(b, j));
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace zo
