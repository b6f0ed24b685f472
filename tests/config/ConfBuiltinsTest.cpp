// The general configuration built-ins and the conventions they share, as
// rules see them: a rule text, its printed result and its warning.

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ConfRuleFixture.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

// The set drops repeated names, so a size equal to the list's shows that no two built-ins share
// one. The indices pin the order as well: a built-in inserted ahead of index 80 shifts
// LVLQ_OpenQuery and fails the test even if the total is corrected.
TEST_F(ConfRuleTest, RegistrationKeepsNinetyNineNamesEachWithItsHandler) {
  const auto list = ConfBuiltinList();
  // Asserted rather than expected, since the indexing below reaches element 80 and would run past
  // a shorter list.
  ASSERT_EQ(list.size(), 99u);
  std::set<std::string_view> names;
  for (const TConfBuiltin& builtin : list) {
    names.insert(builtin.name);
    EXPECT_NE(builtin.handler, nullptr) << builtin.name;
  }
  EXPECT_EQ(names.size(), 99u);
  EXPECT_EQ(list[6].name, "LV_Rotate");
  EXPECT_EQ(list[30].name, "LVMH_ArcCos");
  EXPECT_EQ(list[79].name, "LVMH_RoundTo");
  EXPECT_EQ(list[80].name, "LVLQ_OpenQuery");
}

TEST_F(ConfRuleTest, NamesResolveInAnyCaseAndASecondRegistrationReplacesTheFirst) {
  // Put in before the built-ins are registered again, as a marker that shows whether that
  // registration clears the functions already there.
  core.RegisterFunction("HOST_ONLY", "", [](TLvCell*) { return TLvCell::SharedTrue(); });
  RegisterConfBuiltins(&core);
  // A null core must change nothing: the next line still expects the core registered just before.
  RegisterConfBuiltins(nullptr);
  EXPECT_EQ(ConfBuiltinCore(), &core);
  ExpectAll({
      {"(lv_uppercase \"ab\")", "\"AB\"", ""},
      {"(LV_UPPERCASE \"ab\")", "\"AB\"", ""},
      {"(lvmh_hypot 3 4)", "5", ""},
  });
  // The marker is gone, so a host that adds functions of its own has to add them after the
  // built-ins, or they are lost.
  EXPECT_EQ(core.CMM().FindSymbol("HOST_ONLY", TagBit(TLvTag::External)), nullptr);
}

// The inner block ends the life of the second core, the last one registered. LV_EF must then still
// find its formula and set the variable here in the first core, where the list form reads it.
TEST_F(ConfRuleTest, ACallWorksInItsOwnCoreAfterALaterCoreIsGone) {
  formulas["ONE"] = "(setq here 1)";
  {
    TLvLispCore other;
    RegisterConfBuiltins(&other);
  }
  EXPECT_EQ(Eval("(LV_EF \"ONE\") (list here (LV_Uppercase \"a\"))"), "(1 \"A\")");
}

// In the progn rows the 7 tells the two groups apart: a guarded built-in answers nil and progn
// goes on to 7, a raised error ends the whole form with nil. The warnings quote the arguments as
// written, not their values, so '(1 0 0) appears as (QUOTE (1 0 0)).
TEST_F(ConfRuleTest, TypeErrorsWarnAndGiveNilOrAreRaisedByGroup) {
  ExpectAll({
      // Guarded: the rule goes on after the warning.
      {"(progn (LV_Uppercase 5) 7)", "7", "LV_Uppercase:Operando 5 non valido in (5)"},
      {"(LV_Trad \"a\")", "nil", "LV_Trad:Operando \"a\" non valido in (\"a\")"},
      // Raised: the form ends.
      {"(progn (LV_FileExists 5) 7)", "nil", "LV_FileExists:Operando 5 non valido in (5)"},
      {"(progn (LV_Uppercase) 7)", "nil", "LV_Uppercase:argomenti \"nil\" insufficienti."},
      {"(LV_Rotate '(1 0 0))", "nil", "Lv_Rotate:numero di argomenti errato : \"((QUOTE (1 0 0)))\""},
      // The choice built-ins read nothing.
      {"(LV_Scegli)", "nil", ""},
      {"(LV_ScegliCodice 1 2 3)", "nil", ""},
  });
}

