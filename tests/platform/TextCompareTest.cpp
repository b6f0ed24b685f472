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

}  // namespace
}  // namespace zo
