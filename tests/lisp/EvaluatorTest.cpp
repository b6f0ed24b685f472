#include "LispTestFixture.h"

#include "lisp/LispError.h"
#include "lisp/LvArgumentChecks.h"
#include "lisp/LvCellMemoryManager.h"

#include <string>
#include <vector>

namespace zo::test {
namespace {

using EvaluatorTest = LispTest;

TEST_F(EvaluatorTest, ListsWithADataHeadEvaluateToThemselves) {
  EXPECT_EQ(Eval("(1 2 3)"), "(1 2 3)");
  EXPECT_EQ(Eval("((a) b)"), "((A) B)");
  EXPECT_EQ(Eval("(2.5 x)"), "(2.5 X)");
  EXPECT_TRUE(warnings.empty());
}

// A call's result is made after its cells have gone, from what it kept of
// the value: each kind comes back whole, again at the next call of the same
// depth, and nil as a cell of nil.
TEST_F(EvaluatorTest, AnInterpretedCallHandsBackEveryKindOfValue) {
  EXPECT_EQ(Eval("(setq gs \"glob\" gl (list 1 2))"
                 " (defun back (k) (eval nil) (cond ((= k 0) 7) ((= k 1) 5000) ((= k 2) 2.5) ((= k 3) nil)"
                 " ((= k 4) T) ((= k 5) (strcat \"a\" \"b\")) ((= k 6) \"lit\") ((= k 7) gs)"
                 " ((= k 8) (list k (strcat \"x\" \"y\"))) ((= k 9) gl) ((= k 10) (type 1)) ((= k 11) 'sym)"
                 " ((= k 12) (princ \"\"))))"
                 " (setq r nil k 0) (repeat 13 (setq r (cons (list (back k) (back k) (type (back k))) r) k (1+ k)))"
                 " (reverse r)"),
            "((7 7 INT) (5000 5000 INT) (2.5 2.5 REAL) (nil nil nil) (T T SYM) (\"ab\" \"ab\" STR)"
            " (\"lit\" \"lit\" STR) (\"glob\" \"glob\" STR) ((8 \"xy\") (8 \"xy\") LIST) ((1 2) (1 2) LIST)"
            " (INT INT TYPE) (SYM SYM SYM) (nil nil <...>))");
  EXPECT_EQ(Eval("(list (= nil (back 3)) (null (back 3)) (back 13) (= nil (back 13)) (= (back 3) (back 3)))"),
            "(T T nil T T)");
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

TEST_F(EvaluatorTest, AHeadThatCannotBeAppliedIsAnUnknownFunction) {
  const struct {
    const char* text;
    const char* warning;
  } cases[] = {{"(\"a\" b)", "Funzione (\"a\" B) sconosciuta"},
               {"(undefined 1)", "Funzione (UNDEFINED 1) sconosciuta"},
               {"(nil)", "Funzione (nil) sconosciuta"},
               {"(setq v 1) (v)", "Funzione (V) sconosciuta"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Eval(c.text), "nil") << c.text;
    EXPECT_EQ(LastWarning(), std::string("LispWarning(): ") + c.warning);
  }
}

TEST_F(EvaluatorTest, AFunctionIsKnownToFormsReadAfterItsDefinition) {
  EXPECT_EQ(Eval("(progn (defun later () 1) (later))"), "nil");
  EXPECT_EQ(LastWarning(), "LispWarning(): Funzione (LATER) sconosciuta");
  EXPECT_EQ(Eval("(later)"), "1") << "the same form read again";

  // A body that calls its own function was read before the function existed.
  EXPECT_EQ(Eval("(defun down (n) (if (= n 0) 0 (down (- n 1)))) (down 2)"), "nil");
  EXPECT_EQ(Eval("(defun down (n) (if (= n 0) 0 (down (- n 1)))) (down 2)"), "0");
}

TEST_F(EvaluatorTest, ParametersAreCountedAndLocalsStartUnbound) {
  core.EvalText("(defun f (a / x) (list a x))", false);
  EXPECT_EQ(Eval("(f 1)"), "(1 nil)");
  EXPECT_EQ(Eval("(f 1 2)"), "nil");
  EXPECT_EQ(LastWarning(), "LispWarning(): F:numero di argomenti errato");
  EXPECT_EQ(Eval("(f)"), "nil");
  core.CMM().DefineFunction("empty", "", nullptr, nullptr);
  TLvCell* result = core.EvalText("(empty)", false);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->Tag(), TLvTag::Nil);
  EXPECT_NE(result, TLvCell::SharedNil()) << "an empty body gives a new NIL cell";
}

// A call remembers the parameter count of the list it counted last: the
// count must follow a function defined anew, an alias assigned anew, and
// calls that alternate between functions.
TEST_F(EvaluatorTest, TheArgumentCountFollowsTheParametersAsTheyAreNow) {
  // Defined twice: a body finds its own function only once that is defined.
  EXPECT_EQ(Eval("(defun f (a) a) (defun f (a) (defun f (a b) (list a b)) (f a 2)) (f 1)"), "(1 2)");
  EXPECT_EQ(Eval("(f 1)"), "nil");
  EXPECT_EQ(LastWarning(), "LispWarning(): F:numero di argomenti errato");
  EXPECT_EQ(Eval("(defun one (a) a) (defun two (a b / c) b) (setq g one) (g 5)"), "5");
  EXPECT_EQ(Eval("(setq g two) (g 5 6)"), "6");
  EXPECT_EQ(Eval("(g 5)"), "nil");
  EXPECT_EQ(LastWarning(), "LispWarning(): G:numero di argomenti errato");
  EXPECT_EQ(Eval("(defun h (a b) (+ a b)) (defun k (a) a) (defun k (a) (if (> a 0) (h a (k (1- a))) 0)) (k 3)"),
            "6");
}

TEST_F(EvaluatorTest, ArgumentsAreEvaluatedInTheCallersScope) {
  EXPECT_EQ(Eval("(setq n 10)"
                 "(defun add (n m) (+ n m))"
                 "(defun call (n) (add (+ n 1) n))"
                 "(call 1)"),
            "3");
  EXPECT_EQ(Eval("n"), "10");
  EXPECT_EQ(core.CMM().HeapLevelCount(), 1);
}

TEST_F(EvaluatorTest, UndeclaredAssignmentsInsideAFunctionCreateGlobals) {
  EXPECT_EQ(Eval("(defun f (a / b) (setq b 1 tmp 5) a) (f 7)"), "7");
  EXPECT_EQ(Eval("tmp"), "5");
  EXPECT_EQ(Global("B"), nullptr);
}

TEST_F(EvaluatorTest, RedefinitionsTakeEffectForFormsReadBefore) {
  core.EvalText("(defun f () 1) (defun g () (f))", false);
  EXPECT_EQ(Eval("(g)"), "1");
  core.EvalText("(defun f () 2)", false);
  EXPECT_EQ(Eval("(g)"), "2");
  EXPECT_EQ(Eval("(defun self () (defun self () 3) 4) (list (self) (self))"), "(4 3)");
}

TEST_F(EvaluatorTest, TheRedefinitionLockKeepsTheFirstDefinition) {
  core.SetRedefineDefunLock(true);
  EXPECT_EQ(Eval("(defun f () 1) (defun f () 2) (f)"), "1");
  core.SetRedefineDefunLock(false);
  EXPECT_EQ(Eval("(defun f () 2) (f)"), "2");
}

TEST_F(EvaluatorTest, FunctionsEvaluateToTheirDefinitionAsData) {
  EXPECT_EQ(Eval("(defun f (a) (+ a 1)) 'f"), "F");
  EXPECT_EQ(TLvCell::PrintString(TLvCell::Eval(core.CMM().FindSymbol("f", TagBit(TLvTag::Function)))),
            "((A) (+ A 1))");
}

TEST_F(EvaluatorTest, ArgumentChecksNameTheContext) {
  core.EvalText("(setq x 5)", false);
  TLvCell* x = core.CMM().FindSymbol("x", TagBit(TLvTag::Sym));
  TLvCell* text = core.CMM().NewTempCell(TLvTag::Str);
  text->SetStr("a");
  const auto message = [&](auto check) {
    try {
      check();
    } catch (const ELispError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  EXPECT_EQ(message([&] { CheckArgType("ADD", text, x, kNumberTypes); }),
            "ADD:Operando \"a\" non valido in X : 5");
  EXPECT_EQ(message([&] { CheckArgType("ADD", text, nullptr, kNumberTypes); }),
            "ADD:Operando \"a\" non valido");
  EXPECT_EQ(message([&] { CheckArgType("NIL?", nullptr, nullptr, TagBit(TLvTag::Nil)); }), "");
  EXPECT_EQ(message([&] { CheckArgType("ANY", text, nullptr, kAnyTag); }), "");
  EXPECT_EQ(LastWarning(), "LispWarning(): ADD:Operando \"a\" non valido");

  EXPECT_EQ(Eval("(< 1)"), "nil");
  EXPECT_EQ(LastWarning(), "LispWarning(): <:argomenti \"(1)\" insufficienti.");
  EXPECT_EQ(Eval("(< 1 2 3)"), "nil");
  EXPECT_EQ(LastWarning(), "LispWarning(): <:Troppi argomenti \"(1 2 3)\"");
  EXPECT_EQ(Eval("(if 1)"), "nil");
  EXPECT_EQ(LastWarning(), "LispWarning(): IF:numero di argomenti errato : \"(1)\"");
  EXPECT_EQ(message([&] { CheckArgCountAndType("ZEROP", text, nullptr, kNumberTypes, {1}); }),
            "ZEROP:numero di argomenti errato");
}

// Each binding is found from whatever depth it is looked up, including those
// made in a lower level while deeper levels are open, and a binding that
// has ended hides nothing any more.
TEST_F(EvaluatorTest, EveryBindingIsFoundAtEveryDepth) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      // A form (eval nil) keeps a function that only reads variables with
      // the interpreter, whose lookups these cases are for.
      {"(defun inner () (eval nil) (list a b)) (defun outer (a / b) (setq b (* a 2)) (inner))"
       " (setq a 1 b 2) (list (outer 5) (inner))",
       "((5 10) (1 2))"},
      {"(defun mk (n) n) (defun mk (n) (if (= n 0) (setq fresh 42) (mk (1- n))))"
       " (defun rd (n) n) (defun rd (n) (eval nil) (if (= n 0) fresh (rd (1- n)))) (mk 50) (rd 70)",
       "42"},
      {"(setq x 1) (defun g () (eval nil) x) (defun f (x) (g)) (list (f 2) (g))", "(2 1)"},
      // Looked up from the deepest call, then from each caller as the calls
      // return, then again from new calls on the same depths.
      {"(defun g () y) (defun f (n / y) n)"
       " (defun f (n / y) (setq y n) (if (> n 0) (f (1- n)) (g))) (defun fg (n / y) n)"
       " (defun fg (n / y) (setq y n) (if (> n 0) (progn (fg (1- n)) (g)) 0))"
       " (list (f 3) (fg 3) (f 2) (fg 2) (g))",
       "(0 3 0 2 nil)"},
      // A call that calls nothing, alone in its unrecorded level, reads past
      // it: its caller's binding, recorded by an earlier call or not yet,
      // and the global, whether its own level holds a copy of the name or not.
      {"(setq z 1) (defun rz () (eval nil) z) (defun bz (z / w) (setq w (rz)) (list w (rz) (rz)))"
       " (defun lz (q) (eval nil) z) (defun bq (z) (list (lz 'z) (rz))) (list (rz) (bz 2) (lz 'z) (bq 3) (rz))",
       "(1 (2 2 2) 1 (3 3) 1)"},
      // Parameters and locals of one name: the last one binds it.
      {"(defun twice (p p) p) (defun local (p / p) p) (list (twice 1 2) (local 3))", "(2 nil)"},
      {"(defun d (n / x) n) (defun d (n / x) (setq x n) (if (> n 0) (progn (d (1- n)) x) x)) (d 100)", "100"},
      {"(defun s (l / acc) (setq acc 0) (foreach e l (setq acc (+ acc e))) acc) (s (list 1 2 3))", "6"},
      {"(setq v$ 1) (defun f (v$) v$) (f 2)", "1"},
      // Values with names of their own (strings, symbols in a list) beside
      // the parameters, and a parameter that changes kind during the call.
      {"(setq st 0 nu 0) (defun sp (st nu) (list nu st)) (list (sp \"a\" 1) st nu)", "((1 \"a\") 0 0)"},
      {"(defun lp (l k) (list k (car l) (cadr l))) (lp (list \"x\" 'y) 2)", "(2 \"x\" Y)"},
      {"(defun g2 () p) (defun re (p) (setq p \"t\") (list p (g2))) (re 1)", "(\"t\" \"t\")"},
      // More variables than a call lists without an index.
      {"(defun rd9 () (eval nil) h9) (defun nine (a9 b9 c9 d9 e9 f9 g9 h9 i9 / j9) (setq j9 (+ a9 i9)) (list j9 (rd9)))"
       " (nine 1 2 3 4 5 6 7 8 9)",
       "(10 8)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
  EXPECT_TRUE(warnings.empty());
}

// A variable made in a level whose other cells bore its name first (symbols
// in a list, a function held as a value) is found from every depth: a lookup
// of variables passes such a level by, but not once it holds the variable,
// and not a stale entry of its index that would hide the variable.
TEST_F(EvaluatorTest, AVariableIsFoundWhereOtherCellsBoreItsNameFirst) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"(setq l '(n)) (setq n 5) (list n l)", "(5 (N))"},
      {"(setq l '(n)) (defun h () (eval nil) n) (list (h) (progn (setq n 5) (h)) n)", "(nil 5 5)"},
      {"(setq l (list 'n 'n)) (setq n 5) (setq m (list 'n)) (list n m)", "(5 (N))"},
      // A global made beneath a function's level that holds the name in a list.
      {"(defun h () (eval nil) z) (defun g (/ l) (setq l (list 'z)) (setq z 9) (h)) (list (g) z)", "(9 9)"},
      // The same when the globals' level held the name first.
      {"(setq gl (list 'y)) (defun h () (eval nil) y) (defun g (/ l) (setq l (list 'y)) (setq y 7) (h)) (list (g) y)",
       "(7 7)"},
      {"(setq f (lambda (w) w)) (defun h () (eval nil) w) (list (h) (progn (setq w 3) (h)) (mapcar f '(4)))",
       "(nil 3 (4))"},
  };
  for (const auto& c : cases) {
    TLvLispCore fresh;
    EXPECT_EQ(TLvCell::PrintString(fresh.EvalText(c.text, false)), c.result) << c.text;
  }
}

// Calls one after the other on one depth, where the variables of the call
// before may be bound anew: each call sees its own arguments and unbound
// locals, and nothing else sees the variables of a call that returned.
TEST_F(EvaluatorTest, EachCallOnADepthBindsItsOwnVariables) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"(defun f (a) (eval nil) a) (list (f 1) (f 2.5) (f nil) (f \"s\") (f (list 1)) (f 3) (f t))",
       "(1 2.5 nil \"s\" (1) 3 T)"},
      {"(defun g (a / x) (eval nil) (if x (list a x) (progn (setq x a) (list a nil)))) (list (g 1) (g 2) (g 3))",
       "((1 nil) (2 nil) (3 nil))"},
      {"(defun p (n) (eval nil) (* n 2)) (defun q (n) (eval nil) (+ n 1)) (list (p 1) (q 1) (p 5) (q 5))",
       "(2 2 10 6)"},
      {"(setq a 'glob) (defun h1 (a) (eval nil) a) (defun h2 (b) (eval nil) (list b a)) (list (h1 1) (h2 2) (h1 3))",
       "(1 (2 GLOB) 3)"},
      {"(defun two (a b) (eval nil) (list a b)) (defun one (a) (eval nil) a) (list (two 1 2) (one 3) (two 4 5))",
       "((1 2) 3 (4 5))"},
      {"(defun m (n) (eval nil) (setq n (+ n 100)) n) (list (m 1) (m 2))", "(101 102)"},
      {"(setq l nil) (defun c2 (n) (eval nil) (setq l (cons n l))) (c2 1) (c2 2.5) (c2 3) l", "(3 2.5 1)"},
      {"(defun gg (n) (eval nil) (gc) n) (list (gg 1) (gg 2))", "(1 2)"},
      {"(defun fib (n) n) (defun fib (n) (eval nil) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2))))) (fib 15)", "610"},
      // A loop's level on the depth of a call that returned sees none of its variables.
      {"(defun k (zz) (eval nil) zz) (k 5) (setq seen 0) (foreach e '(1) (setq seen zz)) seen", "nil"},
      {"(defun k2 (zz) (eval nil) zz) (defun rd () zz) (list (k2 5) (rd))", "(5 nil)"},
      // The variables a call left are bound by name for another function or
      // a loop on the same depth, and a loop's variable is never taken for a
      // parameter of the function that last ran there.
      {"(setq x 'g) (defun p1 (x) (eval nil) x) (defun q1 (y) (eval nil) (list y x)) (list (p1 1) (q1 2) (p1 3))",
       "(1 (2 G) 3)"},
      {"(setq zz 'g) (defun k3 (zz) (eval nil) zz) (list (k3 5) (progn (foreach ev '(1) (setq q ev)) (k3 7)))", "(5 7)"},
      {"(defun k4 (a b) (eval nil) (list a b)) (list (k4 1 2) (k4 nil 3) (k4 4 5) (k4 6 nil) (k4 7 8))",
       "((1 2) (nil 3) (4 5) (6 nil) (7 8))"},
      // A parameter left unbound beside a local that was given a value.
      {"(defun k5 (a / x) (eval nil) (if x (list 'stale x) (progn (setq x 5) a))) (list (k5 nil) (k5 1) (k5 2))",
       "(nil 1 2)"},
      // A function defined anew while it runs, its calls deeper than the
      // definition on depths its old binding left.
      {"(setq redef nil) (defun w (n) n)"
       " (defun w (n) (eval nil) (if (and redef (= n 2)) (defun w (kw) (eval nil) (list 'new kw n)))"
       " (if (> n 0) (list n (w (1- n))) 'end))"
       " (list (w 3) (progn (setq redef t) (w 3)) (w 5))",
       "((3 (2 (1 END))) (3 (2 (NEW 1 2))) (NEW 5 nil))"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
  EXPECT_TRUE(warnings.empty());
}

