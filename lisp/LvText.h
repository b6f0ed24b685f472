#pragma once
// Small text helpers of the rule interpreter: names compare without ASCII
// case, messages fill "%s" placeholders in order.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zo {

// ASCII letters to upper case; every other byte unchanged.
std::string UpperAscii(std::string_view text);

// Equal texts when ASCII letters are taken without case (the comparison of names).
inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i];
    const char y = b[i];
    if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z')) return false;
  }
  return true;
}

// -1, 0 or 1 as a compares with b with ASCII letters taken as upper case
// (byte order otherwise): the order of upper-cased keys.
int CompareIgnoringAsciiCase(std::string_view a, std::string_view b);

// Without leading and trailing blanks and control characters (bytes <= ' ').
std::string_view TrimBlanks(std::string_view text);
void TrimBlanksInPlace(std::string& text);

// Each "%s" of the pattern replaced by the next argument, in order.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

// -1, 0 or 1 as a compares with b by UTF-16 code units (the order stored
// rules expect of their texts), both given in UTF-8.
int CompareUtf16Order(std::string_view a, std::string_view b);

// The length of a UTF-8 text in UTF-16 code units, malformed bytes counting
// as U+FFFD; and the UTF-8 text of `count` code units from the 0-based
// unit `start`, clamped to the text (a surrogate pair cut in half becomes
// U+FFFD). A run of ASCII counts a unit a byte: only the text up to the end
// of the part taken is read, and only what follows its first other byte is
// converted.
std::size_t Utf16Length(std::string_view utf8);
std::string Utf16Substr(std::string_view utf8, std::size_t start, std::size_t count);

}  // namespace zo
