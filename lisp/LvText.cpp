/*
 * Compares, trims, fills and cuts the interpreter's texts, which are held as UTF-8 but counted and
 * ordered in UTF-16 code units. CompareUtf16Order walks both texts a unit at a time without
 * building a converted copy. Utf16Length and Utf16Substr count leading ASCII bytes as units and
 * hand what follows to TextUnits; a cut part goes back through TextOfUnits. Those two and
 * AppendText share one three-byte form for a lone half of a surrogate pair, which HalfAt reads and
 * AppendHalf writes.
 */
#include "lisp/LvText.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zo {
namespace {

// Decodes the code point at text[pos] and advances pos; malformed bytes
// stand for themselves so that the order stays total.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  std::uint32_t code = extra == 3   ? lead & 0x07u
                       : extra == 2 ? lead & 0x0Fu
                       : extra == 1 ? lead & 0x1Fu
                                    : lead;
  for (; extra > 0; --extra) {
    // The byte that breaks a sequence is left unread, so the next call starts at it.
    if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) return lead;
    code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3Fu);
  }
  return code;
}

// Walks a UTF-8 text as the UTF-16 code units it would have.
class Utf16Units {
 public:
  explicit Utf16Units(std::string_view text) : text_(text) {}

  bool Next(std::uint32_t& unit) {
    if (pending_ != 0) {
      unit = pending_;
      pending_ = 0;
      return true;
    }
    if (pos_ >= text_.size()) return false;
    std::uint32_t code = NextCodePoint(text_, pos_);
    // Beyond 0xFFFF a character takes two units: U+1F600 less 0x10000 is 0xF600, giving 0xD83D now
    // and 0xDE00 on the next call. A second half is at least 0xDC00, so 0 in pending_ can mean
    // that none waits.
    if (code >= 0x10000) {
      code -= 0x10000;
      pending_ = 0xDC00 + (code & 0x3FF);
      code = 0xD800 + (code >> 10);
    }
    unit = code;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::uint32_t pending_ = 0;
};

}  // namespace

std::string UpperAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

// Folding to upper rather than lower case decides where the characters between the two alphabets
// sort: "_" (0x5F) comes after "B" (0x42), so "a_" is greater than "ab".
int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto upper = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
  };
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned x = upper(a[i]);
    const unsigned y = upper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

void TrimBlanksInPlace(std::string& text) {
  const std::string_view trimmed = TrimBlanks(text);
  // The trimmed view points into text, so its place is worked out before anything is erased. The
  // tail goes first because erasing the front would shift the offset; an all-blank text ends up
  // empty.
  const auto offset = static_cast<std::size_t>(trimmed.data() - text.data());
  const std::size_t size = trimmed.size();
  text.erase(offset + size);
  text.erase(0, offset);
}

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string result;
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Once the arguments run out a "%s" stays as it is, and surplus arguments are ignored. An
    // inserted argument is not searched for placeholders.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != args.end()) {
      result += *next++;
      ++i;
    } else {
      result += pattern[i];
    }
  }
  return result;
}

// Differs from code point order above the surrogates: U+FF5E is less than U+1F600, but its unit
// 0xFF5E is greater than 0xD83D, so it sorts after it here.
int CompareUtf16Order(std::string_view a, std::string_view b) {
  Utf16Units left(a);
  Utf16Units right(b);
  while (true) {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    const bool hasX = left.Next(x);
    const bool hasY = right.Next(y);
    if (!hasX || !hasY) return hasX ? 1 : hasY ? -1 : 0;
    if (x != y) return x < y ? -1 : 1;
  }
}

