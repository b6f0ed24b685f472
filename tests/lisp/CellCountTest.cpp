// The cells that evaluation leaves in the pools are what the memory
// built-ins report: they must not depend on how fast the evaluator is.

#include "LispTestFixture.h"

#include "lisp/LvCellMemoryManager.h"

namespace zo::test {
namespace {

using CellCountTest = LispTest;

TEST_F(CellCountTest, EveryCallLeavesItsTemporaryCellsUntilTheNextText) {
  core.EvalText("(defun fib (n) n) (defun fib (n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))", false);
  EXPECT_EQ(Eval("(fib 12)"), "144");
  // 465 calls each copy their result; the 232 calls with n >= 2 make two
  // differences and one sum.
  TLvCellPool& temporary = core.CMM().TempPool();
  EXPECT_EQ(temporary.LiveCount(), 465 + 232 * 3);
  EXPECT_EQ(temporary.Count(), 465 + 232 * 3);
  EXPECT_EQ(core.CMM().HeapLevelCount(), 1);
  core.EvalText("", false);
  EXPECT_EQ(temporary.Count(), 0);
}

TEST_F(CellCountTest, AFunctionsLevelHoldsItsBindingsAndIndexesANameOnlyWhenLookedUp) {
  TLvCellMemoryManager& cmm = core.CMM();
  int levels = 0;
  int live = 0;
  bool indexedBefore = true;
  bool indexedAfter = false;
  core.RegisterFunction("PROBE", "", [&](TLvCell* arguments) {
    TLvCellPool& top = cmm.TopLevel();
    levels = cmm.HeapLevelCount();
    live = top.LiveCount();
    indexedBefore = top.FindName("A") != nullptr;
    TLvCell::Eval(TLvCell::Car(arguments));
    indexedAfter = top.FindName("A") != nullptr;
    return TLvCell::SharedNil();
  });
  core.EvalText("(defun f (a / b) (probe a))", false);
  EXPECT_EQ(Eval("(f 5)"), "nil");
  EXPECT_EQ(levels, 2);
  EXPECT_EQ(live, 3) << "the parameter, its value and the local";
  EXPECT_FALSE(indexedBefore);
  EXPECT_TRUE(indexedAfter);
}

}  // namespace
}  // namespace zo::test
