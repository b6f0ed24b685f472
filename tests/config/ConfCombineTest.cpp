// The module combinations against candidate lists worked out by hand, the
// module filter, and calls that must end in nil or in bounded time.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ConfRuleFixture.h"
#include "config/ModuleFilter.h"

namespace zo::test {
namespace {

class ConfCombineTest : public ConfRuleTest {
 protected:
  ~ConfCombineTest() override { ModuleFilter() = TModuleFilter{}; }
};

// Target 5000, one 600 first, then 1200 or 600: five positions (4.17 + 0.5
// rounds to 5). Kept in visiting order: 600+4x1200 = 5400 (the first),
// 600+3x1200 = 4200 (the best short one), 600+600+3x1200 = 4800; every other
// short total is not above 4200 or repeats an index text. 4800 comes back
// with its second-list modules ordered by code: B12 before B6.
constexpr const char* kFive =
    " 5000 2 %d 0 '(600) '(\"A6\") '(1200 600) '(\"B12\" \"B6\") 0)";
constexpr const char* k4800 =
    "((600 1200 1200 1200 600) (\"A6\" \"B12\" \"B12\" \"B12\" \"B6\") \"600-1200-1200-1200-600\""
    " \"A6-B12-B12-B12-B6\" 4800 -200 5)";
constexpr const char* k5400 =
    "((600 1200 1200 1200 1200) (\"A6\" \"B12\" \"B12\" \"B12\" \"B12\") \"600-1200-1200-1200-1200\""
    " \"A6-B12-B12-B12-B12\" 5400 400 5)";
constexpr const char* k4200 =
    "((600 1200 1200 1200) (\"A6\" \"B12\" \"B12\" \"B12\") \"600-1200-1200-1200\" \"A6-B12-B12-B12\" 4200 -800 4)";

std::string Call(const char* name, int mode) {
  char text[256];
  std::snprintf(text, sizeof text, kFive, mode);
  return std::string("(") + name + text;
}

TEST_F(ConfCombineTest, CandidatesOfAFivePositionLineInBothModes) {
  for (const char* name : {"LV_Combine", "LV_Combine1"}) {
    Forget();
    EXPECT_EQ(Eval(Call(name, 0)), std::string("(") + k4800 + " " + k5400 + " " + k4200 + ")") << name;
    // Best not longer, then best not shorter.
    EXPECT_EQ(Eval(Call(name, 1)), std::string("(") + k4800 + " " + k5400 + ")") << name;
    EXPECT_EQ(Eval(Call(name, 2)), "nil") << name;
    EXPECT_EQ(LastWarning(), "") << name;
  }
}

TEST_F(ConfCombineTest, ThePlainFormFillsTheSecondListPositionsTheOtherStopsAtOne) {
  // Target 1000, MinEl 1. LV_Combine1 uses the first list only; LV_Combine
  // raises the positions to the second list's size (1 + the empty module)
  // and so tries 600+1200 = 1800 (kept: the first long total), abandons
  // 900+1200 = 2100 (longer than the best long total) and keeps 900.
  const char* args = " 1000 1 0 %d '(600 900) '(\"a\" \"b\") '(1200) '(\"c\") %s)";
  char text[256];
  std::snprintf(text, sizeof text, args, 0, "0");
  ExpectAll({
      {(std::string("(LV_Combine1") + text).c_str(),
       "(((900) (\"b\") \"900\" \"b\" 900 -100 1) ((600) (\"a\") \"600\" \"a\" 600 -400 1))", ""},
      {(std::string("(LV_Combine") + text).c_str(),
       "(((900) (\"b\") \"900\" \"b\" 900 -100 1) ((600) (\"a\") \"600\" \"a\" 600 -400 1)"
       " ((600 1200) (\"a\" \"c\") \"600-1200\" \"a-c\" 1800 800 2))",
       ""},
  });
  // The listing: the three orders, each under its header.
  std::snprintf(text, sizeof text, args, 1, "40");
  Forget();
  EXPECT_EQ(Eval(std::string("(LV_Combine1") + text),
            "(((900) (\"b\") \"900\" \"b\" 940 -100 1) ((600) (\"a\") \"600\" \"a\" 640 -400 1))");
  const std::vector<std::string> listing = {
      "Lista 1-------------------------",
      "N\xC2\xB0" "1 900(b) Cover 900 Distance -100 Elements 1",
      "N\xC2\xB0" "2 600(a) Cover 600 Distance -400 Elements 1",
      "Lista 2-------------------------",
      "N\xC2\xB0" "1 900(b) Cover 900 Distance -100 Elements 1",
      "N\xC2\xB0" "2 600(a) Cover 600 Distance -400 Elements 1",
      "Lista 3-------------------------",
      "N\xC2\xB0" "1 600(a) Cover 600 Distance -400 Elements 1",
      "N\xC2\xB0" "2 900(b) Cover 900 Distance -100 Elements 1",
  };
  ASSERT_EQ(warnings.size(), listing.size());
  for (std::size_t i = 0; i < listing.size(); ++i) EXPECT_EQ(warnings[i], "LispWarning(): " + listing[i]);
}

TEST_F(ConfCombineTest, AShortTargetAndTheModuleFilter) {
  ModuleFilter().ModuleChoiceActive = true;
  ModuleFilter().ExcludedModulesIni = {"600"};
  ModuleFilter().ExcludedModulesInt = {"05"};
  ExpectAll({
      // Shorter than the shortest module: the empty line comes first.
      {"(LV_Combine1 300 1 1 0 '(600 450) '(\"a\" \"q\") '(1200) '(\"c\") 1)",
       "(((0) (\"\") \"\" \"\" 0 -300 0) ((450) (\"q\") \"450\" \"q\" 450 150 1))", ""},
      // The filter leaves out 600 of the first list and 5 of the second;
      // argument 9 = 1 switches it off.
      {"(LV_Combine1 1000 1 0 0 '(600 900) '(\"a\" \"b\") '(1200) '(\"c\") 40)",
       "(((900) (\"b\") \"900\" \"b\" 940 -100 1))", ""},
      {"(LV_Combine1 1000 1 0 0 '(600 900) '(\"a\" \"b\") '(1200) '(\"c\") 1)",
       "(((900) (\"b\") \"900\" \"b\" 900 -100 1) ((600) (\"a\") \"600\" \"a\" 600 -400 1))", ""},
      {"(LV_Combine1 10 2 0 0 '(5) '(\"a\") '(5) '(\"c\") 0)", "nil", ""},
      {"(LV_Combine1 10 2 0 0 '(600) '(\"a\") '(5.2) '(\"c\") 0)", "nil", ""},
  });
}

// Rules ask for one line many times in a row: each call answers as a first
// one would, whatever was asked between, and the listing comes every time.
TEST_F(ConfCombineTest, ALineAskedAgainAnswersAsTheFirstTime) {
  const std::string five = Call("LV_Combine", 0);
  const std::string all = std::string("(") + k4800 + " " + k5400 + " " + k4200 + ")";
  std::string renamed = all;
  std::replace(renamed.begin(), renamed.end(), 'B', 'C');
  std::string renamedCall = five;
  renamedCall.replace(renamedCall.find("'(\"B12\" \"B6\")"), 13, "'(\"C12\" \"C6\")");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Eval(five), all);
    EXPECT_EQ(Eval(five), all);
    EXPECT_EQ(Eval(renamedCall), renamed);
    EXPECT_EQ(Eval(Call("LV_Combine", 1)), std::string("(") + k4800 + " " + k5400 + ")");
  }
  // The module filter read anew on every call: the same text, first
  // without then with the second list's 600 left out, then without again.
  const char* filterCall = "(LV_Combine1 1000 1 0 0 '(600 900) '(\"a\" \"b\") '(1200) '(\"c\") 0)";
  const char* unfiltered = "(((900) (\"b\") \"900\" \"b\" 900 -100 1) ((600) (\"a\") \"600\" \"a\" 600 -400 1))";
  EXPECT_EQ(Eval(filterCall), unfiltered);
  ModuleFilter().ModuleChoiceActive = true;
  ModuleFilter().ExcludedModulesIni = {"600"};
  EXPECT_EQ(Eval(filterCall), "(((900) (\"b\") \"900\" \"b\" 900 -100 1))");
  ModuleFilter().ModuleChoiceActive = false;
  EXPECT_EQ(Eval(filterCall), unfiltered);
  // The listing of the five-position line, twice: its sequences as found,
  // the answer's with their second-list modules ordered.
  const std::vector<std::string> listing = {
      "Lista 1-------------------------",
      "N\xC2\xB0" "1 600-600-1200-1200-1200(A6-B6-B12-B12-B12) Cover 4800 Distance -200 Elements 5",
      "N\xC2\xB0" "2 600-1200-1200-1200-1200(A6-B12-B12-B12-B12) Cover 5400 Distance 400 Elements 5",
      "N\xC2\xB0" "3 600-1200-1200-1200(A6-B12-B12-B12) Cover 4200 Distance -800 Elements 4",
      "Lista 2-------------------------",
      "N\xC2\xB0" "1 600-600-1200-1200-1200(A6-B6-B12-B12-B12) Cover 4800 Distance -200 Elements 5",
      "N\xC2\xB0" "2 600-1200-1200-1200(A6-B12-B12-B12) Cover 4200 Distance -800 Elements 4",
      "N\xC2\xB0" "3 600-1200-1200-1200-1200(A6-B12-B12-B12-B12) Cover 5400 Distance 400 Elements 5",
      "Lista 3-------------------------",
      "N\xC2\xB0" "1 600-1200-1200-1200-1200(A6-B12-B12-B12-B12) Cover 5400 Distance 400 Elements 5",
      "N\xC2\xB0" "2 600-1200-1200-1200(A6-B12-B12-B12) Cover 4200 Distance -800 Elements 4",
      "N\xC2\xB0" "3 600-600-1200-1200-1200(A6-B6-B12-B12-B12) Cover 4800 Distance -200 Elements 5",
  };
  std::string debugCall = five;
  debugCall.replace(debugCall.find(" 0 0 '"), 6, " 0 1 '");
  for (int round = 0; round < 2; ++round) {
    Forget();
    EXPECT_EQ(Eval(debugCall), all);
    ASSERT_EQ(warnings.size(), listing.size());
    for (std::size_t i = 0; i < listing.size(); ++i) EXPECT_EQ(warnings[i], "LispWarning(): " + listing[i]);
  }
}

