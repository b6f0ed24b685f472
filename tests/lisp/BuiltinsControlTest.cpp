#include "BuiltinCaseTable.h"

#include "lisp/LvBuiltin.h"
#include "lisp/LvCellMemoryManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zo::test {
namespace {

class BuiltinsControlTest : public BuiltinCaseTest {
 protected:
  BuiltinsControlTest() {
    // (levels): the number of heap levels open while the rule runs.
    core.RegisterFunction("levels", "", [this](TLvCell*) {
      TLvCell* count = core.CMM().NewTempCell(TLvTag::Int);
      count->SetInt(core.CMM().HeapLevelCount());
      return count;
    });
  }
};

TEST_F(BuiltinsControlTest, TheGroupDeclaresEveryControlBuiltin) { EXPECT_EQ(ControlBuiltins().size(), 20u); }

TEST_F(BuiltinsControlTest, SetBindsTheSymbolItsFirstArgumentNames) {
  ExpectAll({{"(set 'x 5) x", "5", ""},
             {"(setq a 'y) (set a 7) (list a y)", "(Y 7)", ""},
             {"(set 'z nil) z", "nil", ""},
             {"(defun f (v) (set 'v 9) v) (f 1)", "9", ""},
             {"(set 5 1)", "nil", "SET:Operando 5 non valido in (5 1)"},
             {"(set \"s\" 1)", "nil", "SET:Operando \"s\" non valido in (\"s\" 1)"},
             {"(set 'x)", "nil", "SET:numero di argomenti errato : \"((QUOTE X))\""}});
  ASSERT_NE(Global("Z"), nullptr);
  EXPECT_EQ(Global("Z")->Tag(), TLvTag::Nil);
  EXPECT_EQ(Global("V"), nullptr) << "the parameter's binding received the value";
}

TEST_F(BuiltinsControlTest, DollarNamesAreGlobalEvenInsideFunctions) {
  ExpectAll({{"(defun g (a$) (setq a$ 2)) (g 1) a$", "2", ""}});
  ASSERT_NE(Global("A$"), nullptr);
  EXPECT_EQ(TLvCell::PrintString(Global("A$")), "2");
}

// A defun form the rule built from its own data names the function; the
// data stays as it was, however the name is written.
TEST_F(BuiltinsControlTest, ADefunFormOfTheRulesDataLeavesTheDataAsItWas) {
  ExpectAll({{"(setq l (list \"abc\" nil 1)) (eval (cons 'defun l)) l", "(\"abc\" nil 1)", ""},
             {"(setq m (list 'abc nil 2)) (eval (cons 'defun m)) (list (abc) m)", "(2 (ABC nil 2))", ""}});
}

// Every lambda form replaces the one function LAMBDAREF.
TEST_F(BuiltinsControlTest, LambdaDefinesTheOneLambdaFunction) {
  ExpectAll({{"(lambda (x) (* x 3))", "LAMBDAREF", ""},
             {"(lambda (x) (* x 3)) (lambdaref 4)", "12", ""},
             {"(lambda (x) (+ x 1)) (lambdaref 4)", "5", ""},
             {"(mapcar (quote (lambda (x) (* x 2))) (quote (1 2 3)))", "(2 4 6)", ""},
             {"(lambdaref 4)", "8", ""},
             // A lambda inside the mapped one replaces it; the next element has it back.
             {"(mapcar '(lambda (x) (mapcar '(lambda (y) (* y 10)) (list x x))) '(1 2))", "((10 10) (20 20))", ""},
             {"(mapcar '(lambda (x) (defun lambdaref (z) 0) x) '(1 2))", "(1 2)", ""}});
}

// mapcar over a quoted lambda of a function's body leaves LAMBDAREF as
// defining it at each call would: after other lambdas, inside itself, and
// freeing a variable of the name that came since. A function it replaces
// that is still held (running, found the same by a lambda, listed among all
// symbols) stays whole.
TEST_F(BuiltinsControlTest, AQuotedLambdaMappedInAFunctionIsDefinedAsAtEachCall) {
  core.EvalText("(defun handed () (mapcar '(lambda (x) x) '(1))"
                " (list (lambda (x) x) (car (mapcar '(lambda (y) (+ y 1)) '(1)))))"
                " (defun listed () (mapcar '(lambda (x) x) '(1)) (atoms-family 0)"
                " (car (mapcar '(lambda (y) (+ y 1)) '(1))))"
                " (defun twice (l) (mapcar '(lambda (x) (* x 2)) l))"
                " (defun hundred (l) (mapcar '(lambda (x) (+ x 100)) l))"
                " (defun tens (l) (mapcar '(lambda (x) (mapcar '(lambda (y) (* y 10)) (list x x))) l))"
                " (defun named (/ k) (setq k 0) (foreach e (atoms-family 1) (if (= e \"LAMBDAREF\") (setq k (1+ k)))) k)"
                " (defun walk (n) n)"
                " (defun walk (n) (if (< n 2) (car (mapcar '(lambda (x) x) (list n))) (+ (walk (- n 1)) (walk (- n 2)))))",
                false);
  ExpectAll({{"(twice '(1 2))", "(2 4)", ""},
             {"(twice '(3)) (lambdaref 5)", "10", ""},
             {"(hundred '(1)) (lambdaref 5)", "105", ""},
             {"(twice '(1)) (lambda (x) (+ x 1)) (twice '(1)) (lambdaref 5)", "10", ""},
             {"(twice '(1)) (lambdaref 5)", "10", ""},
             {"(tens '(1 2)) (tens '(3))", "((30 30))", ""},
             {"(lambdaref 5)", "50", ""},
             {"(twice '(1)) (twice nil) (lambdaref 5)", "10", ""},
             {"(walk 15) (walk 15)", "610", ""},
             {"(lambdaref 7)", "7", ""},
             {"(twice '(1)) (setq lambdaref 5) (named)", "2", ""},
             {"(twice '(1)) (named)", "1", ""},
             {"(twice (progn (setq lambdaref 5) (list 1))) (named)", "1", ""},
             {"(tens '(1 2 3))", "((10 10) (20 20) (30 30))", ""},
             {"(handed)", "(LAMBDAREF 2)", ""},
             {"(listed) (lambdaref 4)", "5", ""}});
  // A host function of the name, registered since, goes with the definition.
  core.RegisterFunction("LAMBDAREF", "", [](TLvCell*) { return TLvCell::SharedTrue(); });
  ExpectAll({{"(twice '(1)) (lambdaref 5)", "10", ""}});
}

// Quoted lambdas mapped in turn take back the functions they defined before,
// which must answer as defined anew would: for a caller of LAMBDAREF
// compiled in between, after the function holding a lambda is defined
// again, across (gc), while a variable of the name is bound, in the list of
// all symbols, and with more lambdas in turn than are kept.
TEST_F(BuiltinsControlTest, QuotedLambdasMappedInTurnAnswerAsDefinedAnew) {
  core.EvalText("(lambda (x) x)"
                " (defun twice (n) (car (mapcar '(lambda (x) (* x 2)) (list n))))"
                " (defun thrice (n) (car (mapcar '(lambda (x) (* x 3)) (list n))))"
                " (defun both (n) (+ (twice n) (thrice n)))"
                " (defun called (n) (lambdaref n))"
                " (defun named (/ k) (setq k 0) (foreach e (atoms-family 1) (if (= e \"LAMBDAREF\") (setq k (1+ k)))) k)"
                " (defun unnamed (/ k) (setq k 0) (foreach e (atoms-family 1) (if (= e \"\") (setq k (1+ k)))) k)",
                false);
  ExpectAll({{"(list (both 1) (both 2))", "(5 10)", ""},
             {"(lambdaref 5)", "15", ""},
             {"(list (twice 1) (called 5) (thrice 1) (called 5) (twice 1) (called 5))", "(2 10 3 15 2 10)", ""},
             {"(defun twice (n) (car (mapcar '(lambda (x) (* x 20)) (list n)))) (list (both 1) (twice 1))",
              "(23 20)", ""},
             {"(lambdaref 1)", "20", ""},
             {"(list (thrice 1) (gc) (twice 1) (gc) (thrice 1))", "(3 nil 20 nil 3)", ""},
             {"(lambdaref 1)", "3", ""},
             {"(list (both 1) (named) (unnamed))", "(23 1 0)", ""},
             // A definition frees the variable of the name.
             {"(setq lambdaref 7) (list (twice 1) (thrice 1) (twice 1) lambdaref)", "(20 3 20 ((X) (* X 20)))", ""},
             {"(lambdaref 2)", "40", ""},
             // A function the rule defines under the name is replaced as a definition would.
             {"(defun lambdaref (x) (+ x 1000)) (list (thrice 1) (lambdaref 2))", "(3 6)", ""},
             {"(list (twice 1) (defun lambdaref (x) (+ x 1000)) (lambdaref 2) (thrice 1) (lambdaref 2))",
              "(20 LAMBDAREF 1002 3 6)", ""}});
  // Taken back, a function is the one its lambda defined, not a copy made anew.
  const auto lambdaFunction = [this] { return core.CMM().FindSymbol("LAMBDAREF", TagBit(TLvTag::Function)); };
  core.EvalText("(twice 1)", false);
  const TLvCell* defined = lambdaFunction();
  ASSERT_NE(defined, nullptr);
  const std::uint64_t serial = defined->Serial();
  core.EvalText("(thrice 1) (twice 1)", false);
  EXPECT_EQ(lambdaFunction(), defined);
  EXPECT_EQ(defined->Serial(), serial);
  // Twelve lambdas in turn, more than are kept aside, each its own text.
  std::string definitions;
  std::string calls = "(list";
  for (int k = 0; k < 12; ++k) {
    const std::string name = "m" + std::to_string(k);
    definitions += " (defun " + name + " (n) (car (mapcar '(lambda (x) (+ x " + std::to_string(k * 100) + ")) (list n))))";
    calls += " (" + name + " 1)";
  }
  core.EvalText(definitions, false);
  calls += ")";
  const char* twelve = "(1 101 201 301 401 501 601 701 801 901 1001 1101)";
  ExpectAll({{calls.c_str(), twelve, ""},
             {calls.c_str(), twelve, ""},
             {"(list (m3 1) (m11 1) (m3 2) (lambdaref 0))", "(301 1101 302 300)", ""}});
}

// Between quoted lambdas mapped in turn, whatever was found by a name answers
// as found anew: an interpreted caller of LAMBDAREF, a lambda calling a
// function defined again, a lambda built from data, a collection, the
// function holding a lambda defined again, a recursion mapping two lambdas.
TEST_F(BuiltinsControlTest, WhatCallsFindBetweenLambdasMappedInTurnIsCurrent) {
  core.EvalText("(lambda (x) x)"
                " (defun twice (n) (car (mapcar '(lambda (x) (* x 2)) (list n))))"
                " (defun thrice (n) (car (mapcar '(lambda (x) (* x 3)) (list n))))"
                " (defun called (n) (if (eval t) (lambdaref n)))"
                " (defun helper (x) x)"
                " (defun viahelper (n) (car (mapcar '(lambda (x) (helper x)) (list n))))"
                " (defun helped (n) (if (eval t) (helper n)))"
                " (defun built (n k) (car (mapcar (list 'lambda '(x) (list '+ 'x k)) (list n))))"
                " (defun fib (n) n)"
                " (defun fib (n) (if (< n 2) (+ (car (mapcar '(lambda (x) x) (list n)))"
                " (car (mapcar '(lambda (y) (* y 0)) (list n)))) (+ (fib (- n 1)) (fib (- n 2)))))",
                false);
  ExpectAll({{"(list (twice 1) (called 5) (thrice 1) (called 5) (twice 1) (called 5))", "(2 10 3 15 2 10)", ""},
             {"(defun helper (x) (+ x 1))"
              " (list (viahelper 1) (twice 1) (defun helper (x) (+ x 100)) (viahelper 1) (twice 1) (viahelper 1))",
              "(2 2 HELPER 101 2 101)", ""},
             {"(defun helper (x) (+ x 1))"
              " (list (helped 1) (twice 1) (defun helper (x) (* x 5)) (thrice 1) (helped 1) (twice 1) (helped 2))",
              "(2 2 HELPER 3 5 2 10)", ""},
             {"(list (twice 1) (built 1 10) (thrice 1) (built 1 20) (twice 2) (lambdaref 0))", "(2 11 3 21 4 0)", ""},
             {"(list (twice 1) (thrice 1) (gc) (twice 1) (called 1) (gc) (thrice 1) (called 1))",
              "(2 3 nil 2 2 nil 3 3)", ""},
             {"(list (twice 1) (thrice 1) (defun thrice (n) (car (mapcar '(lambda (x) (* x 30)) (list n))))"
              " (twice 1) (thrice 1) (called 1) (twice 1) (called 1))",
              "(2 3 THRICE 2 30 30 2 2)", ""},
             {"(list (fib 15) (lambdaref 7) (fib 10) (twice 1) (fib 12))", "(610 0 55 2 144)", ""}});
}

// Lambdas mapped in turn, as many as are kept aside and one and two more:
// the name goes to each lambda's function in turn, and the function set
// aside to make room is its own next.
TEST_F(BuiltinsControlTest, LambdasMappedInTurnAroundTheNumberKeptAnswerEachTime) {
  for (const int lambdas : {8, 9, 10}) {
    std::string definitions;
    std::string calls = "(list";
    std::string expected = "(";
    for (int k = 0; k < lambdas; ++k) {
      const std::string name = "r" + std::to_string(k);
      definitions += " (defun " + name + " (n) (car (mapcar '(lambda (x) (+ x " + std::to_string(k * 10) + ")) (list n))))";
      calls += " (" + name + " 1) (lambdaref 2)";
      expected += (k == 0 ? "" : " ") + std::to_string(k * 10 + 1) + " " + std::to_string(k * 10 + 2);
    }
    calls += ")";
    expected += ")";
    core.EvalText("(lambda (x) x)" + definitions, false);
    for (int round = 0; round < 3; ++round)
      EXPECT_EQ(Eval(calls), expected) << lambdas << " lambdas, round " << round;
    // Back the other way: each function is taken back from those set aside.
    std::string backCalls = "(list";
    std::string backExpected = "(";
    for (int k = lambdas - 2; k >= 0; --k) {
      backCalls += " (r" + std::to_string(k) + " 1) (lambdaref 2)";
      backExpected += (k == lambdas - 2 ? "" : " ") + std::to_string(k * 10 + 1) + " " + std::to_string(k * 10 + 2);
    }
    EXPECT_EQ(Eval(backCalls + ")"), backExpected + ")") << lambdas << " lambdas back";
    EXPECT_EQ(Eval("(list (r0 5) (lambdaref 5) (r1 5) (lambdaref 5))"), "(5 5 15 15)") << lambdas << " lambdas";
  }
}

// A definition the same as the function's stands, and one that differs in
// any atom, within a text or in the next, replaces it.
TEST_F(BuiltinsControlTest, AFunctionDefinedAgainAnswersFromItsLatestDefinition) {
  ExpectAll({{"(defun q () 1) (defun q () 1.5) (q)", "1.5", ""},
             {"(defun q () 2.5) (q)", "2.5", ""},
             {"(defun q () 1) (defun q () 2) (q)", "2", ""},
             {"(defun q () 2) (q)", "2", ""},
             {"(defun q () \"a\") (defun q () \"A\") (q)", "\"A\"", ""},
             {"(setq x 7) (defun q (x) x) (defun q (y) x) (q 1)", "7", ""},
             {"(defun q (x) (+ x 1)) (defun q (x) (- x 1)) (q 5)", "4", ""},
             {"(defun q () '(1 (2 3))) (q)", "(1 (2 3))", ""},
             {"(defun q () '(1 (2 4))) (q)", "(1 (2 4))", ""},
             {"(defun q (x) (* x 2)) (defun q (x / y) (setq y 3) (* x y)) (q 2)", "6", ""},
             {"(setq f (lambda (x) (* x 2))) (mapcar f '(1))", "(2)", ""},
             {"(setq f (lambda (x) (* x 2.5))) (mapcar f '(1))", "(2.5)", ""},
             {"(mapcar '(lambda (x) (mapcar '(lambda (x) (* x 2.5)) (list x))) '(1 2))", "((2.5) (5))", ""}});
}

// A function assigned again as the variable already holds it keeps the
// variable's copy; one that differs in any part replaces it.
TEST_F(BuiltinsControlTest, AFunctionAssignedAgainKeepsTheCopyOnlyWhileItIsTheSame) {
  ExpectAll({{"(setq f (lambda (x) (list x x))) (repeat 3 (setq f (lambda (x) (list x x)))) (mapcar f '(1))", "((1 1))", ""},
             {"(setq f (lambda (x) (list x x))) (setq f (lambda (x) (list x x x))) (mapcar f '(2))", "((2 2 2))", ""},
             {"(setq f (lambda (x) (list x 1))) (setq f (lambda (x) (list x 1.5))) (mapcar f '(2))", "((2 1.5))", ""},
             {"(setq f (lambda (x) (* x 2))) (setq f (lambda (y) (* x 2))) (setq x 4) (mapcar f '(1))", "(8)", ""},
             {"(setq f (lambda (x) (+ x 1))) (setq f (lambda (x) (+ x 1))) (mapcar f '(1 2))", "(2 3)", ""}});
  core.EvalText("(setq f (lambda (x) (list x x x)))", false);
  const TLvCell* held = Global("F");
  ASSERT_NE(held, nullptr);
  const std::uint64_t serial = held->Serial();
  core.EvalText("(repeat 5 (setq f (lambda (x) (list x x x))))", false);
  EXPECT_EQ(Global("F"), held);
  EXPECT_EQ(held->Serial(), serial) << "the same function was copied again";
  core.EvalText("(gc) (setq f (lambda (x) (list x x x)))", false);
  EXPECT_EQ(Eval("(mapcar f '(1))"), "((1 1 1))");
  core.EvalText("(setq f (lambda (x) (list x)))", false);
  EXPECT_EQ(Eval("(mapcar f '(1))"), "((1))");
}

// A lambda assigned at each pass of a loop is compared once with the copy
// the variable holds; the copy still follows every change of the lambda: a
// lambda defined anew in place of the one compared, a definition of the
// name, a collection, another variable holding it, lambdas made by a call
// or from data.
TEST_F(BuiltinsControlTest, AFunctionAssignedAgainHoldsTheBodyOfTheLatestLambda) {
  // Each case runs in a core of its own: a text that assigns the lambda, then
  // one that changes it, where the storage the first let go of is reused.
  const struct {
    const char* before;
    const char* text;
    const char* result;
  } cases[] = {
      {"(repeat 3 (setq f (lambda (x) (list x x))))", "(setq f (lambda (x) (list x x x))) (cdr f)", "((LIST X X X))"},
      {"(repeat 3 (setq f (lambda (x) (list x x))))", "(repeat 2 (setq f (lambda (x) (list x)))) (cdr f)", "((LIST X))"},
      {"(repeat 3 (setq f (lambda (x) (list x x))))",
       "(defun lambdaref (x) (list 0)) (setq f (lambda (x) (list x x))) (list (cdr f) (mapcar f '(1)))",
       "(((LIST X X)) ((1 1)))"},
      {"(repeat 3 (setq f (lambda (x) (list x x)))) (gc) (setq f 1) (gc)",
       "(repeat 2 (setq f (lambda (y) (list y)))) (cdr f)", "((LIST Y))"},
      {"(repeat 2 (setq f (lambda (x) (list x x)) g f))",
       "(repeat 2 (setq g (lambda (x) (list x)) f (lambda (x) (+ x)))) (list (cdr f) (cdr g))",
       "(((+ X)) ((LIST X)))"},
      {"(defun mk (n) (if (= n 1) (lambda (x) (list x)) (lambda (x) (list x x)))) (setq n 0)",
       "(repeat 4 (setq f (mk (setq n (- 1 n))))) (setq f (mk 1)) (list n (cdr f))", "(0 ((LIST X)))"},
      // A lambda built from the rule's data, which each pass binds anew.
      {"(setq i 0)",
       "(repeat 3 (setq b (list (list '+ 'x i))) (setq f (eval (cons 'lambda (cons '(x) b)))) (setq i (1+ i)))"
       " (list (cdr f) (apply f '(10)))",
       "(((+ X 2)) 12)"},
  };
  for (const auto& c : cases) {
    TLvLispCore fresh;
    fresh.EvalText(c.before, false);
    EXPECT_EQ(TLvCell::PrintString(fresh.EvalText(c.text, false)), c.result) << c.before << " " << c.text;
  }
}

TEST_F(BuiltinsControlTest, EvalEvaluatesTheValueAgainAndCopiesIt) {
  core.EvalText("(setq x 'y y 3 v '(1 2))", false);
  ExpectAll({{"(eval '(+ 1 2))", "3", ""},
             {"(eval 5)", "5", ""},
             {"(eval x)", "3", ""},
             {"(eval (read \"(+ 1 2)\"))", "3", ""},
             {"(eval)", "nil", "EVAL:argomenti \"nil\" insufficienti."}});
  EXPECT_EQ(core.EvalText("(eval (car nil))", false), TLvCell::SharedNil());
  const TLvCell* copy = core.EvalText("(eval 'v)", false);
  EXPECT_EQ(TLvCell::PrintString(copy), "(1 2)");
  EXPECT_NE(copy, Global("V"));
}

TEST_F(BuiltinsControlTest, ReadGivesTheFirstFormUnevaluated) {
  ExpectAll({{"(read \"(+ 1 2)\")", "(+ 1 2)", ""},
             {"(read \"abc def\")", "ABC", ""},
             {"(read \"x y (f)\")", "X", ""},
             {"(read \"\")", "nil", ""},
             {"(read 42)", "42", ""},
             {"(read \"(a (b\")", "nil", "Lista non terminata : ( a ( b"}});
  const TLvCell* form = core.EvalText("(read \"(+ 1 2)\")", false);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Tag(), TLvTag::List);
  EXPECT_EQ(form->PoolId(), core.CMM().TempPool().Id()) << "a copy, not the reader's cells";
}