TEST_F(ConfRuleTest, AnArgumentIsEvaluatedForItsCheckAndAgainForItsValue) {
  // One call raises n from 0 to 2: the type check runs the progn once and fetching the value runs
  // it again. An argument with side effects therefore has them twice.
  EXPECT_EQ(Eval("(setq n 0) (LV_Uppercase (progn (setq n (1+ n)) \"a\")) n"), "2");
}

// Case changes touch ASCII letters only, so the accented letter stays as it is. LV_StringReplace
// matches without case and goes on after the inserted text: "aXa" gives "axxa", where scanning the
// new x's again would never end. An empty search text changes nothing.
TEST_F(ConfRuleTest, TextBuiltins) {
  ExpectAll({
      {"(LV_Uppercase \"àbc\")", "\"àBC\"", ""},
      {"(LV_Lowercase \"ÀBC 1\")", "\"Àbc 1\"", ""},
      {"(LV_StringReplace \"Abc abc\" \"ABC\" \"x\")", "\"x x\"", ""},
      {"(LV_StringReplace \"aXa\" \"x\" \"xx\")", "\"axxa\"", ""},
      {"(LV_StringReplace \"aaa\" \"\" \"x\")", "\"aaa\"", ""},
      {"(LV_StringReplace \"a\" 1 \"x\")", "nil", "LV_StringReplace:Operando 1 non valido in (\"a\" 1 \"x\")"},
      // Without the texts tables every lookup answers the empty text.
      {"(LV_Trad 12)", "\"\"", ""},
      {"(LV_TradUL 2 12)", "\"\"", ""},
  });
}

// Halves round away from zero, so 2.5 gives 3 and -1.25 gives 1.3 inside the brackets of its
// negative section. Rounding can also carry into the exponent: 0.000999 is 9.99E-4, which at one
// decimal becomes 10.0E-4 and is written 1.0E-3. An unclosed quote gives nil without a warning,
// unlike an operand of the wrong type.
TEST_F(ConfRuleTest, FormatFloatPictures) {
  ExpectAll({
      {"(LV_FormatFloat \"0.00\" 3.14159)", "\"3.14\"", ""},
      {"(LV_FormatFloat \"0\" 2.5)", "\"3\"", ""},
      {"(LV_FormatFloat \"0\" -2.5)", "\"-3\"", ""},
      {"(LV_FormatFloat \"000\" 7)", "\"007\"", ""},
      {"(LV_FormatFloat \"#\" 0)", "\"\"", ""},
      {"(LV_FormatFloat \"#.##\" 0.5)", "\".5\"", ""},
      {"(LV_FormatFloat \"0.##\" 2)", "\"2\"", ""},
      {"(LV_FormatFloat \"0.0#\" 2.5)", "\"2.5\"", ""},
      {"(LV_FormatFloat \"#,##0.00\" 1234567.891)", "\"1,234,567.89\"", ""},
      {"(LV_FormatFloat \"#,##0\" 999)", "\"999\"", ""},
      {"(LV_FormatFloat \"0.0;(0.0)\" -1.25)", "\"(1.3)\"", ""},
      {"(LV_FormatFloat \"0.0;-0.0;'zero'\" 0)", "\"zero\"", ""},
      {"(LV_FormatFloat \"'L='0' mm'\" 12)", "\"L=12 mm\"", ""},
      {"(LV_FormatFloat \"0.00E+00\" 1234.5)", "\"1.23E+03\"", ""},
      {"(LV_FormatFloat \"0.0E-0\" 0.000999)", "\"1.0E-3\"", ""},
      {"(LV_FormatFloat \"\" 0.1)", "\"0.1\"", ""},
      {"(LV_FormatFloat \"'open\" 1)", "nil", ""},
      {"(LV_FormatFloat 1 2)", "nil", "LV_FormatFloat:Operando 1 non valido in (1 2)"},
  });
}

