#include "lisp/LvCollation.h"

#include "platform/Cp1252.h"

#include <array>
#include <string>

namespace zo {
namespace {

// Base letters of U+00C0 to U+00FF without case and accent; "" for the two
// signs of that range, which stay themselves.
constexpr std::array<std::u16string_view, 64> kLatin1Letters = {
    u"a", u"a", u"a", u"a", u"a", u"a", u"ae", u"c", u"e", u"e", u"e", u"e", u"i", u"i", u"i", u"i",
    u"d", u"n", u"o", u"o", u"o", u"o", u"o",  u"",  u"o", u"u", u"u", u"u", u"u", u"y", u"th", u"ss",
    u"a", u"a", u"a", u"a", u"a", u"a", u"ae", u"c", u"e", u"e", u"e", u"e", u"i", u"i", u"i", u"i",
    u"d", u"n", u"o", u"o", u"o", u"o", u"o",  u"",  u"o", u"u", u"u", u"u", u"u", u"y", u"th", u"y"};

// Letters of the Windows code page beyond Latin-1.
std::u16string_view OtherLetter(char16_t unit) {
  switch (unit) {
    case u'\u0152':
    case u'\u0153':
      return u"oe";
    case u'\u0160':
    case u'\u0161':
      return u"s";
    case u'\u017D':
    case u'\u017E':
      return u"z";
    case u'\u0178':
      return u"y";
    default:
      return {};
  }
}

// The primary key: letters without case and accents.
std::u16string BaseLetters(const std::u16string& text) {
  std::u16string key;
  key.reserve(text.size());
  for (const char16_t unit : text) {
    std::u16string_view base;
    if (unit >= u'\u00C0' && unit <= u'\u00FF') base = kLatin1Letters[unit - 0xC0];
    if (base.empty()) base = OtherLetter(unit);
    if (!base.empty()) {
      key += base;
    } else {
      key += unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
    }
  }
  return key;
}

// The secondary key: letters without case, accents kept.
std::u16string LowerLetters(std::u16string text) {
  for (char16_t& unit : text) {
    if ((unit >= u'A' && unit <= u'Z') || (unit >= u'\u00C0' && unit <= u'\u00DE' && unit != u'\u00D7'))
      unit = static_cast<char16_t>(unit + 0x20);
  }
  return text;
}

int Sign(int difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

}  // namespace

int CollateIgnoringCase(std::string_view a, std::string_view b) {
  const std::u16string left = Utf8ToUtf16(a);
  const std::u16string right = Utf8ToUtf16(b);
  if (const int primary = BaseLetters(left).compare(BaseLetters(right)); primary != 0) return Sign(primary);
  return Sign(LowerLetters(left).compare(LowerLetters(right)));
}

}  // namespace zo