// The variables a call left stay across evaluations: a function defined anew
// with other parameters, an error that ended calls halfway and a collection
// between two texts leave the next calls on those depths their own bindings.
TEST_F(EvaluatorTest, EachCallOnADepthBindsItsOwnVariablesInTheNextText) {
  const struct {
    std::vector<const char*> texts;
    const char* result;
  } cases[] = {
      {{"(defun f (a) (eval nil) a) (f 1)", "(defun f (b) (eval nil) (list b a)) (setq a 'g) (f 2)"}, "(2 G)"},
      {{"(defun f (a) (eval nil) a) (f 1)", "(defun f (a b) (eval nil) (list b a)) (f 2 3)"}, "(3 2)"},
      {{"(defun f (a) (eval nil) a) (f 1)", "(defun f (a / b) (eval nil) (list b a)) (setq b 'g) (f 2)"},
       "(nil 2)"},
      {{"(defun d (n) n) (defun d (n) (eval nil) (if (= n 0) (car 5) (list n (d (1- n))))) (d 3)",
        "(defun d (n) (eval nil) (if (= n 0) 'end (list n (d (1- n))))) (d 4)"},
       "(4 (3 (2 (1 END))))"},
      {{"(defun f (a) (eval nil) a) (f 1)", "(gc)", "(setq a 'g) (defun h (c) (eval nil) (list c a)) (h 2)"},
       "(2 G)"},
  };
  for (const auto& c : cases) {
    TLvLispCore fresh;
    TLvCell* result = nullptr;
    for (const char* text : c.texts) result = fresh.EvalText(text, false);
    EXPECT_EQ(TLvCell::PrintString(result), c.result) << c.texts.back();
  }
}