TEST_F(ConfCombineTest, BadInputGivesNilOrTheCountError) {
  ModuleFilter().ModuleChoiceActive = true;
  ModuleFilter().ExcludedModulesIni = {"01"};
  ModuleFilter().ExcludedModulesInt = {"01"};
  std::string forty = "'(";
  for (int i = 1; i <= 40; ++i) forty += std::to_string(100 * i) + " ";
  std::string fortyCodes = "'(";
  for (int i = 1; i <= 40; ++i) fortyCodes += "\"c\" ";
  ExpectAll({
      {"(progn (LV_Combine 1000 1 0 0 '(600)) 7)", "nil",
       "LV_Combine:argomenti \"(1000 1 0 0 (QUOTE (600)))\" insufficienti."},
      {"(progn (LV_Combine \"x\" 1 0 0 '(600) '(\"a\") '(600) '(\"b\") 0) 7)", "7",
       "LV_Combine:Operando \"x\" non valido in (\"x\" 1 0 0 (QUOTE (600)) (QUOTE (\"a\")) (QUOTE (600)) (QUOTE "
       "(\"b\")) 0)"},
      // An empty list is nil, not a list.
      {"(progn (LV_Combine 1000 1 0 0 '() '() '(600) '(\"b\") 0) 7)", "7",
       "LV_Combine:Operando nil non valido in (1000 1 0 0 (QUOTE nil) (QUOTE nil) (QUOTE (600)) (QUOTE (\"b\")) 0)"},
      // Lists whose every module is filtered out.
      {"(LV_Combine 1000 1 0 0 '(600) '(\"a\") '(1) '(\"b\") 1.5)", "nil", ""},
      {"(LV_Combine 1000 1 0 0 '(1) '(\"a\") '(600) '(\"b\") 1.5)", "nil", ""},
      {"(LV_Combine 1000 1 0 0 '(600 900) '(\"a\") '(600) '(\"b\") 0)", "nil", ""},
      {("(LV_Combine 1000 1 0 0 '(600) '(\"a\") " + forty + ") " + fortyCodes + ") 0)").c_str(), "nil", ""},
      // Modules of no length never count.
      {"(LV_Combine1 1000 1 0 0 '(0 -5) '(\"a\" \"b\") '(1200) '(\"c\") 0)",
       "(((0) (\"\") \"\" \"\" 0 -1000 0))", ""},
  });
}