// The function is called with the first element, then with each previous
// result and the next element.
TEST_F(BuiltinsControlTest, ApplyFoldsTheListFromTheLeft) {
  core.RegisterFunction("argc", "", [this](TLvCell* arguments) {
    TLvCell* count = core.CMM().NewTempCell(TLvTag::Int);
    count->SetInt(ListLength(arguments));
    return count;
  });
  ExpectAll({{"(apply '+ '(1 2 3))", "6", ""},
             {"(apply '- '(10 1 2))", "7", ""},
             {"(apply '+ '(5))", "5", ""},
             {"(apply 'list '(1 2 3))", "(((1) 2) 3)", ""},
             {"(apply 'argc '(7 8 9))", "2", ""},
             {"(apply (lambda (x) (* x 10)) '(4))", "40", ""},
             {"(apply '+ (list))", "nil", ""},
             {"(apply (lambda (x) (* x 10)) '(4 5))", "nil", "LAMBDAREF:numero di argomenti errato"},
             {"(apply '+ nil)", "nil", "APPLY:Operando nil non valido in ((QUOTE +) nil)"},
             {"(apply 5 '(1))", "nil", "APPLY:Operando 5 non valido in (5 (QUOTE (1)))"},
             {"(apply '+)", "nil", "APPLY:numero di argomenti errato : \"((QUOTE +))\""}});
}

