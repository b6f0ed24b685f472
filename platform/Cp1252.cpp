/*
 * Converts between CP1252, UTF-8 and UTF-16 one code point at a time. NextCodePoint does the UTF-8
 * decoding and AppendUtf8 the encoding for the conversions, while the UTF-16LE functions only
 * split or join bytes around the UTF-16 ones. Bad input does not stop a conversion: a substitute
 * is written and the loop goes on. Utf8Length and Utf8Substr work on the bytes directly and do not
 * validate them.
 */
#include "platform/Cp1252.h"

#include <array>
#include <cstdint>

namespace zo {
namespace {

// Code points of bytes 0x80..0x9F; the rest of CP1252 equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Lies above 0x10FFFF, so no decoded character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Each continuation byte carries six bits: U+20AC becomes E2 82 AC. Surrogates are not refused
// here, so callers replace them first.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one code point at `pos` and advances it; kInvalid for malformed input
// (one byte is consumed then, so decoding always makes progress).
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(s[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    // A continuation byte in the lead position, or a byte from 0xF8 up.
    return kInvalid;
  }
  // `pos` is already past the lead, so this keeps a sequence cut off by the end of the text from
  // being read beyond it.
  if (pos + extra > s.size()) return kInvalid;
  for (int i = 0; i < extra; ++i) {
    const auto c = static_cast<unsigned char>(s[pos + i]);
    // `pos` still stands just behind the lead, so the bytes after it are decoded afresh: E2 41 42
    // gives one invalid result, then "A" and "B".
    if ((c & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (c & 0x3F);
  }
  pos += extra;
  static constexpr std::array<char32_t, 4> kMinimum = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values beyond Unicode. C0 80 decodes to 0, below the
  // 0x80 that two bytes must reach. `pos` is behind the whole sequence by now, so such a form
  // yields a single substitute.
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  return cp;
}

// Gives -1 when CP1252 has no byte for the character. U+20AC is found at index 0 and gives 0x80.
int Cp1252ByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b);
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = NextCodePoint(utf8, pos);
    const int byte = cp == kInvalid ? -1 : Cp1252ByteOf(cp);
    out += byte < 0 ? replacement : static_cast<char>(byte);
  }
  return out;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
  // An odd last byte forms no unit and is dropped.
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return Utf16ToUtf8(units);
}

std::string Utf8ToUtf16Le(std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  std::string out;
  out.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = NextCodePoint(utf8, pos);
    if (cp == kInvalid) cp = 0xFFFD;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here: the upper ten bits give D83D, the lower ten DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  std::size_t i = 0;
  while (i < units.size()) {
    const char32_t unit = units[i++];
    if (unit >= 0xD800 && unit <= 0xDBFF && i < units.size()) {
      const char32_t low = units[i];
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // The second unit is consumed only when it completes a pair; otherwise the next round
        // reads it as a character of its own.
        ++i;
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
    }
    AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
  }
  return out;
}

std::size_t Utf8Length(std::string_view utf8) {
  std::size_t count = 0;
  // Every byte but a continuation byte starts a character, so the four bytes of "€5" count as 2.
  for (char ch : utf8)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;
  return count;
}

std::string Utf8Substr(std::string_view utf8, std::size_t first, std::size_t count) {
  // Stays at the end when `first` lies beyond the last character, which makes the result empty.
  std::size_t start = utf8.size();
  std::size_t index = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
    if ((static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80) continue;
    if (index == first) {
      start = pos;
      break;
    }
    ++index;
  }
  std::size_t end = start;
  std::size_t taken = 0;
  while (end < utf8.size()) {
    if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80) {
      // Stops at the start of the character after the last one wanted, so the continuation bytes
      // of that last one are still included.
      if (taken == count) break;
      ++taken;
    }
    ++end;
  }
  return std::string(utf8.substr(start, end - start));
}

}  // namespace zo