TEST_F(ConfRuleTest, DateTimesAreDaysSinceTheEndOf1899) {
  ExpectAll({
      {"(LV_DecodeDateTime 0.5)", "(1899 12 30 12 0 0 0)", ""},
      {"(LV_DecodeDateTime 45351.75)", "(2024 2 29 18 0 0 0)", ""},
      {"(LV_EncodeDateTime 2024 2 29 0 0 0 0)", "45351", ""},
      {"(LV_EncodeDateTime 2024 2 30 0 0 0 0)", "nil", ""},
      {"(LV_EncodeDateTime 2023 13 1 0 0 0 0)", "nil", ""},
      {"(LV_EncodeDateTime 2024 1 1 24 0 0 0)", "nil", ""},
      {"(LV_EncodeDateTime -1 1 1 0 0 0 0)", "nil", ""},
      {"(LV_CompareDateTime 1 1.000000005)", "0", ""},
      {"(LV_CompareDateTime 1 1.00000002)", "-1", ""},
      {"(LV_CompareDateTime 2 1)", "1", ""},
      {"(LV_FormatDateTime \"yyyy-mm-dd hh:nn:ss\" 45351.75)", "\"2024-02-29 18:00:00\"", ""},
      {"(LV_FormatDateTime \"dddd d mmmm yy\" 36525)", "\"Friday 31 December 99\"", ""},
      {"(LV_FormatDateTime \"ddd d/m h:mm\" 45351.5)", "\"Thu 29/2 12:00\"", ""},
      {"(LV_FormatDateTime \"h:nn am/pm\" 45351.75)", "\"6:00 PM\"", ""},
      {"(LV_FormatDateTime \"'day' d\" 1)", "\"day 31\"", ""},
      {"(LV_FormatDateTime \"c\" 45351.75)", "\"29/02/2024 18:00:00\"", ""},
      {"(LV_FormatDateTime \"'open\" 1)", "nil", ""},
      {"(LV_FormatDateTime \"yyyy\" 1e9)", "nil", ""},
      {"(LV_FormatDateTime 1 1)", "nil", "LV_FormatDateTime:Operando 1 non valido in (1 1)"},
      {"(LV_EncodeDateTime 2024 2 29 0 0 0)", "nil",
       "LV_EncodeDateTime:argomenti \"(2024 2 29 0 0 0)\" insufficienti."},
  });
  // The printed 45351 looks like an integer, so the tag is checked apart: a date without a time
  // must still be a REAL.
  EXPECT_EQ(core.EvalText("(LV_EncodeDateTime 2024 2 29 0 0 0 0)", false)->Tag(), TLvTag::Real);
}

// LV_Append splices a list argument in element by element and adds an atom as one element, so 5
// and then '(6 7) give (5 6 7). Both built-ins change the variable itself, which the rows ending
// in L read back, and both take nil as an empty list.
TEST_F(ConfRuleTest, ListsBuiltOnVariables) {
  ExpectAll({
      {"(setq L nil) (LV_Append L 5) (LV_Append L '(6 7)) L", "(5 6 7)", ""},
      {"(setq L '(x y)) (LV_Append L '(a b))", "(X Y A B)", ""},
      {"(setq L nil) (LV_Append L '(a b))", "(A B)", ""},
      {"(setq L '(2 3)) (LV_Cons 1 L) L", "(1 2 3)", ""},
      {"(setq L nil) (LV_Cons \"a\" L)", "(\"a\")", ""},
      {"(setq L '(2)) (LV_Cons '(1) L)", "nil", "LV_Cons:Operando (1) non valido in ((QUOTE (1)) L)"},
      {"(setq L 5) (LV_Append L 1)", "nil", "LV_Append:Operando 5 non valido in (L 1)"},
      {"(LV_Append 5 1)", "nil", "LV_Append:Operando 5 non valido in (5 1)"},
  });
  // A refused change leaves the variable as it was.
  EXPECT_EQ(Eval("(setq L '(2)) (LV_Cons '(1) L) L"), "(2)");
}