// A quoted name reads as a reference to the user function; a variable
// holding one passes it on.
TEST_F(BuiltinsControlTest, ApplyCallsAUserFunctionAsAFormWould) {
  // k3 is defined twice: the first definition makes its name known to its body.
  const std::string factorial = "(defun k3 (x) (if (> x 1) (* x (k3 (1- x))) 1))";
  core.EvalText("(defun k1 (x) (* x 2)) " + factorial + " " + factorial, false);
  ExpectAll({{"(apply 'k1 '(5))", "10", ""},
             {"(apply 'k1 (list (+ 1 2)))", "6", ""},
             {"(apply 'k3 '(5))", "120", ""},
             {"(apply (quote k1) '(1.5))", "3", ""},
             {"(setq by-name 'k1) (apply by-name '(7))", "14", ""},
             {"(apply 'k1 '(5 6))", "nil", "K1:numero di argomenti errato"},
             {"(apply 'k1 '(\"a\"))", "nil", "MUL:Operando \"a\" non valido"},
             {"(apply 'undefined '(5))", "nil",
              "APPLY:Operando UNDEFINED non valido in ((QUOTE UNDEFINED) (QUOTE (5)))"}});
}

TEST_F(BuiltinsControlTest, MapcarCallsEachKindOfFunction) {
  core.RegisterFunction("twice", "", [this](TLvCell* arguments) {
    TLvCell* result = core.CMM().NewTempCell(TLvTag::Int);
    result->SetInt(2 * TLvCell::AsInteger(TLvCell::Eval(TLvCell::Car(arguments))));
    return result;
  });
  core.EvalText("(defun add2 (a b) (+ a b)) (setq by-name 'g)", false);
  ExpectAll({{"(mapcar 'twice '(1 2))", "(2 4)", ""},
             {"(mapcar '(lambda (x) (list x)) '(1 2))", "((1) (2))", ""},
             {"(mapcar 'add2 '(1 2) '(3 4))", "(4 6)", ""},
             {"(mapcar by-name '(1 2))", "(nil nil)", ""},
             {"(mapcar '+ '(1) (car nil))", "(nil)", ""},
             {"(mapcar '+ '(1) 5)", "nil", "MAPCAR:Operando 5 non valido in ((QUOTE +) (QUOTE (1)) 5)"}});
}