namespace {

// How many of the first `limit` bytes are ASCII before the first that is not;
// eight bytes at a time.
std::size_t AsciiPrefix(std::string_view text, std::size_t limit) {
  limit = std::min(limit, text.size());
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t at = 0;
  for (std::uint64_t word = 0; at + sizeof word <= limit; at += sizeof word) {
    // Copied rather than read through a cast pointer, since the text need not be aligned. A word
    // with a high bit set ends this loop, and the byte loop below finds the exact place.
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (at < limit && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}

constexpr std::size_t kHalfBytes = 3;

bool IsHalfOfAPair(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool IsFirstHalf(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsSecondHalf(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The half of a pair whose three bytes begin text at `at`; 0 for anything else.
char16_t HalfAt(std::string_view text, std::size_t at) {
  if (text.size() - at < kHalfBytes || static_cast<unsigned char>(text[at]) != 0xED) return 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  const auto third = static_cast<unsigned char>(text[at + 2]);
  // 0xED also begins the ordinary characters U+D000 to U+D7FF; only a second byte from 0xA0 up
  // makes a half. ED A0 BD gives 0xD000 | 0x800 | 0x3D = 0xD83D.
  if (second < 0xA0 || second > 0xBF || (third & 0xC0) != 0x80) return 0;
  return static_cast<char16_t>(0xD000 | ((second & 0x3F) << 6) | (third & 0x3F));
}

void AppendHalf(std::string& text, char16_t unit) {
  text += static_cast<char>(0xE0 | (unit >> 12));
  text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
  text += static_cast<char>(0x80 | (unit & 0x3F));
}

}  // namespace

std::u16string TextUnits(std::string_view text) {
  std::u16string units;
  std::size_t from = 0;
  // Halves are copied over as units, and the runs between them go through the converter. An 0xED
  // that begins an ordinary character stays in its run, as from does not move.
  for (std::size_t at = text.find('\xED'); at != std::string_view::npos; at = text.find('\xED', at)) {
    const char16_t half = HalfAt(text, at);
    if (half == 0) {
      ++at;
      continue;
    }
    units += Utf8ToUtf16(text.substr(from, at - from));
    units += half;
    at += kHalfBytes;
    from = at;
  }
  units += Utf8ToUtf16(text.substr(from));
  return units;
}

std::string TextOfUnits(std::u16string_view units) {
  std::string text;
  std::size_t from = 0;
  for (std::size_t at = 0; at < units.size(); ++at) {
    if (!IsHalfOfAPair(units[at])) continue;
    // A complete pair stays in the run and is converted as one character; only a half without its
    // partner is written by AppendHalf.
    if (IsFirstHalf(units[at]) && at + 1 < units.size() && IsSecondHalf(units[at + 1])) {
      ++at;
      continue;
    }
    text += Utf16ToUtf8(units.substr(from, at - from));
    AppendHalf(text, units[at]);
    from = at + 1;
  }
  text += Utf16ToUtf8(units.substr(from));
  return text;
}

void AppendText(std::string& text, std::string_view part) {
  const char16_t first = text.size() >= kHalfBytes ? HalfAt(text, text.size() - kHalfBytes) : 0;
  const char16_t second = HalfAt(part, 0);
  // Joining needs a first half at the end and a second half at the start. Left apart, the two
  // would be six bytes for a character that UTF-8 writes in four, and equal texts would differ
  // byte by byte.
  if (!IsFirstHalf(first) || !IsSecondHalf(second)) {
    text += part;
    return;
  }
  text.resize(text.size() - kHalfBytes);
  const char16_t pair[] = {first, second};
  text += Utf16ToUtf8(std::u16string_view(pair, 2));
  text += part.substr(kHalfBytes);
}

std::size_t Utf16Length(std::string_view utf8) {
  const std::size_t ascii = AsciiPrefix(utf8, utf8.size());
  return ascii == utf8.size() ? ascii : ascii + TextUnits(utf8.substr(ascii)).size();
}

std::string Utf16Substr(std::string_view utf8, std::size_t start, std::size_t count) {
  // A text has at most as many code units as bytes.
  if (start >= utf8.size() || count == 0) return {};
  // Clamping count before the addition keeps a huge count, meant as "to the end", from
  // overflowing.
  const std::size_t end = start + std::min(count, utf8.size() - start);
  const std::size_t ascii = AsciiPrefix(utf8, end);
  if (ascii >= end) return std::string(utf8.substr(start, end - start));
  const std::u16string rest = TextUnits(utf8.substr(ascii));
  if (start >= ascii) {
    const std::size_t from = start - ascii;
    // start was checked against bytes only: "€" has three bytes but one unit, so start 2 gets this
    // far, and substr would throw for it.
    return from >= rest.size() ? std::string() : TextOfUnits(std::u16string_view(rest).substr(from, count));
  }
  // The part begins in the ASCII run and ends beyond it: for "ab€cd", start 1 and count 3, one
  // byte "b" is taken and two units, "€c", come from the rest. ascii is below end here, so count
  // exceeds asciiTaken and the subtraction cannot wrap.
  const std::size_t asciiTaken = ascii - start;
  return std::string(utf8.substr(start, asciiTaken)) +
         TextOfUnits(std::u16string_view(rest).substr(0, count - asciiTaken));
}

}  // namespace zo
