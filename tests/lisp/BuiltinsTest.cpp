/*
 * Runs short rule texts through the core built-ins and compares each printed value and last
 * warning with a table. The cases of a table share one core and run in order, so a later case may
 * read what an earlier one bound or defined. Where the printed form cannot tell two results apart,
 * the tests look at the cell's tag, the global binding or the pool instead.
 */
#include "LispTestFixture.h"

#include "lisp/LvBuiltin.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvText.h"

#include <string>

namespace zo::test {
namespace {

class BuiltinsTest : public LispTest {
 protected:
  struct Case {
    const char* text;
    const char* result;   // printed form of the value
    const char* warning;  // the last warning line's message, "" for none
  };

  void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      // Without this, a warning from the previous case would be taken for this one's.
      warnings.clear();
      EXPECT_EQ(Eval(c.text), c.result) << c.text;
      // The common prefix is added here, so the tables hold only the message; an empty entry
      // demands that no warning came at all.
      const std::string expected = *c.warning == '\0' ? "" : std::string("LispWarning(): ") + c.warning;
      EXPECT_EQ(LastWarning(), expected) << c.text;
    }
  }
};

// A whole real result becomes an integer, with a one-sided tolerance: 3.0000000001 gives 3, but
// 2.9999999999 stays as it is. Multiplying past the 32-bit range gives 4294967294, whereas adding
// 1 to 2147483647 fails with nil. A single operand comes back unchanged, so (- 5) is 5 and not -5.
TEST_F(BuiltinsTest, ArithmeticKeepsIntegersAndTurnsWholeRealsBack) {
  ExpectAll({{"(+ 1 2)", "3", ""},
             {"(+ 1 2.5)", "3.5", ""},
             {"(+ 1.5 1.5)", "3", ""},
             {"(/ 6 3)", "2", ""},
             {"(/ 7 2)", "3.5", ""},
             {"(* 2147483647 2)", "4294967294", ""},
             {"(- 5)", "5", ""},
             {"(* 5)", "5", ""},
             {"(/ 5)", "5", ""},
             {"(- 10 1 2 3)", "4", ""},
             {"(+ 3.0000000001 0)", "3", ""},
             {"(+ -3.0000000001 0)", "-3", ""},
             {"(+ 2.9999999999 0)", "2.9999999999", ""},
             {"(+ 1 \"a\")", "nil", "ADD:Operando \"a\" non valido in (1 \"a\")"},
             {"(- 1 \"a\")", "nil", "SUB:Operando \"a\" non valido"},
             {"(* 1 nil)", "nil", "MUL:Operando nil non valido"},
             {"(/ 'x 1)", "nil", "DIV:Operando X non valido"},
             {"(+ 2147483647 1)", "nil", "Errore di eccezione"},
             {"(-)", "nil", "Errore Interno"}});
  // Printing 3 does not show how it is held, so the tag is checked.
  EXPECT_EQ(core.EvalText("(+ 1.5 1.5)", false)->Tag(), TLvTag::Int);
  EXPECT_EQ(core.EvalText("(* 2 3)", false)->Tag(), TLvTag::Int);
}

// Stepping below -2147483648 is an error and does not wrap round. A symbol comes back unchanged
// without a warning, while a string is refused.
TEST_F(BuiltinsTest, StepsKeepTheKindOfTheirArgument) {
  ExpectAll({{"(1+ 1)", "2", ""},
             {"(1+ 1.5)", "2.5", ""},
             {"(1- 0)", "-1", ""},
             {"(1- -2147483648)", "nil", "Errore di eccezione"},
             {"(1+ 'x)", "X", ""},
             {"(1+ \"a\")", "nil", "1+:Operando \"a\" non valido in (\"a\")"},
             {"(1-)", "nil", "1-:Operando nil non valido"}});
}

// With a number first, nil and strings compare as 0 would: (= 0 "abc") is true and (< 1 "x")
// false. Strings compare with regard to case, lower-case letters after capitals. Symbols know
// equality but no order, and two different lists are not even reported as unequal by /=.
TEST_F(BuiltinsTest, ComparisonsDecideOnTheKindOfTheFirstValue) {
  core.EvalText("(setq p 'x q 'x)", false);
  ExpectAll({{"(= 1 1.0)", "T", ""},
             {"(< 1 2)", "T", ""},
             {"(>= 2 2)", "T", ""},
             {"(/= 1 2)", "T", ""},
             {"(< \"abc\" \"abd\")", "T", ""},
             {"(< \"abc\" \"ABC\")", "nil", ""},
             {"(= \"a\" \"A\")", "nil", ""},
             {"(< 'x 'y)", "nil", ""},
             {"(= 'x 'x)", "T", ""},
             {"(= 0 nil)", "T", ""},
             {"(= 0 \"abc\")", "T", ""},
             {"(< 1 \"x\")", "nil", ""},
             {"(= nil nil)", "T", ""},
             {"(= t t)", "T", ""},
             {"(= p q)", "T", ""},
             {"(= (car nil) (car nil))", "T", ""},
             {"(= (car nil) 1)", "nil", ""},
             {"(/= '(1) '(2))", "nil", ""},
             {"(< 1)", "nil", "<:argomenti \"(1)\" insufficienti."}});
}