TEST_F(BuiltinsControlTest, AndOrStopAtTheFirstDecidingForm) {
  ExpectAll({{"(and)", "T", ""},
             {"(or)", "nil", ""},
             {"(and 1 2)", "T", ""},
             {"(and 1 nil (car 5))", "nil", ""},
             {"(or nil 0)", "T", ""},
             {"(or (not 1))", "nil", ""},
             {"(setq hit nil) (and nil (setq hit 1)) hit", "nil", ""},
             {"(or 1 (setq hit 2)) hit", "nil", ""},
             {"(not nil)", "T", ""},
             {"(not 0)", "nil", ""},
             {"(not)", "nil", "NOT:argomenti \"nil\" insufficienti."}});
  EXPECT_EQ(core.EvalText("(not 0)", false), TLvCell::SharedNil());
}

TEST_F(BuiltinsControlTest, CondRunsTheClauseOfTheFirstTrueTest) {
  ExpectAll({{"(cond ((= 1 2) 1) (t 2))", "2", ""},
             {"(cond (t))", "nil", ""},
             {"(cond)", "nil", ""},
             {"(cond (nil 1))", "nil", ""},
             {"(cond ((car nil) 1) (0 \"zero is true\"))", "\"zero is true\"", ""},
             {"(cond (t 1 2 3))", "3", ""},
             {"(cond 5 (t 1))", "1", ""},
             {"(cond ((setq c 1)) (t (setq d 1))) (list c d)", "(1 nil)", ""},
             {"(if \"\" 1 2)", "1", ""},
             {"(if (list) 1 2)", "1", ""}});
}

