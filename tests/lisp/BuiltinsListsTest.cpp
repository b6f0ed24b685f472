/*
 * Evaluates list builtins and compares their printed answers and warnings, mostly through tables
 * that run in order on the fixture's core, so variables set before a table or in an earlier case
 * can be read later. Printed text cannot tell a list's own cell from a copy, nor a type value from
 * a symbol of the same name. For those questions the tests take the cell that EvalText returns and
 * compare its address, tag or name.
 */
#include "BuiltinCaseTable.h"

#include "lisp/LvBuiltin.h"
#include "lisp/LvCellMemoryManager.h"

#include <set>
#include <string>

namespace zo::test {
namespace {

using BuiltinsListsTest = BuiltinCaseTest;

// A builtin added to or removed from the group must change this number too.
TEST_F(BuiltinsListsTest, TheGroupDeclaresEveryListBuiltin) { EXPECT_EQ(ListBuiltins().size(), 33u); }

TEST_F(BuiltinsListsTest, CarCdrCompositionsReadTheirLettersFromRightToLeft) {
  // In (cadar '((1 2))) the last letter acts first: car gives (1 2), cdr gives (2), and car gives
  // 2. Going past the end of a list, or into a number, answers nil. The cdr of a dotted pair is
  // its second value and not a list.
  ExpectAll({{"(caar '((1 2) 3))", "1", ""},
             {"(cadr '(1 2 3))", "2", ""},
             {"(cdar '((1 2) 3))", "(2)", ""},
             {"(cddr '(1 2 3))", "(3)", ""},
             {"(caaar '(((1))))", "1", ""},
             {"(caadr '(1 (2 3)))", "2", ""},
             {"(cadar '((1 2)))", "2", ""},
             {"(cdaar '(((1 2))))", "(2)", ""},
             {"(caddr '(1 2 3))", "3", ""},
             {"(cdadr '(1 (2 3)))", "(3)", ""},
             {"(cddar '((1 2 3)))", "(3)", ""},
             {"(cdddr '(1 2 3 4))", "(4)", ""},
             {"(cadr '(1))", "nil", ""},
             {"(caddr 5)", "nil", ""},
             {"(car (cons 1 2))", "1", ""},
             {"(cdr (cons 1 2))", "2", ""}});
}

TEST_F(BuiltinsListsTest, AppendConsAndReverseBuildCopies) {
  // Variables are needed because a literal and a variable with the same value are treated
  // differently: append skips a literal nil but refuses one from a variable, and reverse refuses a
  // literal 5 but answers (nil) for five.
  core.EvalText("(setq none nil five 5)", false);
  // A literal list becomes the rest of a cons, while the one-element rest that cdr gives is joined
  // as a dotted pair, (1 . 3). subst compares whole elements: '(2) matches the element (2), but
  // neither the 2 inside (3 2) nor its tail.
  ExpectAll({{"(append '(1) nil '(2 3))", "(1 2 3)", ""},
             {"(append '(1) '((2)))", "(1 (2))", ""},
             {"(append)", "nil", ""},
             {"(append nil nil)", "nil", ""},
             {"(append (list) '(1))", "(1)", ""},
             {"(append '(1) none)", "nil", "APPEND:Operando nil non valido"},
             {"(append 5)", "nil", "APPEND:Operando 5 non valido"},
             {"(cons 1 nil)", "(1)", ""},
             {"(cons 1 2)", "(1 . 2)", ""},
             {"(cons 1 \"a\")", "(1 . \"a\")", ""},
             {"(cons 1 '(2 3))", "(1 2 3)", ""},
             {"(cons '(1) '(2))", "((1) 2)", ""},
             {"(cons 1 (cdr '(2 3)))", "(1 . 3)", ""},
             {"(cons 1)", "nil", "CONS:argomenti \"(1)\" insufficienti."},
             {"(reverse '(1 2 3))", "(3 2 1)", ""},
             {"(reverse '((1 2) 3))", "(3 (1 2))", ""},
             {"(reverse nil)", "(nil)", ""},
             {"(reverse five)", "(nil)", ""},
             {"(reverse 5)", "nil", "REVERSE:Operando 5 non valido in (5)"},
             {"(reverse '(1) '(2))", "nil", "REVERSE:numero di argomenti errato"},
             {"(subst 9 2 '(1 2 3 2))", "(1 9 3 9)", ""},
             {"(subst 9 '(2) '(1 (2) (3 2)))", "(1 9 (3 2))", ""},
             {"(subst 1 2 5)", "nil", "SUBST:Operando 5 non valido in (1 2 5)"}});
}

TEST_F(BuiltinsListsTest, WalkersFindElementsByPositionAndValue) {
  // length refuses the literal "abc" but answers 0 for a variable that holds it.
  core.EvalText("(setq text \"abc\")", false);
  // Positions count from 0, and -1 is taken as the first element, while 2 in a list of two is out
  // of range. The empty list made by (list) has length 1, although nil has length 0. Warnings show
  // the arguments as written, so '(a) appears as (QUOTE (A)).
  ExpectAll({{"(last '(1 2 3))", "3", ""},
             {"(last nil)", "nil", ""},
             {"(last (list))", "nil", ""},
             {"(last)", "nil", ""},
             {"(last 5)", "nil", "LAST:Operando 5 non valido in (5)"},
             {"(length '(1 2 3))", "3", ""},
             {"(length nil)", "0", ""},
             {"(length)", "0", ""},
             {"(length text)", "0", ""},
             {"(length (list))", "1", ""},
             {"(length \"abc\")", "nil", "LENGTH:Operando \"abc\" non valido in (\"abc\")"},
             {"(length 5)", "nil", "LENGTH:Operando 5 non valido in (5)"},
             {"(nth 0 '(a b))", "A", ""},
             {"(nth 1 '(a b))", "B", ""},
             {"(nth -1 '(a b))", "A", ""},
             {"(nth 2 '(a b))", "nil", "NTH : Indice fuori range"},
             {"(nth 0 nil)", "nil", "NTH:Operando nil non valido in (0 nil)"},
             {"(nth 0.5 '(a))", "nil", "NTH:Operando 0.5 non valido in (0.5 (QUOTE (A)))"},
             {"(nth 0)", "nil", "NTH:numero di argomenti errato : \"(0)\""},
             {"(member 2 '(1 2 3))", "(2 3)", ""},
             {"(member 5 '(1 2))", "nil", ""},
             {"(member \"b\" '(\"a\" \"b\"))", "(\"b\")", ""},
             {"(member 2.5 '(1 2.5))", "(2.5)", ""},
             {"(member 1 nil)", "nil", "MEMBER:Operando nil non valido"}});
}

TEST_F(BuiltinsListsTest, WalkersReturnTheListsOwnCellsAndBuildersCopies) {
  core.EvalText("(setq l '(1 (2) 3))", false);
  // Variables are stored under upper-case names, so l is looked up as L.
  const TLvCell* list = Global("L");
  // Stops here on a missing variable, before the walks below follow the pointer.
  ASSERT_NE(list, nullptr);
  // These compare addresses, not contents: cadr must answer the very cell of (2) inside l, and
  // member the link that starts at 3.
  EXPECT_EQ(core.EvalText("(cadr l)", false), TLvCell::Car(TLvCell::Cdr(list)));
  EXPECT_EQ(core.EvalText("(member 3 l)", false), TLvCell::Cdr(TLvCell::Cdr(list)));
  EXPECT_EQ(core.EvalText("(last l)", false), TLvCell::Car(TLvCell::Cdr(TLvCell::Cdr(list))));
  // The same element passed through list has another address, because list copies what it is
  // given.
  EXPECT_NE(core.EvalText("(car (list (cadr l)))", false), TLvCell::Car(TLvCell::Cdr(list)));
  // cons takes its rest as it is: what is kept of it is copied by whoever keeps it.
  EXPECT_EQ(Eval("(setq m (cons 0 l)) (setq l nil) m"), "(0 1 (2) 3)");
}

TEST_F(BuiltinsListsTest, ArgumentsAreEvaluatedInTheirBuiltinsOrder) {
  // Each case ends by printing o, which holds the assignment that ran last. A 1 means the first
  // argument was evaluated after the others, as cons, eq and equal do; subst answers 3 because it
  // evaluates its list last.
  ExpectAll({{"(cons (setq o 1) (setq o 2)) o", "1", ""},
             {"(eq (setq o 1) (setq o 2)) o", "1", ""},
             {"(equal (setq o 1) (setq o 2) (progn (setq o 3) 0)) o", "1", ""},
             {"(subst (setq o 1) (setq o 2) (progn (setq o 3) '(1))) o", "3", ""}});
}

// ".0" reads as an integer, so 1 and 1.0 are the same kind.
TEST_F(BuiltinsListsTest, EqualityComparesKindsAndToleratesWhenAsked) {
  core.EvalText("(setq a 1 b 1)", false);
  // The tolerance is inclusive: 1 and 3 are 2 apart and equal within 2, while 1 and 4 are not.
  // With 0.6 read as the integer 1, the neighbours 1 and 2 are equal. For strings the third
  // argument, even 0, makes the comparison ignore case, also inside lists. eq compares contents,
  // so two separate (1 2) lists are eq, yet two quoted symbols are not.
  ExpectAll({{"(equal 1 1.0)", "T", ""},
             {"(equal 1 1.5)", "nil", ""},
             {"(equal 1.0 1.05 0.1)", "T", ""},
             {"(equal 1.5 1.7 0.1)", "nil", ""},
             {"(equal 1 3 2)", "T", ""},
             {"(equal 1 4 2)", "nil", ""},
             {"(equal 1 2 0.6)", "T", ""},  // an INT compares with the tolerance's integer reading
             {"(equal \"abc\" \"ABC\")", "nil", ""},
             {"(equal \"abc\" \"ABC\" 0)", "T", ""},
             {"(equal '(1 \"a\") '(1 \"A\") 0)", "T", ""},
             {"(equal '(1 2) '(1 2 3))", "nil", ""},
             {"(eq '(1 2) '(1 2))", "T", ""},
             {"(eq 'a 'a)", "nil", ""},
             {"(eq nil nil)", "T", ""},
             {"(eq (car nil) nil)", "T", ""},
             {"(eq (cons 1 2) (cons 1 2))", "T", ""},
             {"(eq (car '(a)) (car '(a)))", "T", ""},
             {"(eq (car '(a)) (car '(b)))", "nil", ""},
             {"(equal 1 1 \"a\")", "nil", "EQUAL:Operando \"a\" non valido"},
             {"(equal 1 1 nil)", "nil", "EQUAL:Operando nil non valido"},
             {"(equal 1)", "nil", "EQUAL:numero di argomenti errato : \"(1)\""},
             {"(eq 1)", "nil", "EQ:argomenti \"(1)\" insufficienti."}});
}

TEST_F(BuiltinsListsTest, PredicatesTestTheKindOfAValue) {
  // nil is an atom but not a list for listp. A quoted name counts as bound even though nothing
  // assigns it, because boundp tests the value of its argument, and the value here is the symbol.
  ExpectAll({{"(null nil)", "T", ""},
             {"(null 0)", "nil", ""},
             {"(null (car nil))", "T", ""},
             {"(null)", "nil", "NULL:numero di argomenti errato : \"nil\""},
             {"(atom '(1))", "nil", ""},
             {"(atom nil)", "T", ""},
             {"(atom \"a\")", "T", ""},
             {"(atom 'x)", "T", ""},
             {"(atom car)", "T", ""},
             {"(atom (cons 1 2))", "nil", ""},
             {"(atom (car nil))", "T", ""},
             {"(listp '(1))", "T", ""},
             {"(listp nil)", "nil", ""},
             {"(listp 5)", "nil", ""},
             {"(boundp 'anything)", "T", ""},
             {"(boundp undefined-variable)", "nil", ""},
             {"(numberp \"1\")", "nil", ""},
             {"(numberp 1.5)", "T", ""},
             {"(numberp (car nil))", "nil", ""},
             {"(numberp 1 2)", "nil", "NUMBERP:numero di argomenti errato : \"(1 2)\""}});
  // The negative answer must be the one shared nil cell, which printing alone could not tell from
  // another nil.
  EXPECT_EQ(core.EvalText("(listp 5)", false), TLvCell::SharedNil());
}

TEST_F(BuiltinsListsTest, ListpAnswersNilWhenItsArgumentFails) {
  // The failing inner call does not end the evaluation: listp turns it into nil, and list goes on
  // to its second argument.
  EXPECT_EQ(Eval("(list (listp (undefined-function)) 2)"), "(nil 2)");
  // LastWarning keeps the prefix that the tables leave out of their expected texts.
  EXPECT_EQ(LastWarning(), "LispWarning(): Funzione (UNDEFINED-FUNCTION) sconosciuta");
}

TEST_F(BuiltinsListsTest, TypeNamesTheKindOfTheValue) {
  // x and f are defined to show that type evaluates its argument: x gives the kind of its value,
  // and 'x gives SYM.
  core.EvalText("(setq x \"s\") (defun f () 1)", false);
  ExpectAll({{"(type 5)", "INT", ""},
             {"(type 2.5)", "REAL", ""},
             {"(type \"a\")", "STR", ""},
             {"(type car)", "SUBR", ""},
             {"(type '(1))", "LIST", ""},
             {"(type x)", "STR", ""},
             {"(type 'x)", "SYM", ""},
             {"(type f)", "LIST", ""},  // a user function evaluates to its definition
             {"(type (car nil))", "nil", ""},
             {"(type)", "nil", "TYPE:numero di argomenti errato : \"nil\""}});
  // The printed SUBR hides part of the answer: the cell has the tag Type, keeps the kind it names
  // in NamedTag and still carries the name of the builtin it was asked about.
  const TLvCell* type = core.EvalText("(type car)", false);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->Tag(), TLvTag::Type);
  EXPECT_EQ(type->NamedTag(), TLvTag::Builtin);
  EXPECT_EQ(type->Name(), "CAR");
  // A literal nil also gets a type cell, whereas the nil that (car nil) answers has the type nil.
  EXPECT_EQ(core.EvalText("(type nil)", false)->Tag(), TLvTag::Type);
}

TEST_F(BuiltinsListsTest, AtomsFamilyListsTheNamesKnownToTheCore) {
  // Registered in mixed case and expected below as HOSTFUNCTION, since names are kept in upper
  // case.
  core.RegisterFunction("HostFunction", "", [](TLvCell*) { return nullptr; });
  core.EvalText("(setq my-variable 1) (defun my-function () 1)", false);
  // A call without arguments is refused, so one is passed; it would raise a warning if it were
  // evaluated.
  const TLvCell* names = core.EvalText("(atoms-family (undefined-function))", false);
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->Tag(), TLvTag::List);
  // A set, because the order of the names is not part of the check; a name listed twice would go
  // unnoticed.
  std::set<std::string> found;
  for (const TLvCell* link = names; link != nullptr; link = TLvCell::Cdr(link)) {
    ASSERT_EQ(TLvCell::Car(link)->Tag(), TLvTag::Str);
    found.insert(TLvCell::Car(link)->Name());
  }
  for (const char* name : {"CAR", "ATOMS-FAMILY", "HOSTFUNCTION", "MY-VARIABLE", "MY-FUNCTION", "PI"})
    EXPECT_EQ(found.count(name), 1u) << name;
  EXPECT_EQ(found.count("INT"), 0u) << "type names are not listed";
  EXPECT_EQ(LastWarning(), "") << "the arguments are not evaluated";
  EXPECT_EQ(Eval("(atoms-family)"), "nil");
  EXPECT_EQ(LastWarning(), "LispWarning(): ATOMS-FAMILY:numero di argomenti errato : \"nil\"");
}

}  // namespace
}  // namespace zo::test