TEST_F(ConfCombineTest, LongLinesStayWithinFortyPositionsAndEndInBoundedTime) {
  // MinEl far above 40 and a second list of 39 modules: every position may
  // take any of 40 choices. The search ends, and no line has more than 40
  // modules.
  std::string lengths = "'(", codes = "'(";
  for (int i = 1; i <= 39; ++i) {
    lengths += std::to_string(10 * i) + " ";
    codes += "\"m" + std::to_string(i) + "\" ";
  }
  const std::string text =
      "(LV_Combine 1000000 100 0 0 '(600) '(\"a\") " + lengths + ") " + codes + ") 0)";
  const TLvCell* candidates = core.EvalText(text, false);
  ASSERT_FALSE(IsNil(candidates));
  for (const TLvCell* link = candidates; !IsNil(link); link = TLvCell::Cdr(link)) {
    const TLvCell* field = TLvCell::Car(link);
    for (int i = 0; i < 6; ++i) field = TLvCell::Cdr(field);
    const long count = TLvCell::AsInteger(TLvCell::Car(field));
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 40);
  }
}

// Thirty-nine modules of 100 to 138 mm over forty positions make more
// lines of about 2 m than a rule can use: the rule ends with the error, as
// with a wrong count, rather than going on with some of them.
TEST_F(ConfCombineTest, ASearchPastItsLimitsIsAnErrorTheRuleSees) {
  std::string lengths = "'(", codes = "'(";
  for (int i = 0; i < 39; ++i) {
    lengths += std::to_string(100 + i) + " ";
    codes += "\"m" + std::to_string(i) + "\" ";
  }
  const std::string call = "(progn (LV_Combine 2000 40 0 0 '(600) '(\"a\") " + lengths + ") " + codes + ") 1) 7)";
  ExpectAll({{call.c_str(), "nil", "LV_Combine:troppe combinazioni di moduli (oltre 100000 candidati)"}});
}

}  // namespace
}  // namespace zo::test