// A value copied into a variable, a list or a parameter is never changed by a
// later change made through another holder, in place or not.
TEST_F(EvaluatorTest, CopiedValuesStayApartFromTheirSources) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"(setq a (list 1 (list 2 \"s\")) b a) (setq a 7) b", "(1 (2 \"s\"))"},
      {"(setq a (list 1 (list 2 \"s\")) b a) (setq b (cons 0 b)) (list a b)", "((1 (2 \"s\")) (0 1 (2 \"s\")))"},
      // Same-kind values are updated in the variable's own cell.
      {"(setq a 4 b a) (setq a 5) (list a b)", "(5 4)"},
      {"(setq a \"x\" b a) (setq a \"y\") (list a b)", "(\"y\" \"x\")"},
      {"(setq a 1.5 l (list a)) (setq a 2.5) (list a l)", "(2.5 (1.5))"},
      {"(setq a (list 1 2)) (defun f (p) (setq p 5) p) (list (f a) a)", "(5 (1 2))"},
      {"(setq a (list 1 2) l (list a a)) (setq a (list 3)) l", "((1 2) (1 2))"},
      // Temporaries taken whole into a new list.
      {"(setq src (list (list 1 2)) l (list (car src) (car src))) (setq src 0) (list src l)",
       "(0 ((1 2) (1 2)))"},
      {"(setq l (list (list (list \"s\")) (cons 1 (list 2)))) (setq m l) (setq l (cdr l)) (list l m)",
       "(((1 2)) (((\"s\")) (1 2)))"},
      // A global's or a caller's list handed back by a function or a loop, not copied.
      {"(setq acc (list 1 2)) (defun get-acc () acc) (setq b (get-acc)) (setq acc (cons 0 acc)) (list acc b)",
       "((0 1 2) (1 2))"},
      {"(setq acc nil) (defun push1 (x) (setq acc (cons x acc))) (setq r1 (push1 1) r2 (push1 2)) (setq acc 0)"
       " (list r1 r2 acc)",
       "((1) (2 1) 0)"},
      {"(setq acc nil) (setq r (foreach e '(1 2) (setq acc (cons e acc)))) (setq acc nil) (list r acc)", "((2 1) nil)"},
      {"(defun inner () l) (defun outer (/ l) (setq l (list 1 2)) (setq k (inner)) (setq l 5) (list k l)) (outer)",
       "((1 2) 5)"},
      {"(setq acc (list 1)) (defun get-acc () acc) (list (get-acc) (setq acc nil) (get-acc))", "((1) nil nil)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
  EXPECT_TRUE(warnings.empty());
}