TEST_F(BuiltinsTest, CarAndCdrTakeListsApart) {
  ExpectAll({{"(car '(1 2))", "1", ""},
             {"(cdr '(1 2))", "(2)", ""},
             {"(cdr '(1))", "nil", ""},
             {"(car 5)", "nil", ""},
             {"(car)", "nil", ""},
             {"(car (cdr '(1 2 3)))", "2", ""},
             {"(car '+)", "nil", ""}});
}

// LIST without arguments gives a list holding one nil, not an empty list. An element that is
// merely nil passes silently; one whose evaluation fails also becomes nil, but with a warning.
TEST_F(BuiltinsTest, ListCopiesTheValuesAndWarnsForAFailedElement) {
  ExpectAll({{"(list 1 \"a\")", "(1 \"a\")", ""},
             {"(list)", "(nil)", ""},
             {"(list (car 5) 2)", "(nil 2)", ""},
             {"(list (undefined) 2)", "(nil 2)", "Copylist  errore nella copia ...controllare..."}});
  // ExpectAll sees only the last warning. The first is still there because the failing case is the
  // last in the table.
  EXPECT_EQ(warnings.front(), "LispWarning(): Funzione (UNDEFINED) sconosciuta");
}

TEST_F(BuiltinsTest, AssocFindsTheFirstElementWithAnEqualKey) {
  // The key 2 occurs twice, so finding "b" shows that the first match wins. The elements of bad
  // are no lists and so have no key.
  core.EvalText("(setq table '((1 \"a\") (2 \"b\") (2 \"c\")) bad '(1 2))", false);
  ExpectAll({{"(assoc 2 table)", "(2 \"b\")", ""},
             {"(assoc 2.0 table)", "(2 \"b\")", ""},  // 2.0 reads as the integer 2
             {"(assoc 2.5 table)", "nil", ""},
             {"(assoc 9 table)", "nil", ""},
             {"(assoc 1 (car nil))", "nil", ""},
             {"(assoc 1 bad)", "nil", "ASSOC:Operando 1 non valido in BAD : (1 2)"},
             {"(assoc 1 nil)", "nil", "ASSOC:Operando nil non valido in nil"},
             {"(assoc 1)", "nil", "ASSOC:argomenti \"(1)\" insufficienti."}});
}

// The value is that of the last pair. A name without a value is refused, and the two final cases
// bind nil to a name that already exists.
TEST_F(BuiltinsTest, SetqBindsPairsAndCreatesGlobals) {
  ExpectAll({{"(setq a 1 b 2)", "2", ""},
             {"(list a b)", "(1 2)", ""},
             {"(setq a)", "nil", "SETQ:Operando (A) non valido"},
             {"(setq never nil)", "nil", ""},
             {"(setq a nil) a", "nil", ""},
             {"(setq a (car nil)) a", "nil", ""}});
  EXPECT_EQ(Global("NEVER"), nullptr) << "binding nil to an unbound name creates nothing";
  ASSERT_NE(Global("A"), nullptr);
  // Unlike an unbound name, an existing one keeps its global, which now holds nil.
  EXPECT_EQ(Global("A")->Tag(), TLvTag::Nil);
}

TEST_F(BuiltinsTest, SetqOfAFunctionNameMakesAnAlias) {
  core.EvalText("(defun twice (x) (* 2 x))", false);
  ExpectAll({{"(setq double twice)", "TWICE", ""}, {"(double 4)", "8", ""}});
  // Were the alias tied to the name, (double 4) would now give 12.
  core.EvalText("(defun twice (x) (* 3 x))", false);
  EXPECT_EQ(Eval("(double 4)"), "8") << "the alias keeps its own copy";
}

// A name and a parameter list are not enough: a body form is needed too. The warning already shows
// the name in capitals.
TEST_F(BuiltinsTest, DefunChecksItsArgumentsAndUpperCasesTheName) {
  ExpectAll({{"(defun f (x) x)", "F", ""},
             {"(defun g (x))", "nil", "DEFUN:numero di argomenti errato : \"(G (X))\""},
             {"(f 3)", "3", ""}});
}

TEST_F(BuiltinsTest, QuoteGivesAtomsThemselvesAndListsWithReferences) {
  // With x bound to 1, getting X back shows that quoting does not evaluate it.
  core.EvalText("(setq x 1)", false);
  ExpectAll(
      {{"'x", "X", ""}, {"'(x (y) 2)", "(X (Y) 2)", ""}, {"(quote 5 6)", "5", ""}, {"(quote)", "nil", ""}});
  // Both kinds of cell print alike, so the tags are read directly: x at the top level is a
  // reference, y inside the nested list a plain symbol.
  TLvCell* quoted = core.EvalText("'(x (y))", false);
  EXPECT_EQ(TLvCell::Car(quoted)->Tag(), TLvTag::Ref);
  EXPECT_EQ(TLvCell::Car(TLvCell::Car(TLvCell::Cdr(quoted)))->Tag(), TLvTag::Sym)
      << "nested lists stay as written";
}

