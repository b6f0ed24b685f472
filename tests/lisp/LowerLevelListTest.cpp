// A variable of a function that takes a list from a variable of a level
// below (a global, a caller's local) keeps it whole while the lower variable
// is bound anew and its old list freed: at the end of a loop's pass, by a
// collection, or by the next assignment. Each program then makes lists of
// the same shape, which would reuse the cells of a list freed too early.

#include <ostream>
#include <string>

#include "LispTestFixture.h"

namespace zo::test {
namespace {

struct LowerListCase {
  const char* name;
  const char* program;
  const char* expected;  // the printed value of the program's last form
};

void PrintTo(const LowerListCase& c, std::ostream* out) { *out << c.name; }

class LowerLevelListTest : public LispTest, public ::testing::WithParamInterface<LowerListCase> {};

TEST_P(LowerLevelListTest, KeepsTheListWhole) { EXPECT_EQ(Eval(GetParam().program), GetParam().expected); }

// a takes x's list at the start of each pass and x is bound anew after it:
// after three passes a holds the list of the second pass, ((1)).
// eval keeps a function interpreted; one without it is compiled.
const LowerListCase kLowerListCases[] = {
    {"RepeatInterpreted",
     "(setq x nil) (defun h (/ a n) (eval (quote (setq n 0)))"
     " (repeat 3 (setq a x) (setq x (list (list n))) (setq n (1+ n)))"
     " (setq z (list (list 7) (list 7) (list 7))) a) (h)",
     "((1))"},
    {"RepeatCompiled",
     "(setq x nil) (defun h (/ a n) (setq n 0)"
     " (repeat 3 (setq a x) (setq x (list (list n))) (setq n (1+ n)))"
     " (setq z (list (list 7) (list 7) (list 7))) a) (h)",
     "((1))"},
    {"While",
     "(setq x nil) (defun h (/ a n) (eval (quote (setq n 0)))"
     " (while (< n 3) (setq a x) (setq x (list (list n))) (setq n (1+ n)))"
     " (setq z (list (list 7) (list 7) (list 7))) a) (h)",
     "((1))"},
    {"Foreach",
     "(setq x nil) (defun h (/ a) (eval (quote (setq a nil)))"
     " (foreach n (list 0 1 2) (setq a x) (setq x (list (list n))))"
     " (setq z (list (list 7) (list 7) (list 7))) a) (h)",
     "((1))"},
    {"MappedLambda",
     "(setq x nil) (defun h (/ a) (eval (quote (setq a nil)))"
     " (mapcar '(lambda (n) (setq a x) (setq x (list (list n)))) (list 0 1 2))"
     " (setq z (list (list 7) (list 7) (list 7))) a) (h)",
     "((1))"},
    {"CallersLocal",
     "(defun inner (/ a n) (eval (quote (setq n 0)))"
     " (repeat 3 (setq a y) (setq y (list (list n))) (setq n (1+ n)))"
     " (setq z (list (list 7) (list 7) (list 7))) a)"
     " (defun outer (/ y) (eval (quote (setq y nil))) (inner)) (outer)",
     "((1))"},
    {"CollectedInThePass",
     "(setq x nil) (defun h (/ a n) (eval (quote (setq n 0)))"
     " (repeat 3 (setq a x) (setq x (list (list n))) (gc) (setq n (1+ n)))"
     " (setq z (list (list 7) (list 7) (list 7))) a) (h)",
     "((1))"},
    {"CollectedAfterTheAssignment",
     "(setq x (list (list 1 2))) (defun h (/ a) (eval (quote (setq a x)))"
     " (setq x (list (list 5 6))) (gc) (setq z (list (list 7 7) (list 7 7))) a) (h)",
     "((1 2))"},
    {"Parameter",
     "(setq x (list (list 1 2))) (defun h (p) (eval (quote (setq x (list (list 5 6)))))"
     " (gc) (setq z (list (list 7 7) (list 7 7))) p) (h x)",
     "((1 2))"},
    {"ParameterWhileALoopBindsTheGlobal",
     "(setq x (list (list 1 2))) (defun h (p / n) (eval (quote (setq n 0)))"
     " (repeat 3 (setq x (list (list n n))) (setq n (1+ n)))"
     " (setq z (list (list 7 7) (list 7 7))) p) (h x)",
     "((1 2))"},
    // The caller's loop binds the global anew after each call: the call's
    // level, kept for the next call, must not hold on to the old list.
    {"ArgumentOfACallInTheCallersLoop",
     "(defun f (p) (eval (quote (length p)))) (setq n 0 x (list (list 9)) s 0)"
     " (repeat 4 (setq s (+ s (f x))) (setq x (list (list n))) (setq n (1+ n)))"
     " (defun g (p / q) (eval (quote (setq q p))) (length q))"
     " (repeat 4 (setq s (+ s (g x))) (setq x (list (list n (list n)))) (setq n (1+ n)))"
     " (defun h (/ m) (setq m 0) (repeat 4 (setq s (+ s (f x))) (setq x (list (list m (list m)))) (setq m (1+ m))) s)"
     " (list s (h) x)",
     "(8 12 ((3 (3))))"},
};

INSTANTIATE_TEST_SUITE_P(Rules, LowerLevelListTest, ::testing::ValuesIn(kLowerListCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zo::test