// Lists kept by variables of one level share what they have in common; each
// holder may let go first, and a collection between the texts frees only
// what nobody holds.
TEST_F(EvaluatorTest, SharedStructureOutlivesEachHolder) {
  const auto collected = [this](std::string_view text) {
    return TLvCell::PrintString(core.EvalText(text, true));
  };
  collected("(setq a (list 1 (list 2) 3)) (setq b (cons 0 a) c (cons 9 (cdr a)) d a)");
  collected("(setq a nil)");
  EXPECT_EQ(collected("(list b c d)"), "((0 1 (2) 3) (9 (2) 3) (1 (2) 3))");
  collected("(setq b 0 d 0)");
  EXPECT_EQ(collected("c"), "(9 (2) 3)");
  EXPECT_EQ(collected("(setq c (cdr c)) (setq c (cons 8 c)) c"), "(8 (2) 3)");

  EXPECT_EQ(Eval("(defun build (n / acc) (repeat n (setq acc (cons n acc))) acc) (build 3)"), "(3 3 3)");
  EXPECT_EQ(Eval("(setq big nil) (repeat 10000 (setq big (cons 1 big))) (length big)"), "10000");
  EXPECT_EQ(collected("(setq big (cdr big)) (length big)"), "9999");
  EXPECT_TRUE(warnings.empty());
}