// LV_Remove drops every equal element, not just the first. LV_Substn counts from 0, and a position
// past the end returns the elements unchanged. The row that reads L back shows that the source
// list is not altered.
TEST_F(ConfRuleTest, ListCopiesWithoutOrWithAnElementChanged) {
  ExpectAll({
      {"(LV_Remove 2 '(1 2 3 2))", "(1 3)", ""},
      {"(LV_Remove \"b\" '(\"a\" \"b\"))", "(\"a\")", ""},
      {"(LV_Substn 1 \"X\" '(\"a\" \"b\" \"c\"))", "(\"a\" \"X\" \"c\")", ""},
      {"(LV_Substn 5 \"X\" '(\"a\" \"b\" \"c\"))", "(\"a\" \"b\" \"c\")", ""},
      {"(setq L '(1 2)) (LV_Substn 0 9 L) L", "(1 2)", ""},
      {"(LV_Remove 1 5)", "nil", "LV_Remove:Operando 5 non valido in (1 5)"},
  });
  // Removing every element leaves a list head without an element, not nil.
  const TLvCell* empty = core.EvalText("(LV_Remove 2 '(2 2))", false);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Tag(), TLvTag::List);
  EXPECT_EQ(TLvCell::Car(empty), nullptr);
}

TEST_F(ConfRuleTest, FilesAreTestedAndCopied) {
  const fs::path folder = fs::path(::testing::TempDir()) / "conf-builtins-files";
  // Clears what an interrupted earlier run may have left, so that the expected results depend only
  // on the files written here.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string source = (folder / "a.txt").string();
  const std::string target = (folder / "b.txt").string();
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before a rule reads it.
  std::ofstream(source) << "new";
  std::ofstream(target) << "old contents";
  // The strings behind the c_str() calls live until this whole statement ends, long enough for
  // ExpectAll to read them. Rows holding such pointers could not be built in a variable
  // beforehand.
  ExpectAll({
      {("(LV_FileExists \"" + source + "\")").c_str(), "T", ""},
      {("(LV_FileExists \"" + folder.string() + "\")").c_str(), "nil", ""},
      {"(LV_FileExists \"\")", "nil", ""},
      {("(LV_CopyFile \"" + source + "\" \"" + target + "\")").c_str(), "T", ""},
      {("(LV_CopyFile \"" + source + "x\" \"" + target + "\")").c_str(), "nil", ""},
      {("(LV_CopyFile \"" + source + "\" \"" + (folder / "none" / "c").string() + "\")").c_str(), "nil", ""},
  });
  std::stringstream copied;
  copied << std::ifstream(target).rdbuf();
  // The old text was longer, so exactly "new" shows that the copy replaced the file instead of
  // writing over its start. It also shows that the later copy from a missing source left the
  // target alone.
  EXPECT_EQ(copied.str(), "new");
  fs::remove_all(folder);
}

// LV_EF answers with the last form of a formula and LV_EvaluateFormula with the first: for TWO
// that is 2 from (+ a 1) against 1 from the setq. An unknown name and a blank formula both give
// nil without a warning.
TEST_F(ConfRuleTest, NamedFormulas) {
  formulas["TWO"] = "(setq a 1) (+ a 1)";
  formulas["EMPTY"] = "  ";
  formulas["BAD"] = "(car 1 2 3)";
  formulas["UNREAD"] = "(+ 1";
  ExpectAll({
      {"(LV_EF \"TWO\")", "2", ""},
      {"(LV_EvaluateFormula \"TWO\")", "1", ""},
      {"(LV_EF \"NONE\")", "nil", ""},
      {"(LV_EvaluateFormula \"EMPTY\")", "nil", ""},
      {"(LV_EF 3)", "nil", "LV_EF:Operando 3 non valido in (3)"},
      // The reader reports a formula it cannot read; the rule goes on.
      {"(progn (LV_EvaluateFormula \"UNREAD\") 7)", "7", "Lista non terminata : ( + 1"},
  });
  // A failing formula gives nil and the calling rule continues.
  EXPECT_EQ(Eval("(list (LV_EF \"BAD\") 7)"), "(nil 7)");
}