TEST_F(BuiltinsControlTest, ForeachBindsItsVariableInALevelOfItsOwn) {
  ExpectAll({{"(setq s 0) (foreach v '(1 2 3) (setq s (+ s v)))", "6", ""},
             {"s", "6", ""},
             {"(setq empty nil) (foreach v empty (setq s 1)) s", "6", ""},
             {"(foreach v '((1 2) (3)) (car v))", "3", ""},
             {"(foreach v '(1 2) (list v))", "(2)", ""},
             {"(setq acc nil) (foreach v (list 1 2 3) (setq acc (cons (list v) acc))) acc", "((3) (2) (1))", ""},
             {"(setq v 100) (foreach v '(1 2) (setq seen v)) (list v seen)", "(100 2)", ""},
             {"(foreach v '(1) (levels))", "2", ""},
             {"(foreach v '(1))", "nil", "FOREACH:argomenti \"(V (QUOTE (1)))\" insufficienti."},
             {"(foreach v nil (f))", "nil", "FOREACH:Operando nil non valido"},
             {"(foreach 5 '(1) (f))", "nil", "FOREACH:Operando 5 non valido"},
             {"(foreach w 5 (f))", "nil", "FOREACH:Operando 5 non valido"},
             {"(foreach w '(1) 5)", "nil", "FOREACH:Operando 5 non valido"}});
  EXPECT_EQ(Global("W"), nullptr);
}

