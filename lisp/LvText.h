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

// Rule texts are UTF-8 in which a UTF-16 code unit that is half of a
// surrogate pair without its other half keeps the three bytes UTF-8 gives
// its value: a text cut inside a character and put together again keeps
// every code unit. TextUnits reads such a text as code units (malformed
// bytes as U+FFFD); TextOfUnits writes code units as one.
std::u16string TextUnits(std::string_view text);
std::string TextOfUnits(std::u16string_view units);

// Appends part to text; a first half of a pair at the end of text and a
// second half at the start of part become the character they make.
void AppendText(std::string& text, std::string_view part);

// The length of a rule text in UTF-16 code units; and the text of `count`
// code units from the 0-based unit `start`, clamped to the text (a surrogate
// pair cut in half keeps its halves). A run of ASCII counts a unit a byte:
// only the text up to the end of the part taken is read, and only what
// follows its first other byte is converted.
std::size_t Utf16Length(std::string_view utf8);
std::string Utf16Substr(std::string_view utf8, std::size_t start, std::size_t count);

}  // namespace zo