// Zero counts as true; nil and (car nil) count as false. That miss still reads as nil afterwards
// shows that the branch not chosen was never evaluated.
TEST_F(BuiltinsTest, IfAndPrognChooseWhatToEvaluate) {
  ExpectAll({{"(if nil 1)", "nil", ""},
             {"(if 0 \"yes\" \"no\")", "\"yes\"", ""},
             {"(if (car nil) 1 2)", "2", ""},
             {"(if t (setq hit 1) (setq miss 1)) (list hit miss)", "(1 nil)", ""},
             {"(progn 1 2 3)", "3", ""},
             {"(progn)", "nil", ""},
             {"(if 1 2 3 4)", "nil", "IF:numero di argomenti errato : \"(1 2 3 4)\""}});
}

// A loop may make 10000 passes. The second case needs one more: its body still runs that time,
// leaving i at 10001, but the loop then gives nil with a warning. The number 1 is refused as a
// condition, although IF accepts numbers.
TEST_F(BuiltinsTest, WhileStopsARunawayLoop) {
  ExpectAll({{"(setq i 0) (while (< i 10000) (setq i (1+ i))) i", "10000", ""},
             {"(setq i 0) (while (< i 10001) (setq i (1+ i)))", "nil", "Invalid loop counter"},
             {"i", "10001", ""},
             {"(while nil 1)", "nil", ""},
             {"(while 1 2)", "nil", "WHILE:Operando 1 non valido"},
             {"(while t)", "nil", "WHILE:argomenti \"(T)\" insufficienti."}});
}

// Mapping stops at the end of the shorter list, so 30 is left unused. A nil from (car nil) in
// place of the list yields (nil), and the warnings show the arguments unevaluated, with their
// QUOTE.
TEST_F(BuiltinsTest, MapcarAppliesAFunctionToEachElement) {
  core.EvalText("(defun sq (x) (* x x))", false);
  ExpectAll({{"(mapcar '1+ '(1 2 3))", "(2 3 4)", ""},
             {"(mapcar '+ '(1 2) '(10 20 30))", "(11 22)", ""},
             {"(mapcar 'sq '(1 2 3))", "(1 4 9)", ""},
             {"(mapcar 'sq (car nil))", "(nil)", ""},
             {"(mapcar 'sq)", "nil", "MAPCAR:numero di argomenti errato : \"((QUOTE SQ))\""},
             {"(mapcar 5 '(1))", "nil", "MAPCAR:Operando 5 non valido in (5 (QUOTE (1)))"}});
}

// The blank at the end of " a " is dropped but the one in front stays, giving " a b". Strings lose
// their quotes when joined directly and keep them inside a list's printed form.
TEST_F(BuiltinsTest, StrcatJoinsTextsAndPrintedForms) {
  ExpectAll({{"(strcat)", "\"\"", ""},
             {"(strcat \"a\" nil)", "\"anil\"", ""},
             {"(strcat \" a \" \"b\")", "\" a b\"", ""},
             {"(strcat 1 2)", "\"12\"", ""},
             {"(strcat \"A\" 12 \"-\" 2.5)", "\"A12-2.5\"", ""},
             {"(strcat 'x '(1 \"y\"))", "\"X(1 \"y\")\"", ""}});
}

TEST_F(BuiltinsTest, GcCollectsAndGivesNil) {
  // Replacing the integer by a string leaves one garbage cell on the global level for (gc) to
  // collect.
  core.EvalText("(setq s 1) (setq s \"x\")", false);
  EXPECT_EQ(core.CMM().HeapLevel(0).GarbageCount(), 1);
  EXPECT_EQ(core.EvalText("(gc)", false), TLvCell::SharedNil());
  EXPECT_EQ(core.CMM().HeapLevel(0).GarbageCount(), 0);
}

TEST_F(BuiltinsTest, EveryBuiltinIsRegisteredWithItsHelpText) {
  TLvCellMemoryManager& cmm = core.CMM();
  for (const TLvBuiltin* builtin : CoreBuiltins()) {
    // Looked up by the name as its table spells it, while the cell found carries the name in
    // capitals.
    TLvCell* cell = cmm.FindSymbol(builtin->name, TagBit(TLvTag::Builtin));
    ASSERT_NE(cell, nullptr) << builtin->name;
    EXPECT_EQ(cell->Name(), UpperAscii(builtin->name));
    EXPECT_EQ(cell->Help(), builtin->help);
  }
  // Compared with a literal, so this text is pinned independently of the table the loop reads.
  EXPECT_EQ(cmm.FindSymbol("MAPCAR", TagBit(TLvTag::Builtin))->Help(), "(mapcar operator|funnction list)");
}

}  // namespace
}  // namespace zo::test