TEST_F(ConfRuleTest, NestedFormulasKeepTheCallersLocalsAndTemporaries) {
  // The parameter k has the same name as the callers' parameter, and the list makes fresh cells
  // while a caller is halfway through its arguments. The sum would miss 12 + 25 + 25 = 62 if the
  // nested run released or reused the 12 already computed.
  formulas["INNER"] = "(defun sq (k) (* k k)) (setq tmp (list 1 2 3)) (sq 5)";
  ExpectAll({
      {"(defun outer (k) (setq r (LV_EF \"INNER\")) (list k r (* k 10))) (outer 4)", "(4 25 40)", ""},
      {"(+ (* 3 4) (LV_EF \"INNER\") (LV_EF \"INNER\"))", "62", ""},
      {"(list (* 3 4) (LV_EvaluateFormula \"INNER\") (sq 3))", "(12 SQ 9)", ""},
      {"(defun deep (k) (list k (LV_EF \"INNER\") k)) (list (deep 1) (deep 2))", "((1 25 1) (2 25 2))", ""},
  });
}

TEST_F(ConfRuleTest, DebugMessagesGoToTheErrorListener) {
  EXPECT_EQ(Eval("(LV_DebugMsg \"hello\")"), "nil");
  EXPECT_TRUE(warnings.empty());
  std::vector<std::string> messages;
  // The listener refers to the local vector, so it must not be called once this test body has
  // ended.
  core.OnError = [&](const std::string& message, TLvCell*) { messages.push_back(message); };
  core.SetContext("F1");
  EXPECT_EQ(Eval("(LV_DebugMsg \"hello\")"), "nil");
  EXPECT_EQ(messages, std::vector<std::string>{"F=(F1):  hello"});
  EXPECT_EQ(LastWarning(), "LispWarning(F1): hello");
}

// Position and heading carry over from call to call when the last argument is 0, while 1 starts
// afresh. From (100 0 0) each call turns the heading by 90 degrees about z and then moves 100
// along it: up to (100,100), back to (0,100), down to (0,0).
TEST_F(ConfRuleTest, RotateWalksAPlacement) {
  const char* turn = "(LV_Rotate '(100 0 0) '(0 0 0) '(0 0 90) '(0 0 2) 0)";
  EXPECT_EQ(Eval("(LV_Rotate '(100 0 0) '(0 0 0) '(0 0 0) '(0 0 0) 1)"), "(100 0 0)");
  const double expected[3][2] = {{100, 100}, {0, 100}, {0, 0}};
  for (const auto& xy : expected) {
    // The same text is evaluated each time, so the differing results come only from the kept
    // state. The cells are read as numbers because a turn by 90 degrees leaves tiny remainders
    // that a printed comparison would not tolerate.
    const TLvCell* p = core.EvalText(turn, false);
    ASSERT_EQ(ListLength(p), 3) << TLvCell::PrintString(p);
    EXPECT_NEAR(TLvCell::AsFloat(TLvCell::Car(p)), xy[0], 1e-9);
    EXPECT_NEAR(TLvCell::AsFloat(TLvCell::Car(TLvCell::Cdr(p))), xy[1], 1e-9);
    EXPECT_NEAR(TLvCell::AsFloat(TLvCell::Car(TLvCell::Cdr(TLvCell::Cdr(p)))), 0.0, 1e-9);
  }
  // These rows pass 1 as the last argument, so they do not depend on where the walk above stopped.
  ExpectAll({
      // Only the first three elements of a list count; missing ones are 0.
      {"(LV_Rotate '(50 0 0 999) '(0 0 0 7) '(0 0 0 45) '(0 0 0 1) 1)", "(50 0 0)", ""},
      {"(LV_Rotate '(0 20) '(0) '(0) '(0) 1)", "(0 20 0)", ""},
      // An axis code outside 0..2 turns nothing.
      {"(LV_Rotate '(10 0 0) '(0 0 0) '(90 0 0) '(5 0 0) 1)", "(10 0 0)", ""},
      {"(LV_Rotate nil '(0 0 0) '(0 0 0) '(0 0 0) 1)", "nil",
       "Lv_Rotate:Operando nil non valido in (nil (QUOTE (0 0 0)) (QUOTE (0 0 0)) (QUOTE (0 0 0)) 1)"},
  });
}

}  // namespace
}  // namespace zo::test
