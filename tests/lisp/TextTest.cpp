#include "lisp/LvText.h"
#include "lisp/LvTextIndex.h"

#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace zo {
namespace {

std::u16string_view PartOfUnits(std::u16string_view units, std::size_t start, std::size_t count) {
  return start >= units.size() ? std::u16string_view() : units.substr(start, count);
}

// A part taken holds the code units of the part of the whole text: as its
// conversion when it holds no half of a pair, and as the units it reads as
// in any case (a pair cut in half keeps its halves).
void ExpectPartOfUnits(const std::string& taken, std::u16string_view part, std::string_view where) {
  const bool halves = std::ranges::any_of(part, [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; });
  if (!halves) {
    EXPECT_EQ(taken, Utf16ToUtf8(part)) << where;
  }
  EXPECT_TRUE(TextUnits(taken) == part) << where;
}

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
        const std::u16string_view part = PartOfUnits(units, start, count);
        ExpectPartOfUnits(Utf16Substr(text, start, count), part, text);
      }
    }
  }
}

// The halves of a pair cut apart keep their code units, each in the three
// bytes UTF-8 gives its value, and join again when put back together.
TEST(LispText, HalvesOfAPairKeepTheirCodeUnits) {
  const std::string smiling = "\xF0\x9F\x98\x80";  // U+1F600, the pair D83D DE00
  const std::string first = "\xED\xA0\xBD";       // D83D alone
  const std::string second = "\xED\xB8\x80";      // DE00 alone
  const std::string text = "a" + smiling + "b";
  EXPECT_EQ(Utf16Substr(text, 1, 1), first);
  EXPECT_EQ(Utf16Substr(text, 2, 1), second);
  EXPECT_EQ(Utf16Substr(text, 2, 2), second + "b");
  EXPECT_EQ(Utf16Substr(text, 1, 2), smiling);
  EXPECT_EQ(Utf16Length(first), 1u);
  EXPECT_EQ(Utf16Length("x" + second + first + "y"), 4u);
  EXPECT_EQ(TextUnits(first + second), u"\xD83D\xDE00");
  EXPECT_EQ(TextUnits("\xED\x9F\xBF"), u"\xD7FF") << "the last character before the halves";
  EXPECT_EQ(TextOfUnits(u"\xD83D\xDE00"), smiling);
  EXPECT_EQ(TextOfUnits(u"\xDE00\xD83D"), second + first);
  EXPECT_EQ(TextOfUnits(u"x\xD83Dy"), "x" + first + "y");

  const struct {
    std::string text;
    std::string part;
    std::string joined;
  } appended[] = {
      {"a" + first, second + "b", "a" + smiling + "b"},
      {second, first, second + first},
      {first, "x", first + "x"},
      {first, first, first + first},
      {"", second, second},
      {first, "", first},
  };
  for (const auto& a : appended) {
    std::string joined = a.text;
    AppendText(joined, a.part);
    EXPECT_EQ(joined, a.joined);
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
      ExpectPartOfUnits(index.Substr(text, start, count), PartOfUnits(units, start, count),
                        "from " + std::to_string(start) + " count " + std::to_string(count));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace zo
