// The cells that evaluation leaves in the pools are what the memory
// built-ins report: they must not depend on how fast the evaluator is, and
// a finished call or loop pass leaves none of its temporaries behind.

#include "LispTestFixture.h"

#include "lisp/LvCellMemoryManager.h"

namespace zo::test {
namespace {

using CellCountTest = LispTest;

TEST_F(CellCountTest, ACallLeavesOnlyItsResultUntilTheNextText) {
  core.EvalText("(defun fib (n) n) (defun fib (n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))", false);
  EXPECT_EQ(Eval("(fib 12)"), "144");
  // The temporaries of each of the 465 calls (the differences, the sum, the
  // copies of the results of the calls inside) go when it returns: only the
  // copy of the outermost call's result stays.
  TLvCellPool& temporary = core.CMM().TempPool();
  EXPECT_EQ(temporary.LiveCount(), 1);
  EXPECT_EQ(temporary.Count(), 1);
  // The passes of a loop leave nothing but the last pass's value.
  EXPECT_EQ(Eval("(setq i 0) (repeat 50 (setq i (+ i 1)) (list i \"x\")) (while (< i 60) (setq i (1+ i)) (list i))"),
            "(60)");
  // The repeat's last pass: the sum and the list (head, chain cell, two
  // elements); the while's: the increment and the list (head, element).
  EXPECT_EQ(temporary.Count(), 5 + 3);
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

}  // namespace
}  // namespace zo::test
