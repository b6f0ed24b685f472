// The cells that evaluation leaves in the pools are what the memory
// built-ins report: they must not depend on how fast the evaluator is, and
// a finished call or loop pass leaves none of its temporaries behind.

#include "LispTestFixture.h"

#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvMemoryUsage.h"

#include <cstdint>
#include <string>

namespace zo::test {
namespace {

using CellCountTest = LispTest;

// (probe) sets live to the cells of the innermost level; big is a global
// list of 1,000 elements.
void ProbeTopLevelOfAThousandElementList(TLvLispCore& core, int& live) {
  core.RegisterFunction("PROBE", "", [&core, &live](TLvCell*) {
    live = core.CMM().TopLevel().LiveCount();
    return TLvCell::SharedNil();
  });
  core.EvalText("(setq big nil) (repeat 1000 (setq big (cons 1 big)))", false);
}

TEST_F(CellCountTest, ACallLeavesOnlyItsResultUntilTheNextText) {
  core.EvalText("(defun fib (n) n) (defun fib (n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))", false);
  EXPECT_EQ(Eval("(fib 17)"), "1597");
  // The temporaries of each of the 5,167 calls (the sum, the results of the
  // calls inside) go when it returns: only the outermost call's result stays,
  // not a small integer's shared cell.
  TLvCellPool& temporary = core.CMM().TempPool();
  EXPECT_EQ(temporary.LiveCount(), 1);
  EXPECT_EQ(temporary.Count(), 1);
  // The passes of a loop leave nothing but the last pass's value.
  EXPECT_EQ(Eval("(setq i 0) (repeat 50 (setq i (+ i 1)) (list i \"x\")) (while (< i 60) (setq i (1+ i)) (list i))"),
            "(60)");
  // The repeat's last pass: the list (head, chain cell, two elements); the
  // while's: the list (head, element). The sum and the increment are small
  // integers, which are shared cells.
  EXPECT_EQ(temporary.Count(), 4 + 2);
  EXPECT_EQ(core.CMM().HeapLevelCount(), 1);
  core.EvalText("", false);
  EXPECT_EQ(temporary.Count(), 0);
}

TEST_F(CellCountTest, AFunctionsLevelHoldsItsBindingsIndexedFromTheStart) {
  TLvCellMemoryManager& cmm = core.CMM();
  int levels = 0;
  int live = 0;
  bool indexedBefore = false;
  bool indexedAfter = false;
  core.RegisterFunction("PROBE", "", [&](TLvCell* arguments) {
    TLvCellPool& top = cmm.TopLevel();
    levels = cmm.HeapLevelCount();
    live = top.LiveCount();
    indexedBefore = top.FindName("A") != nullptr && top.FindName("B") != nullptr;
    TLvCell::Eval(TLvCell::Car(arguments));
    indexedAfter = top.FindName("A") == top.FindSymbol("A", TagBit(TLvTag::Sym));
    return TLvCell::SharedNil();
  });
  core.EvalText("(defun f (a / b) (probe a))", false);
  EXPECT_EQ(Eval("(f 5)"), "nil");
  EXPECT_EQ(levels, 2);
  EXPECT_EQ(live, 3) << "the parameter, its value and the local";
  EXPECT_TRUE(indexedBefore) << "the first lookups find the bindings without a search";
  EXPECT_TRUE(indexedAfter);
}

TEST_F(CellCountTest, AListPassedToAFunctionIsSharedNotCopied) {
  int live = 0;
  ProbeTopLevelOfAThousandElementList(core, live);
  core.EvalText("(defun f (l) (probe))", false);
  EXPECT_EQ(Eval("(f (cons 2 big))"), "nil");
  // The parameter, its value's head with its first element, and the copy of
  // the global's own value cell with its element: the rest stays the
  // caller's.
  EXPECT_EQ(live, 5);
}

// A local that takes a global's list inside a loop shares it when the list
// was made before the loop, whose passes never destroy it; one made during
// the loop is copied (LowerLevelListTest has the lists bound anew).
TEST_F(CellCountTest, ALoopsVariableSharesAListMadeBeforeTheLoop) {
  int live = 0;
  ProbeTopLevelOfAThousandElementList(core, live);
  core.EvalText("(defun f (/ a) (eval (quote (setq a nil))) (foreach x '(1 2 3) (setq a big)) (probe) (length a))",
                false);
  EXPECT_EQ(Eval("(f)"), "1000");
  EXPECT_LT(live, 10);
  core.EvalText("(defun g (/ a) (eval (quote (setq a nil)))"
                " (foreach x '(1 2 3) (setq big (cons x big)) (setq a big)) (probe) (length a))",
                false);
  // The three cells consed during the loop are copied, the rest shared.
  EXPECT_EQ(Eval("(g)"), "1003");
  EXPECT_LT(live, 30);
}

TEST_F(CellCountTest, ASharedListReadsTheSameWhateverItsOwnerDoes) {
  core.EvalText("(defun g (m) (setq l nil) (append m '(9)))", false);
  core.EvalText("(defun f (l) (list (g (cons 0 l)) l))", false);
  EXPECT_EQ(Eval("(f '(1 2 3))"), "((0 1 2 3 9) nil)");
  core.EvalText("(defun r (l n) (if (= n 0) (length l) (r (cons n l) (1- n))))", false);
  core.EvalText("(defun r (l n) (if (= n 0) (list (length l) (car l) (last l)) (r (cons n l) (1- n))))", false);
  EXPECT_EQ(Eval("(r '(0) 3000)"), "(3001 1 0)");
  EXPECT_EQ(Eval("(setq big '(1 2)) (f big)"), "((0 1 2 9) nil)");
  EXPECT_EQ(Eval("big"), "(1 2)");
}

// (cons l l) takes l as it is, as it takes the rest: doubling a list costs a
// few cells, not a copy of everything so far, and reads the same.
TEST_F(CellCountTest, AListConsedOntoItselfIsSharedNotCopied) {
  EXPECT_EQ(Eval("(setq l '(1)) (repeat 3 (setq l (cons l l)))"), "((((1) 1) (1) 1) ((1) 1) (1) 1)");
  core.EvalText("(setq l '(1)) (repeat 16 (setq l (cons l l)))", false);
  core.EvalText("", false);
  // Copied, the 16th list alone has 2^16 leaves.
  EXPECT_LT(core.CMM().HeapLevel(0).LiveCount(), 200);
  EXPECT_EQ(Eval("(list (length l) (length (car l)) (nth 15 l) (nth 16 l))"), "(17 16 (1) 1)");
  // Values shared with a variable stay as they were when it changes.
  EXPECT_EQ(Eval("(setq a '(1 2)) (repeat 3 (setq b (cons a a)) (setq a (cons 0 a))) (list b a)"),
            "(((0 0 1 2) 0 0 1 2) (0 0 0 1 2))");
  EXPECT_EQ(Eval("(setq a '(1 2) b (cons a a) a 5) b"), "((1 2) 1 2)");
}

// A string's name is its text: strings assigned in a loop leave no name in
// the record of the levels that variable lookups use, which keeps every name
// for good; a lookup of any kind still finds a string by its text.
TEST_F(CellCountTest, AssignedStringsLeaveNoNames) {
  core.EvalText("(setq pre \"a\" i 0 s \"\") (defun f (i) (list i (strcat pre (itoa i))))", false);
  EXPECT_EQ(Eval("(setq x (f i))"), "(0 \"a0\")");
  const std::size_t names = core.CMM().RecordedNameCount();
  EXPECT_EQ(Eval("(repeat 1000 (setq i (1+ i)) (setq x (f i)) (setq s (strcat \"b\" (itoa i))))"), "\"b1000\"");
  EXPECT_EQ(core.CMM().RecordedNameCount(), names);
  core.EvalText("(defun g () (type b1000))", false);
  EXPECT_EQ(Eval("(g)"), "STR");
}

// A function that defines another on each call of a recursion shares the
// forms of its own body with it instead of copying them: each call level
// holds a few cells, not the hundred elements of the defined body.
TEST_F(CellCountTest, AFunctionDefinedInARecursionSharesItsBody) {
  TLvCellMemoryManager& cmm = core.CMM();
  std::int64_t cells = 0;
  core.RegisterFunction("PROBE", "", [&](TLvCell*) {
    cells = CountAllCells(cmm) + cmm.PendingReleaseCount();
    return TLvCell::SharedNil();
  });
  std::string body;
  for (int i = 0; i < 100; ++i) body += " x";
  const std::string definition =
      "(defun r (n) (defun g (x) (list" + body + ")) (if (> n 0) (r (1- n)) (probe)))";
  core.EvalText(definition + " " + definition, false);
  const auto cellsAtDepth = [&](int depth) {
    core.EvalText("(r " + std::to_string(depth) + ")", false);
    return cells;
  };
  const std::int64_t shallow = cellsAtDepth(10);
  const std::int64_t deep = cellsAtDepth(50);
  EXPECT_LT((deep - shallow) / 40, 20);
  std::string threes;
  for (int i = 0; i < 100; ++i) threes += i == 0 ? "3" : " 3";
  EXPECT_EQ(Eval("(g 3)"), "(" + threes + ")");
}

// Two quoted lambdas mapped in turn on each call of a recursion define their
// function anew each time from a copy of the quoted form, replacing the one
// the other defined: the copy goes once the function is defined and the
// function it replaced, which nothing holds, goes with it, so a call level
// keeps a few cells, not the copies and the replaced functions.
TEST_F(CellCountTest, LambdasMappedInARecursionKeepNeitherCopiesNorReplacedFunctions) {
  TLvCellMemoryManager& cmm = core.CMM();
  std::int64_t cells = 0;
  core.RegisterFunction("PROBE", "", [&](TLvCell*) {
    cells = CountAllCells(cmm) + cmm.PendingReleaseCount();
    return TLvCell::SharedNil();
  });
  const std::string definition =
      "(defun r (n) (+ (car (mapcar '(lambda (x) x) (list n))) (car (mapcar '(lambda (y) (* y 0)) (list n)))"
      " (if (> n 0) (r (1- n)) (progn (probe) 0))))";
  core.EvalText(definition + " " + definition, false);
  const auto cellsAtDepth = [&](int depth) {
    EXPECT_EQ(Eval("(r " + std::to_string(depth) + ")"), std::to_string(depth * (depth + 1) / 2));
    return cells;
  };
  const std::int64_t shallow = cellsAtDepth(10);
  const std::int64_t deep = cellsAtDepth(50);
  EXPECT_LT((deep - shallow) / 40, 20);
}

}  // namespace
}  // namespace zo::test