// Appending in place to a list that other variables hold copies of, or
// whose tail another list shares, leaves those others as they were.
TEST_F(EvaluatorTest, AppendingToASharedListCopiesWhatItChanges) {
  core.EvalText("(setq a (list 1 (list 2))) (setq b (cons 0 a) c a)", false);
  const auto extra = TLvCell::Create(TLvTag::Int);
  extra->SetInt(3);
  Global("A")->Append(extra.get());
  EXPECT_EQ(Eval("(list a b c)"), "((1 (2) 3) (0 1 (2)) (1 (2)))");
  Global("B")->Append(extra.get());
  EXPECT_EQ(Eval("(list a b c)"), "((1 (2) 3) (0 1 (2) 3) (1 (2)))");
  extra->SetInt(4);
  Global("C")->Append(extra.get());
  EXPECT_EQ(Eval("(list a b c)"), "((1 (2) 3) (0 1 (2) 3) (1 (2) 4))");
}

TEST_F(EvaluatorTest, DeepRecursionEndsInAReportedError) {
  core.EvalText("(defun deep (n) n) (defun deep (n) (+ 1 (deep (+ n 1))))", false);
  EXPECT_EQ(core.EvalText("(deep 0)", false), TLvCell::SharedVoid());
  EXPECT_EQ(LastWarning(), "LispWarning(): Errore di eccezione");
  EXPECT_EQ(core.CMM().HeapLevelCount(), 1);
  EXPECT_EQ(Eval("(deep 0) (+ 1 1)"), "2") << "the core goes on working";
}

