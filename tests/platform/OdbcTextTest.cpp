#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Cp1252.h"
#include "platform/OdbcText.h"

namespace zo {
namespace {

using odbc_detail::FromWide;

std::string Utf16Le(const std::u16string& units) {
  std::string bytes;
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::string FromWideInto(std::string& buffer, const std::u16string& units) {
  return std::string(FromWide(reinterpret_cast<const SQLWCHAR*>(units.data()), units.size(), buffer));
}

TEST(FromWide, GivesTheUtf8OfEveryKindOfText) {
  struct TCase {
    std::u16string wide;
    std::string utf8;
  };
  const std::vector<TCase> cases = {
      {u"", ""},
      {u"Article number 12", "Article number 12"},
      {u"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9"},                     // two bytes amid ASCII
      {u"\u20ac 5", "\xe2\x82\xac 5"},                                // three bytes first
      {u"x\U0001F600y", "x\xf0\x9f\x98\x80y"},                       // a surrogate pair, four bytes
      {u"\U0001F600", "\xf0\x9f\x98\x80"},                            // the pair alone
      {std::u16string(u"a\xD800", 2), "a\xef\xbf\xbd"},               // a high surrogate at the end
      {std::u16string(u"\xDC00z", 2), "\xef\xbf\xbdz"},               // a low surrogate first
      {std::u16string(u"\xD800\xD800\xDC00", 3), "\xef\xbf\xbd\xf0\x90\x80\x80"},  // a lone one, then a pair
      {u"\u007f\u0080\u07ff\u0800\uffff", "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf"},  // the edges of each length
  };
  std::string buffer = "left over from a longer text before";
  for (const TCase& c : cases) EXPECT_EQ(FromWideInto(buffer, c.wide), c.utf8);
}

// Texts of ASCII runs, other characters and stray surrogates, converted into
// one reused buffer, read as the byte-wise converter reads them.
TEST(FromWide, AgreesWithTheByteWiseConverterOnRandomTexts) {
  std::mt19937 random(20261217);
  const std::vector<char16_t> pieces = {u'A', u'z', u' ', u'\x7f', u'\x80', u'\xe9', u'\x7ff', u'\x800',
                                         u'\x20ac', u'\xffff', u'\xd800', u'\xdbff', u'\xdc00', u'\xdfff'};
  std::string buffer;
  for (int round = 0; round < 5000; ++round) {
    std::u16string text;
    // Mostly ASCII, as most texts are, in runs long and short: the runs are
    // copied in blocks, and a block may end on any unit.
    const int length = static_cast<int>(random() % 100);
    const unsigned asciiOdds = 2 + static_cast<unsigned>(round % 30);
    for (int i = 0; i < length; ++i)
      text += random() % asciiOdds ? static_cast<char16_t>(0x20 + random() % 0x5f) : pieces[random() % pieces.size()];
    ASSERT_EQ(FromWideInto(buffer, text), Utf16LeToUtf8(Utf16Le(text))) << round;
  }
}

}  // namespace
}  // namespace zo
