// A loop's statement that rebinds a variable to a small list may write the
// new list over the old one's cells. Nothing that still holds the old list
// may see it change: another variable sharing its parts, a call around the
// loop or the statement that evaluated the variable first.

#include <ostream>
#include <string>

#include "LispTestFixture.h"

namespace zo::test {
namespace {

struct RebindCase {
  const char* name;
  const char* program;
  const char* expected;  // the printed value of the program's last form
};

void PrintTo(const RebindCase& c, std::ostream* out) { *out << c.name; }

class LoopRebindTest : public LispTest, public ::testing::WithParamInterface<RebindCase> {};

TEST_P(LoopRebindTest, KeepsWhatOthersHold) { EXPECT_EQ(Eval(GetParam().program), GetParam().expected); }

const RebindCase kCases[] = {
    {"LastPassValue", "(setq i 0) (repeat 4 (setq x (list i (itoa i))) (setq i (1+ i))) x", "(3 \"3\")"},
    {"WhileLastPassValue", "(setq i 0) (while (< i 4) (setq x (list i (list i 2.5) \"s\")) (setq i (1+ i))) x",
     "(3 (3 2.5) \"s\")"},
    {"OtherShapeEachPass", "(setq i 0) (repeat 5 (setq x (if (= 0 (rem i 2)) (list i) (list i i))) (setq i (1+ i))) x",
     "(4)"},
    {"GlobalSharingParts",
     "(setq i 0) (repeat 3 (setq x (list i (list i i))) (setq y (cdr x)) (setq i (1+ i))) (list x y)",
     "((2 (2 2)) ((2 2)))"},
    {"GlobalSharingPartsOfPassBefore",
     "(setq i 0) (repeat 3 (setq y (cdr x)) (setq x (list i (list i i))) (setq i (1+ i))) (list x y)",
     "((2 (2 2)) ((1 1)))"},
    {"CallAroundTheLoop", "(setq x (list 1 2)) (mapcar '+ x (repeat 2 (setq x (list 3 4))))", "(4 6)"},
    {"CallAroundTheAssignment",
     "(setq i 0) (repeat 2 (setq x (list i i)) (setq i (1+ i)) (mapcar '+ x (setq x (list 9 i))))", "(10 3)"},
    {"LoopInsideTheLoop",
     "(setq i 0) (repeat 2 (setq x (list i i)) (setq r (list x (repeat 2 (setq x (list 7 i))))) (setq i (1+ i))) r",
     "((1 1) (7 1))"},
    // A global assigned by a loop of a function or a foreach, whose levels lie above the global's.
    {"GlobalOfAFunctionsLoop",
     "(defun f (n) (repeat n (setq x (list i (list i i))) (setq y (cdr x)) (setq i (1+ i))))"
     " (setq i 0) (f 3) (list x y)",
     "((2 (2 2)) ((2 2)))"},
    {"CallersLocalTakenFromThePassBefore",
     "(defun in () (repeat 3 (setq a x) (setq x (list i i)) (setq i (1+ i))))"
     " (defun out (/ a) (in) a) (setq i 0 x nil) (list (out) x)",
     "((1 1) (2 2))"},
    {"ArgumentOfTheCallWhoseLoopAssigns",
     "(defun g (p) (repeat 3 (setq x (list 5 i)) (setq i (1+ i))) p)"
     " (setq i 0 r nil) (repeat 2 (setq x (list 1 i)) (setq r (cons (g x) r))) (list r x)",
     "(((1 3) (1 0)) (5 5))"},
    {"ArgumentHeldByTheCallsLoop",
     "(defun g (p) (repeat 3 (setq x (list 5 i)) (setq q (list (car p) (cadr p))) (setq i (1+ i))) q)"
     " (setq i 0) (setq x (list 1 2)) (list (g x) x)",
     "((1 2) (5 2))"},
    {"ForeachOverTheListItAssigns", "(setq x (list 1 2 3)) (setq s nil) (foreach e x (setq x (list e e e)) (setq s (cons e s))) (list x s)",
     "((3 3 3) (3 2 1))"},
    {"ForeachGlobalSharingParts",
     "(foreach e (list 1 2 3) (setq y (cdr x)) (setq x (list e (list e e)))) (list x y)",
     "((3 (3 3)) ((2 2)))"},
    {"ForeachOfAFunctionOverItsLocal",
     "(defun f (/ l s) (setq l (list 1 2 3)) (foreach e l (setq l (list e e)) (setq s (cons (car l) s))) (list l s))"
     " (f)",
     "((3 3) (3 2 1))"},
    // A loop that is a statement of another's pass may write over what that pass made, but not over the list it walks.
    {"ForeachInARepeatOverTheListItAssigns",
     "(setq m (list 1 2 3) s nil) (repeat 2 (foreach x m (setq m (list (1+ x) (1+ x) (1+ x))) (setq s (cons x s))))"
     " (list m s)",
     "((5 5 5) (4 4 4 3 2 1))"},
    {"ForeachInAForeachOverTheListItAssigns",
     "(setq x (list 10 20) s nil) (foreach a (list 1 2) (foreach b x (setq x (list (+ a b) (+ a b))) (setq s (cons b s))))"
     " (list x s)",
     "((23 23) (21 21 20 10))"},
    {"RepeatInAWhileSharingParts",
     "(setq i 0) (while (< i 6) (setq y (cdr x)) (repeat 2 (setq x (list i (list i i))) (setq i (1+ i)))) (list x y)",
     "((5 (5 5)) ((3 3)))"},
    {"ForeachVariableAssigned",
     "(setq s nil) (foreach e (list (list 1) (list 2)) (setq e (list (car e) 9)) (setq s (cons e s))) s",
     "((2 9) (1 9))"},
    // (setq v (list ...)) writes the values of list's arguments over the elements of v's own list: each as it
    // stood when its argument ran, into the list v holds once all have run.
    {"ElementsSwapped", "(setq m (list 1 2)) (repeat 3 (setq m (list (cadr m) (car m)))) m", "(2 1)"},
    {"StringsRotated", "(setq m (list \"a\" \"b\" \"c\")) (repeat 4 (setq m (list (caddr m) (car m) (cadr m)))) m",
     "(\"c\" \"a\" \"b\")"},
    {"ElementReadBeforeALaterArgumentAssignsIt", "(setq x 1) (repeat 3 (setq m (list x (setq x (1+ x))))) m",
     "(3 4)"},
    {"StringReadBeforeALaterArgumentGrowsIt",
     "(setq s \"a\") (repeat 3 (setq m (list s (setq s (strcat s \"b\"))))) m", "(\"abb\" \"abbb\")"},
    {"ListBoundAnewByALaterArgument", "(repeat 2 (setq m (list 1 (progn (setq m (list 7 7)) 2)))) m", "(1 2)"},
    {"CollectionInALaterArgument", "(repeat 3 (setq m (list (strcat \"a\" \"b\") (progn (gc) 2) (itoa 7)))) m",
     "(\"ab\" 2 \"7\")"},
    {"ElementsChangingKind",
     "(setq i 0) (repeat 4 (setq m (list (if (= 0 (rem i 2)) i \"b\") (if (= 0 (rem i 2)) \"a\" i)))"
     " (setq i (1+ i))) m",
     "(\"b\" 3)"},
    {"ElementsChangingCount", "(setq i 0) (repeat 3 (setq m (list i i)) (setq m (list i)) (setq i (1+ i))) m", "(2)"},
    {"ListTakenByAnotherVariableInThePassBefore",
     "(setq i 0) (repeat 3 (setq y m) (setq m (list i \"s\")) (setq i (1+ i))) (list m y)", "((2 \"s\") (1 \"s\"))"},
    {"ListSharedByAnotherVariableFromThePassBefore",
     "(setq i 0) (repeat 3 (setq y (cons 5 m)) (setq m (list i i)) (setq i (1+ i))) (list m y)", "((2 2) (5 1 1))"},
    {"ForeachElementsCollected",
     "(setq s nil) (foreach e (list \"a\" \"b\" \"c\") (setq m (list e 1)) (setq s (cons (car m) s))) (list m s)",
     "((\"c\" 1) (\"c\" \"b\" \"a\"))"},
    {"ParameterBoundToTheCallersList",
     "(defun g (p) (repeat 3 (setq p (list 5 (car p)))) p) (setq x (list 1 2)) (list (g x) x)", "((5 5) (1 2))"},
    {"ForeachVariableBoundToAnElementOfTheWalkedList",
     "(setq l (list (list 1 2) (list 3 4))) (foreach e l (repeat 2 (setq e (list 9 (car e))))) l", "((1 2) (3 4))"},
    {"SetqOfTwoListsGivesTheLast",
     "(repeat 2 (setq r (setq a (list 1 \"x\") b (list 2 nil t 2.5)))) (list r a b)",
     "((2 nil T 2.5) (1 \"x\") (2 nil T 2.5))"},
};

INSTANTIATE_TEST_SUITE_P(Rules, LoopRebindTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zo::test
