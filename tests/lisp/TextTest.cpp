#include "lisp/LvText.h"
#include "lisp/LvTextIndex.h"

#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace zo {
namespace {

TEST(LispText, NamesCompareWithoutAsciiCase) {
  EXPECT_TRUE(SameName("conf_error$", "CONF_ERROR$"));
  EXPECT_FALSE(SameName("a", "ab"));
  EXPECT_FALSE(SameName("@", "`")) << "only letters differ by case";
  EXPECT_FALSE(SameName("\xC3\xA0", "\xC3\x80")) << "accented letters keep their case";
  EXPECT_EQ(UpperAscii("MixEd-1+\xC3\xA0"), "MIXED-1+\xC3\xA0");
  EXPECT_LT(CompareIgnoringAsciiCase("abc", "ABD"), 0);
  EXPECT_EQ(CompareIgnoringAsciiCase("abc", "ABC"), 0);
  EXPECT_GT(CompareIgnoringAsciiCase("abcd", "ABC"), 0);
}

TEST(LispText, StringsSortByUtf16CodeUnits) {
  EXPECT_LT(CompareUtf16Order("ABC", "abc"), 0);
  EXPECT_EQ(CompareUtf16Order("x\xC3\xA9", "x\xC3\xA9"), 0);
  EXPECT_LT(CompareUtf16Order("ab", "abc"), 0);
  // U+1F600 is a surrogate pair starting with 0xD83D, so it sorts before U+FFFD.
  EXPECT_LT(CompareUtf16Order("\xF0\x9F\x98\x80", "\xEF\xBF\xBD"), 0);
}

TEST(LispText, MessagesFillTheirPlaceholdersInOrder) {
  EXPECT_EQ(FormatMessage("%s:Operando %s non valido", {"ADD", "\"a\""}), "ADD:Operando \"a\" non valido");
  EXPECT_EQ(FormatMessage("100%s", {}), "100%s");
  EXPECT_EQ(TrimBlanks("\t a b \r\n"), "a b");
  std::string text = "  form ";
  TrimBlanksInPlace(text);
  EXPECT_EQ(text, "form");
}

// Length and parts in UTF-16 code units, read only as far as needed, against
// converting the whole text and cutting the units, at every start and count:
// ASCII runs shorter and longer than eight bytes, characters of two, three
// and four bytes (a surrogate pair, cut in half too) and malformed bytes.
TEST(LispText, Utf16LengthAndPartsMatchConvertingTheWholeText) {
  const std::string_view texts[] = {
      "",
      "abc",
      "abcdefghijklmnopqrstu",
      "abcdefghij\xC3\xA9klmnop",
      "\xE2\x82\xAC",
      "ab\xF0\x9F\x98\x80" "cd",
      "abcdefghijklmnopq\xF0\x9F\x92\xA1",
      "ab\xC3",
      "\xFF\xFE" "abc",
      "abcdefgh\xE2\x82",
      "abcdefghijklmnopq\x80rest of it",
  };
  constexpr std::size_t kRest = std::numeric_limits<std::size_t>::max();
  for (const std::string_view text : texts) {
    const std::u16string units = Utf8ToUtf16(text);
    EXPECT_EQ(Utf16Length(text), units.size()) << text;
    for (std::size_t start = 0; start <= units.size() + 2; ++start) {
      for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}, kRest}) {
        const std::string expected =
            start >= units.size() ? std::string() : Utf16ToUtf8(std::u16string_view(units).substr(start, count));
        EXPECT_EQ(Utf16Substr(text, start, count), expected) << text << " from " << start << " count " << count;
      }
    }
  }
}

// Long texts of ASCII, two-, three- and four-byte characters and malformed
// bytes, indexed: their length and parts are those of the whole text
// converted, at every mark between the parts and around it.
TEST(LispText, IndexedTextsAnswerAsConvertingTheWholeText) {
  const std::string_view pieces[] = {"a", "bc", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80", "\xFF", "\xE2\x82"};
  std::mt19937 random(71);
  constexpr std::size_t kRest = std::numeric_limits<std::size_t>::max();
  for (int round = 0; round < 40; ++round) {
    std::string text;
    const std::size_t size = random() % 2000;
    // Some texts all ASCII, some with other characters scattered or packed.
    const std::size_t kinds = round % 4 == 0 ? 2 : std::size(pieces);
    while (text.size() < size) text += pieces[random() % kinds];
    const TLvTextIndex index(text);
    const std::u16string units = Utf8ToUtf16(text);
    ASSERT_EQ(index.Length(), units.size());
    ASSERT_EQ(index.Bytes(), text.size());
    for (int part = 0; part < 300; ++part) {
      const std::size_t start = random() % (units.size() + 3);
      const std::size_t count = part % 10 == 0 ? kRest : random() % 600;
      const std::string expected =
          start >= units.size() ? std::string() : Utf16ToUtf8(std::u16string_view(units).substr(start, count));
      ASSERT_EQ(index.Substr(text, start, count), expected) << "from " << start << " count " << count;
    }
  }
}

}  // namespace
}  // namespace zo
