#include "platform/TextCompare.h"

#include <gtest/gtest.h>

namespace zo {
namespace {

TEST(TextCompare, HoldsTextsEqualByTheRuleOfTheCollation) {
  // Expected results as SQLite's NOCASE and a case-insensitive (accent-
  // sensitive) collation of the other engines give them.
  const struct {
    const char* a;
    const char* b;
    int exact, ascii, latin;
  } cases[] = {
      {"ABC", "abc", -1, 0, 0},
      {"École", "école", -1, -1, 0},
      {"ÉCOLE", "École", -1, 0, 0},
      {"ŁÓDŹ", "łódź", -1, -1, 0},
      {"ŸVES", "ÿves", 1, 1, 0},  // U+0178 sorts after U+00FF
      {"école", "ecole", 1, 1, 1},  // accents count under every rule
      {"abc", "abcd", -1, -1, -1},
      {"×", "÷", -1, -1, -1},  // signs, not letters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareText(c.a, c.b, TTextCase::Exact), c.exact) << c.a << " " << c.b;
    EXPECT_EQ(CompareText(c.a, c.b, TTextCase::Ascii), c.ascii) << c.a << " " << c.b;
    EXPECT_EQ(CompareText(c.a, c.b, TTextCase::Latin), c.latin) << c.a << " " << c.b;
    EXPECT_EQ(CodePoints(c.a, TTextCase::Latin) == CodePoints(c.b, TTextCase::Latin), c.latin == 0) << c.a;
  }
}

TEST(TextCompare, TheUnicodeRuleIgnoresCaseInEveryScriptAndHowAccentsAreComposed) {
  // As PostgreSQL's ICU collation und-u-ks-level2 compares them.
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"\u03A9MEGA", "\u03C9mega", true},     // ΩMEGA, ωmega
      {"caf\u00E9", "cafe\u0301", true},      // café composed and decomposed
      {"CAF\u00C9", "cafe\u0301", true},
      {"\u01C5", "\u01C6", true},             // ǅ, ǆ
      {"\u01C4", "\u01C6", true},             // Ǆ, ǆ
      {"\u0416\u0423\u041A", "\u0436\u0443\u043A", true},  // ЖУК, жук
      {"caf\u00E9", "cafe", false},            // accents count
      {"abc", "abd", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareText(c.a, c.b, TTextCase::Unicode) == 0, c.equal) << c.a << " " << c.b;
    EXPECT_EQ(CodePoints(c.a, TTextCase::Unicode) == CodePoints(c.b, TTextCase::Unicode), c.equal) << c.a;
  }
  EXPECT_EQ(CompareText("abc", "ABD", TTextCase::Unicode), -1);
  EXPECT_EQ(CompareText("\u03C9", "a", TTextCase::Unicode), 1);  // Greek after Latin
}

}  // namespace
}  // namespace zo