TEST_F(EvaluatorTest, DeeplyNestedListsAreReadAndPrintedWithoutCrashing) {
  const std::string nested = std::string(200000, '(') + std::string(200000, ')');
  EXPECT_EQ(core.EvalText(nested, false), TLvCell::SharedVoid());
  EXPECT_EQ(LastWarning(), "LispWarning(): Stack overflow");
}

// Deeper than any stack would allow a printer that recurses.
TEST_F(EvaluatorTest, DeeplyNestedStructuresPrintWhole) {
  constexpr int kDepth = 100000;
  TLvCellMemoryManager& cmm = core.CMM();
  TLvCell* text = cmm.NewTempCell(TLvTag::Nil);
  text->SetStr("s ");
  TLvCell* two = cmm.NewTempCell(TLvTag::Int);
  two->SetInt(2);
  TLvCell* nested = cmm.NewTempCell(TLvTag::Pair);
  nested->SetCar(text);
  nested->SetCdr(two);
  for (int i = 0; i < kDepth; ++i) {
    TLvCell* list = cmm.NewTempCell(TLvTag::List);
    list->SetCar(nested);
    nested = list;
  }
  const std::string expected = std::string(kDepth, '(') + "(\"s \" . 2)" + std::string(kDepth, ')');
  // Compared as one truth: a failure would otherwise print both texts.
  EXPECT_TRUE(TLvCell::PrintString(nested) == expected);
  EXPECT_TRUE(TLvCell::AsText(nested) == expected);
  EXPECT_TRUE(TLvCell::ListText(nested) == expected);
}

