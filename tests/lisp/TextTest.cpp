#include "lisp/LvText.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zo