TEST_F(BuiltinsControlTest, ForeachClosesItsLevelWhenTheBodyFails) {
  ExpectAll({{"(foreach v '(1 2) (undefined-function)) (levels)", "1",
              "Funzione (UNDEFINED-FUNCTION) sconosciuta"}});
}

// The list is evaluated once: rebinding its variable and collecting
// garbage in the body leave the walk intact.
TEST_F(BuiltinsControlTest, ForeachWalksTheListItEvaluatedFirst) {
  ExpectAll({{"(setq n 0 l '(1 2 3)) (foreach v l (setq l nil) (gc) (setq n (1+ n))) n", "3", ""},
             {"(setq l '(1 2 3)) (foreach v l (setq l '(9)) v)", "3", ""}});
}

TEST_F(BuiltinsControlTest, RepeatRunsItsBodyTheCountedNumberOfTimes) {
  ExpectAll({{"(setq k 0) (repeat 3 (setq k (1+ k)))", "3", ""},
             {"(repeat 0 (setq never 1))", "nil", ""},
             {"(repeat -1 1)", "nil", ""},
             {"(setq n 2.6 k 0) (repeat n (setq k (1+ k))) k", "3", ""},
             {"(setq k 0) (repeat (+ 1 1) (setq k (1+ k)) (* k 10))", "20", ""},
             {"(repeat 2.6 1)", "nil", "REPEAT:Operando 2.6 non valido"},
             {"(repeat \"2\" 1)", "nil", "REPEAT:Operando \"2\" non valido"},
             {"(repeat 1)", "nil", "REPEAT:argomenti \"(1)\" insufficienti."}});
  EXPECT_EQ(Global("NEVER"), nullptr);
}

TEST_F(BuiltinsControlTest, WhileGivesTheLastBodyValue) {
  ExpectAll({{"(setq i 0) (while (< i 3) (setq i (1+ i)) (* i 10))", "30", ""}});
}

// quit and exit end the form they are in; the rest of the text still runs
// and the program goes on.
TEST_F(BuiltinsControlTest, QuitAndExitEndOnlyTheFormTheyAreIn) {
  std::vector<std::string> errors;
  core.OnError = [&errors](const std::string& message, TLvCell*) { errors.push_back(message); };
  ExpectAll({{"(setq before 1) (quit) (setq after 2)", "2", "Quit."},
             {"(defun stop () (exit) (setq never 1)) (stop)", "nil", "Exit."},
             {"(progn (quit 1 2) (setq never 2))", "nil", "Quit."},
             {"(levels)", "1", ""}});
  EXPECT_EQ(errors, (std::vector<std::string>{"Quit.", "Exit.", "Quit."}));
  EXPECT_EQ(Global("NEVER"), nullptr);
}

}  // namespace
}  // namespace zo::test
