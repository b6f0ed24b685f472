#include "platform/TextCompare.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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

// The lower-case rule orders as PostgreSQL's citext under a code-point
// collation (C.UTF-8): each letter lowered by its own lower case, in every
// script, then code point by code point; nothing is folded beyond that.
TEST(TextCompare, TheLowerCaseRuleLowersEachLetterAndThenComparesCodePoints) {
  const struct {
    const char* a;
    const char* b;
    int lower;
  } cases[] = {
      {"A", "a", 0},
      {"B", "a", 1},                      // b after a, where bytes put B first
      {"_x", "Z", -1},                    // the underscore before z, after Z by bytes
      {"ÉCOLE", "école", 0},    // ÉCOLE, école
      {"Σ", "σ", 0},            // Σ, σ
      {"ЖУК", "жук", 0},  // ЖУК, жук
      {"Ａ", "a", 1},                 // the full-width A lowers to the full-width a
      {"ﬁ", "fi", 1},                // a ligature stays one letter
      {"é", "é", 1},           // composed and decomposed stay apart
      {"ß", "ss", 1},                // ß stays ß
      {"ı", "I", 1},                 // I lowers to the dotted i, not to ı
      {"é", "f", 1},                 // é after every ASCII letter
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareText(c.a, c.b, TTextCase::Lower), c.lower) << c.a << " " << c.b;
    EXPECT_EQ(CodePoints(c.a, TTextCase::Lower) == CodePoints(c.b, TTextCase::Lower), c.lower == 0) << c.a;
  }
}

// A fixed-length column (CHAR(n)) compares without the blanks at its end, as
// PostgreSQL's character type and SQLite's RTRIM do; blanks inside a text and
// other white space still count.
TEST(TextCompare, AFixedLengthRuleIgnoresTheBlanksAtTheEndOnly) {
  const TTextRule padded(TTextCase::Exact, true), paddedNoCase(TTextCase::Ascii, true);
  const struct {
    const char* a;
    const char* b;
    int padded, paddedNoCase;
  } cases[] = {
      {"ab", "ab   ", 0, 0},
      {"ab   ", "AB", 1, 0},
      {"a b", "ab", -1, -1},
      {"ab\t", "ab", 1, 1},
      {"", "   ", 0, 0},
      {" ab", "ab", -1, -1},
      {"ab ", "abc", -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareText(c.a, c.b, padded), c.padded) << "'" << c.a << "' '" << c.b << "'";
    EXPECT_EQ(CompareText(c.a, c.b, paddedNoCase), c.paddedNoCase) << "'" << c.a << "' '" << c.b << "'";
  }
  EXPECT_EQ(CompareText("ab", "ab   ", TTextCase::Exact), -1);
  EXPECT_EQ(CodePoints("ab  ", padded), CodePoints("ab", TTextCase::Exact));
}

// Under every rule, with or without the blanks at the end, comparing is a
// total order: antisymmetric and transitive, and blanks added at the end of a
// text are equal to it exactly when the rule ignores them.
TEST(TextCompare, EveryRuleIsATotalOrderOnRandomTexts) {
  const char* pieces[] = {"a", "A", " ", "b", "\u00E9", "\u00C9", "e\u0301", "\u03C3", "\u03A3", "\t", "z"};
  std::mt19937 random(9501);
  std::uniform_int_distribution<int> piece(0, std::size(pieces) - 1), length(0, 4);
  auto text = [&] {
    std::string result;
    for (int i = length(random); i > 0; --i) result += pieces[piece(random)];
    return result;
  };
  for (int round = 0; round < 4000; ++round) {
    const std::string a = text(), b = text(), c = text();
    for (TTextCase textCase :
         {TTextCase::Exact, TTextCase::Ascii, TTextCase::Latin, TTextCase::Lower, TTextCase::Unicode}) {
      for (bool blanksIgnored : {false, true}) {
        const TTextRule rule(textCase, blanksIgnored);
        SCOPED_TRACE("'" + a + "' '" + b + "' '" + c + "'");
        EXPECT_EQ(CompareText(a, b, rule), -CompareText(b, a, rule));
        if (CompareText(a, b, rule) <= 0 && CompareText(b, c, rule) <= 0) {
          EXPECT_LE(CompareText(a, c, rule), 0);
        }
        EXPECT_EQ(CompareText(a, a + "  ", rule) == 0, blanksIgnored);
      }
    }
  }
}

}  // namespace
}  // namespace zo
