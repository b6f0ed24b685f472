/*
 * Checks the conversions between Windows-1252 bytes, UTF-8 and UTF-16, and the counting and
 * cutting of UTF-8 text by characters. The tests share no state and can run in any order. Input
 * that cannot be carried over yields a replacement: '?' or a byte of the caller's choice towards
 * Windows-1252, U+FFFD towards UTF-8 and UTF-16.
 */
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

namespace zo {
namespace {

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // Windows-1252 assigns no character to the bytes 81, 8D, 8F, 90 and 9D, yet these too have to
  // come back unchanged.
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, MapsTheWindowsSpecificRange) {
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\u20AC");
  EXPECT_EQ(Cp1252ToUtf8("\x93x\x94"), "\u201Cx\u201D");
  EXPECT_EQ(Cp1252ToUtf8("caff\xE8"), "caff\u00E8");
  EXPECT_EQ(Utf8ToCp1252("\u20AC 5"), "\x80 5");
}

TEST(Cp1252, UnmappableAndMalformedInputBecomeTheReplacement) {
  EXPECT_EQ(Utf8ToCp1252("a\u4E2Db"), "a?b");
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");            // truncated sequence
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAFz", '#'), "#z");  // overlong encoding
}

TEST(Utf16, RoundTripsIncludingSurrogatePairs) {
  const std::string text = "Zo \u00E8 \u20AC \U0001F4A1";
  const std::string utf16 = Utf8ToUtf16Le(text);
  // The length is passed because the expected bytes contain zeros, at which a plain C string would
  // end.
  EXPECT_EQ(utf16.substr(0, 4), std::string("Z\0o\0", 4));
  EXPECT_EQ(Utf16LeToUtf8(utf16), text);
  EXPECT_EQ(Utf16LeToUtf8(std::string("\x00\xD8x\x00", 4)), "\uFFFDx");  // lone high surrogate
}

TEST(Utf16, CountsCodeUnitsOfAstralCharactersTwice) {
  const std::u16string units = Utf8ToUtf16("a\u20AC\U0001F4A1");
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units[1], u'\u20AC');
  EXPECT_EQ(units[2], 0xD83D);
  EXPECT_EQ(Utf16ToUtf8(units), "a\u20AC\U0001F4A1");
  EXPECT_EQ(Utf16ToUtf8(units.substr(0, 3)), "a\u20AC\uFFFD");  // a pair cut in half
  EXPECT_EQ(Utf8ToUtf16("\xFFz"), u"\uFFFDz");
}

TEST(Utf8, CountsAndCutsCharactersNotBytes) {
  const std::string text = "\u00E8a\u20ACb";
  EXPECT_EQ(Utf8Length(text), 4u);
  EXPECT_EQ(Utf8Substr(text, 0, 2), "\u00E8a");
  EXPECT_EQ(Utf8Substr(text, 2), "\u20ACb");
  EXPECT_EQ(Utf8Substr(text, 3, 10), "b");
  EXPECT_EQ(Utf8Substr(text, 9, 1), "");
}

}  // namespace
}  // namespace zo