TEST_F(EvaluatorTest, MoreThanAHundredAndOneArgumentsAreARangeError) {
  const auto call = [](int count) {
    std::string parameters, arguments;
    for (int i = 0; i < count; ++i) {
      parameters += " p" + std::to_string(i);
      arguments += " " + std::to_string(i);
    }
    return "(defun many (" + parameters + ") p0) (many" + arguments + ")";
  };
  EXPECT_EQ(Eval(call(101)), "0");
  EXPECT_EQ(Eval(call(102)), "nil");
  EXPECT_EQ(LastWarning(), "LispWarning(): Errore di eccezione");
}

// A defun read once and evaluated at every pass defines its function again
// only when the function has changed since: an alias assigned over it, or
// another definition of the name.
TEST_F(EvaluatorTest, ADefinitionEvaluatedAgainFollowsTheFunctionAsItIsNow) {
  core.EvalText("(defun f (x) (list x \"f\")) (defun g (x) (list x \"g\"))"
                " (defun again (n) (repeat 2 (defun g (x) (list x \"g\"))) (g n))",
                false);
  const struct {
    const char* form;
    const char* printed;
  } cases[] = {
      {"(repeat 3 (defun g (x) (list x \"g\"))) (g 1)", "(1 \"g\")"},
      {"(setq g f) (g 2)", "(2 \"f\")"},
      {"(repeat 2 (defun g (x) (list x \"g\"))) (g 3)", "(3 \"g\")"},
      {"(defun g (x) (list x \"g2\")) (g 4)", "(4 \"g2\")"},
      {"(repeat 2 (defun g (x) (list x \"g\"))) (g 5)", "(5 \"g\")"},
      {"(setq g f) (again 6)", "(6 \"g\")"},
      {"(defun g (x y) (list x y)) (again 7)", "(7 \"g\")"},
  };
  for (const auto& each : cases) EXPECT_EQ(Eval(each.form), each.printed) << each.form;
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

}  // namespace
}  // namespace zo::test
