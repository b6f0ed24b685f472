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

// The lower-case letter of a capital of Latin-1 and Latin Extended-A.
char32_t LowerLatin(char32_t code) {
  if (code >= 'A' && code <= 'Z') return code + 32;
  if (code < 0xC0) return code;
  if (code <= 0xDE) return code == 0xD7 ? code : code + 32;
  if (code == 0x178) return 0xFF;
  const bool evenCapital = (code >= 0x100 && code <= 0x12F) || (code >= 0x132 && code <= 0x137) ||
                           (code >= 0x14A && code <= 0x177);
  const bool oddCapital = (code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E);
  if ((evenCapital && code % 2 == 0) || (oddCapital && code % 2 == 1)) return code + 1;
  return code;
}

char32_t Lower(char32_t code, TTextCase rule) {
  switch (rule) {
    case TTextCase::Exact: return code;
    case TTextCase::Ascii: return code >= 'A' && code <= 'Z' ? code + 32 : code;
    case TTextCase::Latin: return LowerLatin(code);
  }
  return code;
}

}  // namespace

std::u32string CodePoints(std::string_view text, TTextCase rule) {
  std::u32string codes;
  for (std::size_t pos = 0; pos < text.size();) codes.push_back(Lower(NextCodePoint(text, pos), rule));
  return codes;
}

int CompareText(std::string_view a, std::string_view b, TTextCase rule) {
  if (rule == TTextCase::Exact) {
    const int result = a.compare(b);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
  }
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t x = Lower(NextCodePoint(a, i), rule);
    const char32_t y = Lower(NextCodePoint(b, j), rule);
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace zo
