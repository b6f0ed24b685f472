// A loop's passes give back what they let go of: the values a pass's
// assignments replaced and a function it defined anew go before the next
// pass, so the cells a loop holds follow its live data, not its passes;
// what the forms around the loop still hold stays.

#include "LispTestFixture.h"

#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvMemoryUsage.h"

#include <malloc.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace zo::test {
namespace {

struct LoopCase {
  const char* name;
  const char* setup;
  const char* loop;  // runs n passes; a loop in a function probes before it returns
};

void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.name; }

class LoopReclaimTest : public LispTest, public ::testing::WithParamInterface<LoopCase> {
 protected:
  LoopReclaimTest() {
    // The cells in the pools and those unlinked but still kept, before and
    // after the loop, while its text is still being evaluated.
    core.RegisterFunction("CELLS", "", [this](TLvCell*) {
      TLvCellMemoryManager& cmm = core.CMM();
      cells.push_back(CountAllCells(cmm) + cmm.PendingReleaseCount());
      // Blocks the heap maps on their own (a large vector) are not in uordblks.
      const struct mallinfo2 heap = mallinfo2();
      heapBytes.push_back(static_cast<std::int64_t>(heap.uordblks + heap.hblkhd));
      return TLvCell::SharedNil();
    });
  }

  // The cells that running the loop `passes` times adds; the text stays the
  // same, so that the reader's cells do too.
  std::int64_t CellsAddedBy(int passes) {
    core.EvalText("(setq n " + std::to_string(passes) + ") " + GetParam().setup, false);
    cells.clear();
    core.EvalText("(cells) " + std::string(GetParam().loop) + " (cells)", false);
    return cells.size() >= 2 ? cells[1] - cells[0] : -1;
  }

  // The same for the bytes of the heap in use: the bookkeeping of what a
  // pass lets go of must not grow with the passes either. (The sanitizers
  // answer mallinfo2 with zeros, so this checks nothing in those builds.)
  std::int64_t HeapBytesAddedBy(int passes) {
    CellsAddedBy(passes);
    return heapBytes.size() >= 2 ? heapBytes[heapBytes.size() - 1] - heapBytes[heapBytes.size() - 2] : -1;
  }

  std::vector<std::int64_t> cells;
  std::vector<std::int64_t> heapBytes;
};

TEST_P(LoopReclaimTest, HoldsAsManyCellsAfterManyPassesAsAfterFew) {
  // The globals and functions of the texts are made once. Defining them
  // empties the reader's cache, so the texts are read again by the second run.
  CellsAddedBy(20);
  CellsAddedBy(20);
  const std::int64_t few = CellsAddedBy(20);
  const std::int64_t many = CellsAddedBy(2000);
  // Kept for the whole text, each pass would leave at least the cells of the
  // value it replaced: some thousands more.
  EXPECT_EQ(many, few);
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

TEST_P(LoopReclaimTest, HoldsAboutAsMuchHeapAfterManyPassesAsAfterFew) {
  HeapBytesAddedBy(20);
  const std::int64_t few = HeapBytesAddedBy(20);
  const std::int64_t many = HeapBytesAddedBy(20000);
  // A few bytes a pass would be hundreds of kilobytes; the margin is for
  // containers that happen to double their storage once more.
  EXPECT_LT(many - few, 64 * 1024);
}

// The counters start above the small integers, which are shared cells, so
// that few passes and many both end on a counter of a cell of its own.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopReclaimTest,
    ::testing::Values(
        LoopCase{"ResultOfAFunctionAssigned", "(defun f (i) (list i (strcat \"a\" (itoa i)))) (setq i 5000)",
                 "(repeat n (setq x (f i)) (setq i (1+ i)))"},
        // Two definitions in turn: one defined again as it is stays as it is.
        LoopCase{"LambdaAssigned", "",
                 "(repeat n (setq f (lambda (x) (list x x x x x x x x x x))) (setq f (lambda (y) (list y y))))"},
        LoopCase{"FunctionDefinedAnew", "",
                 "(repeat n (defun g (x) (list x x x x x x x x x x)) (defun g (x) (list x x x x x x x x x)))"},
        // A collection at each pass takes the pass's temporaries out of their pool.
        LoopCase{"ListAssignedAndCollected", "", "(repeat n (setq r (list 1 2)) (gc))"},
        // The same after a form of the text that made temporaries, inside a
        // foreach, and inside a function that runs it.
        LoopCase{"ListAssignedAndCollectedAfterAnother", "", "(setq q (list 1 2)) (repeat n (setq r (list 1 2)) (gc))"},
        LoopCase{"ListAssignedAndCollectedInAForeach", "",
                 "(setq l (list 1 2 3)) (repeat n (foreach x l (setq m (list x 2 3)) (gc)))"},
        LoopCase{"ListAssignedAndCollectedInAFunction", "(defun lp (k) (repeat k (setq r (list 1 2)) (gc)))",
                 "(lp n) (lp n)"},
        // Values let go of before the loop, then a collection in its first
        // pass: what later passes let go of is listed from the start again.
        LoopCase{"ListAssignedAfterACollectionInTheFirstPass",
                 "(setq i 0 olds nil) (repeat 40 (setq s (read (strcat \"o\" (itoa i)))) (set s (list i i))"
                 " (setq olds (cons s olds)) (setq i (1+ i)))",
                 "(foreach e olds (set e nil)) (setq j 5000)"
                 " (repeat n (if (= j 5000) (gc)) (setq x (if (= 0 (rem j 2)) (list j) (list j j))) (setq j (1+ j)))"},
        LoopCase{"ListAssignedInAWhile", "(setq k 5000 n (+ n 5000))",
                 "(while (< k n) (setq k (1+ k)) (setq l (list k k k)))"},
        LoopCase{"ListAssignedInAForeach", "(setq k nil) (repeat n (setq k (cons 1 k)))",
                 "(foreach e k (setq l (list e e e)))"},
        // A target that is not a name binds no variable a later form could find.
        LoopCase{"ValueAssignedToATargetWithoutAName", "", "(repeat n (setq (ver) (list n n)))"},
        LoopCase{"LocalAssignedInAFunction", "(defun h (n / v) (repeat n (setq v (list n n n))) (cells))",
                 "(h n)"},
        // A compiled function's loop: its locals hold strings across the passes.
        LoopCase{"StringsAssignedInACompiledLoop",
                 "(defun h (n / s k) (setq s \"\" k 0) (repeat n (setq k (1+ k) s (strcat \"ab\" (itoa k)))) s)",
                 "(h n)"}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// The cells that a recursion leaves after it ends: they do not grow with
// its depth.
class RecursionCellsTest : public LispTest {
 protected:
  RecursionCellsTest() {
    core.RegisterFunction("CELLS", "", [this](TLvCell*) {
      cells.push_back(CountAllCells(core.CMM()) + core.CMM().PendingReleaseCount());
      return TLvCell::SharedNil();
    });
  }

  // The cells that (function depth) adds, and its value in result. The same
  // text at every depth, so that the reader's cells are the same. result is
  // cleared first, so that each binds it anew whatever the last one left.
  std::int64_t CellsAdded(const std::string& function, int depth) {
    core.EvalText("(setq depth " + std::to_string(depth) + " result nil)", false);
    cells.clear();
    result = core.EvalText("(cells) (setq result (" + function + " depth)) (cells) result", false);
    return cells.size() == 2 ? cells[1] - cells[0] : -1;
  }

  std::vector<std::int64_t> cells;
  const TLvCell* result = nullptr;
};

// A compiled recursion that walks a list it makes at each level, or holds
// one a callee made, gives the list back as each call returns.
TEST_F(RecursionCellsTest, ACompiledOneGivesBackTheListsItWalksAsItsCallsReturn) {
  // walk makes its list with a built-in; take holds a list that a callee made.
  core.EvalText("(defun walk (n) n)"
                " (defun walk (n / s) (setq s 0) (foreach e (list n n) (setq s (+ s e))) (if (> n 0) (walk (1- n)) s))"
                " (defun pair (n) (list n n)) (defun take (n) n)"
                " (defun take (n / l) (setq l (pair n)) (if (> n 0) (take (1- n)) (length l)))",
                false);
  for (const std::string function : {"walk", "take"}) {
    CellsAdded(function, 20);
    const std::int64_t shallow = CellsAdded(function, 20);
    EXPECT_EQ(CellsAdded(function, 1500), shallow) << function;
  }
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

// A rule that evaluates a lambda at every call, applied or mapped, defines
// the same function each time, and keeps it. Its sums start above the small
// integers, which are shared cells, so that every depth ends on a cell.
TEST_F(RecursionCellsTest, OneThatDefinesTheSameLambdaAtEachCallKeepsIt) {
  core.EvalText("(defun down (n) n)"
                " (defun down (n) (if (> n 0) (+ (apply (lambda (x) (* x 2)) (list 1))"
                " (car (mapcar '(lambda (x) (* x 2)) (list 1))) (down (1- n))) 2000))",
                false);
  // Defining down empties the reader's cache: the second run reads its text again.
  CellsAdded("down", 20);
  CellsAdded("down", 20);
  const std::int64_t shallow = CellsAdded("down", 20);
  EXPECT_EQ(CellsAdded("down", 1500), shallow);
  EXPECT_EQ(TLvCell::AsInteger(result), 8000);
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

// Two lambdas mapped in turn take their functions back at each call instead
// of defining them anew: nothing they leave grows with the calls.
TEST_F(RecursionCellsTest, OneThatMapsTwoLambdasInTurnGivesBackTheDefinitionsItReplaces) {
  core.EvalText("(defun two (n) n)"
                " (defun two (n) (if (> n 0) (+ (car (mapcar '(lambda (x) x) (list 1)))"
                " (car (mapcar '(lambda (y) (* y 2)) (list 1))) (two (1- n)) (two (- n 2))) 0))",
                false);
  // The first run defines both lambdas and empties the reader's cache; the
  // second reads its text again.
  CellsAdded("two", 12);
  CellsAdded("two", 12);
  const std::int64_t small = CellsAdded("two", 12);
  // two(12) makes 753 calls, two(18) 13,529: kept, each call would leave two definitions.
  EXPECT_EQ(CellsAdded("two", 18), small);
  EXPECT_EQ(TLvCell::AsInteger(result), 20292);  // 3 a call that maps
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

// What the forms around a loop took before it began, and what a pass hands
// to the next one through a variable, is still there when they use it.
using LoopValuesTest = LispTest;

TEST_F(LoopValuesTest, HeldAroundALoopOutliveItsPasses) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      // The old value of x, taken by list before the loop replaced it.
      {"(setq x (list 1 2)) (list x (repeat 3 (setq x (list 3 x))))", "((1 2) (3 (3 (3 (1 2)))))"},
      // Each pass's value kept through the variable y.
      {"(setq x (list 1)) (repeat 2 (repeat 2 (setq x (list x))) (setq y x)) (list x y)",
       "((((((1))))) (((((1))))))"},
      // The previous pass's list taken into the new one.
      {"(setq r nil) (repeat 3 (setq r (list r))) r", "(((nil)))"},
      // A function defined before the loop, running while it is defined anew.
      {"(defun g () 1) (defun g () (repeat 2 (defun g () 5)) 2) (list (g) (g))", "(2 5)"},
      // A function defined in one pass, called in the next.
      {"(defun g2 (a) a) (setq k 0) (while (< k 3) (setq k (1+ k)) (setq v (g2 k)) (defun g2 (a) (* a k))) v",
       "9"},
      // A lambda of the last pass, kept in a list.
      {"(repeat 3 (setq r (list (lambda (y) (list y y))))) (apply (car r) '(4))", "(4 4)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
}

// A collection in a loop's pass leaves the pass's temporaries to the pass's
// end: those a form of the pass took before the collection are still there
// after it, whichever loop runs the pass (the sanitizer build tells).
TEST_F(LoopValuesTest, TemporariesOfAPassOutliveACollectionInIt) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"(repeat 3 (setq r (list (list 1 2) (progn (gc) 3)))) r", "((1 2) 3)"},
      {"(setq l (list 1 2)) (foreach x l (setq r (list (list x x) (progn (gc) x)))) r", "((2 2) 2)"},
      {"(defun f (k) (repeat k (setq r (list (list k k) (progn (gc) k))))) (f 3) r", "((3 3) 3)"},
      // After an inner loop ended, the collection is in the outer loop's pass.
      {"(repeat 3 (setq r (list (list 1 2) (progn (repeat 2 (list 5)) (gc) 3)))) r", "((1 2) 3)"},
      {"(repeat 2 (setq r (list (list 1 2) (progn (foreach y (list 4 5) (gc)) 3)))) r", "((1 2) 3)"},
      // The walked list was made before the loop, in the outer loop's pass.
      {"(repeat 2 (setq r (list (list 1 2) (foreach x (list 6 7 8) (gc) (list x x))))) r", "((1 2) (8 8))"},
      {"(setq k 0) (while (progn (gc) (< k 3)) (setq r (list (list k k) (progn (gc) k)) k (1+ k))) r",
       "((2 2) 2)"},
      {"(defun g (x) (list x (progn (gc) x))) (repeat 3 (setq r (list (g (list 1 2)) (g 3)))) r",
       "(((1 2) (1 2)) (3 3))"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

// A loop that walks a list goes on walking it while its passes assign the
// list's variable to a part of it or to another list: the parts a dropped
// value took over from the walked list are still there for the next pass.
TEST_F(LoopValuesTest, AWalkedListOutlivesTheAssignmentsOfItsPasses) {
  const struct {
    const char* text;
    const char* printed;
  } cases[] = {
      {"(setq l (list \"a\" \"b\" \"c\")) (foreach x l (setq l (cdr l)) (princ x))", "abc"},
      {"(setq l (list 1 2 3 4)) (foreach x l (setq l (cdr l)) (princ x))", "1234"},
      {"(setq l (list 1 2 3 4)) (foreach x l (setq l (cdr (cdr l))) (princ x))", "1234"},
      {"(setq l (list 1 (list 2 3) 4)) (foreach x l (setq l (cdr l)) (setq m (car l)) (princ x))", "1(2 3)4"},
      {"(setq l (list 1 2 3)) (foreach x l (setq l (cdr l)) (gc) (princ x))", "123"},
      {"(setq l (list 1 2 3)) (foreach x l (setq l (list 9 (cdr l))) (princ x))", "123"},
      {"(setq l (list 1 2)) (foreach x l (setq m l) (foreach y l (setq l (cdr l)) (princ y)) (princ x))", "1212"},
      {"(defun w (/ l) (setq l (list 1 2 3 4)) (foreach x l (setq l (cdr l)) (princ x))) (w)", "1234"},
      {"(setq l (list 1 2 3 4)) (mapcar '(lambda (x) (repeat 2 (setq l (cdr l))) (princ x)) l)", "1234"},
      {"(setq l (list 1 2 3 4)) (mapcar '(lambda (x) (while l (setq l (cdr l))) (princ x)) l)", "1234"},
      {"(setq l (list 1 2 3 4)) (while l (princ (car l)) (setq l (cdr l)))", "1234"},
      {"(setq l (list 1 2 3 4)) (repeat 4 (princ (car l)) (setq l (cdr l)))", "1234"},
  };
  for (const auto& c : cases) {
    printed.clear();
    Eval(c.text);
    EXPECT_EQ(printed, c.printed) << c.text;
  }
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

// Two values let go of in one pass that reach one part, which the older one
// shared with the newer before it went: the part goes once, with the newer
// (the sanitizer build tells).
TEST_F(LoopValuesTest, APartTwoDroppedValuesReachGoesOnce) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"(setq l (list 1 2 3) m (list 4 5) k nil)"
       " (defun g () (setq k (cdr k)) (foreach x m (setq k (list \"a\" \"b\" \"c\"))))"
       " (foreach e l (foreach f l (g))) k",
       "(\"a\" \"b\" \"c\")"},
      {"(setq k (list 1 2 3)) (repeat 3 (setq k (cdr k)) (setq k (list 7 8 9))) k", "(7 8 9)"},
      {"(setq k (list 1 2 3 4)) (repeat 2 (setq k (cdr k)) (setq k (cdr k)) (setq k (list 5 6 7 8))) k", "(5 6 7 8)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

// One value let go of alone that reaches a part twice: a list that took
// over the old value of a variable and a copy of it, or a list consed onto
// itself, both holding one part, which a collection in the pass left as the
// only value dropped. The part goes once (the sanitizer build tells).
TEST_F(LoopValuesTest, APartOneDroppedValueReachesTwiceGoesOnce) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"(setq y (list \"a\") x 3)"
       " (repeat 3 (setq m (cons 2.5 x)) (setq x (list (cons m x))) (setq m -1) (gc) (setq x (cons 1 y)))",
       "(1 \"a\")"},
      {"(setq x (list 1 \"a\")) (repeat 2 (setq m (cons x x)) (setq x (list m x)) (setq m -1) (gc)"
       " (setq x (list 1 \"a\"))) x",
       "(1 \"a\")"},
      {"(setq x (list 1 \"a\")) (repeat 2 (setq m (cons 2.5 x)) (setq x (list (cons m x))) (setq m -1) (gc)"
       " (setq x (append x x)) (gc) (setq x (list 1 \"a\"))) x",
       "(1 \"a\")"},
      {"(setq y (list \"a\")) (repeat 3 (gc) (setq m (list (list 1 \"a\") nil)) (setq m (cons (cons m y) m)))",
       "((((1 \"a\") nil) \"a\") (1 \"a\") nil)"},
      {"(setq y (list \"a\")) (defun f (/ m) (repeat 3 (gc) (setq m (list (list 1 \"a\") nil))"
       " (setq m (cons (cons m y) m)))) (f)",
       "((((1 \"a\") nil) \"a\") (1 \"a\") nil)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

// A value that an outer loop's pass let go of still points at a part it
// shared with another list, which an inner loop then rewrote and let go of:
// the part is never written over while such a holder points at it, so the
// outer pass's walk never reads it after the inner loop destroyed it (the
// sanitizer build tells). Outer repeat, while or foreach, inner repeat or
// while, at the top level, in a function and with strings.
TEST_F(LoopValuesTest, APartSharedAcrossLoopLevelsOutlivesTheInnerLoop) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"(setq m nil y nil) (repeat 4 (foreach e m (setq y (list 1 2))) (repeat 2 (setq m (list 1 2 3)) (setq m nil))"
       " (setq m (cons 0 y)))",
       "(0 1 2)"},
      {"(setq m nil y nil k 0) (while (< k 4) (setq k (1+ k)) (foreach e m (setq y (list 1 2)))"
       " (repeat 2 (setq m (list 1 2 3)) (setq m nil)) (setq m (cons 0 y)))",
       "(0 1 2)"},
      {"(setq m nil y nil) (foreach o (list 1 2 3 4) (foreach e m (setq y (list 1 2)))"
       " (setq j 0) (while (< j 2) (setq j (1+ j)) (setq m (list 1 2 3)) (setq m nil)) (setq m (cons 0 y)))",
       "(0 1 2)"},
      {"(defun f (/ m y) (repeat 4 (foreach e m (setq y (list 1 2))) (repeat 2 (setq m (list 1 2 3)) (setq m nil))"
       " (setq m (cons 0 y)))) (f)",
       "(0 1 2)"},
      {"(setq m nil y nil) (repeat 4 (foreach e m (setq y (list \"a\" \"b\")))"
       " (repeat 2 (setq m (list \"a\" \"b\" \"c\")) (setq m nil)) (setq m (cons \"z\" y)))",
       "(\"z\" \"a\" \"b\")"},
      {"(defun down (k) (if (> k 0) (cons k (down (1- k))) nil)) (defun down (k) (if (> k 0) (cons k (down (1- k))) nil))"
       " (setq y nil z (list 7))"
       " (repeat 3 (repeat 3 (setq y (mapcar '(lambda (x) (+ x 2)) y)) (setq y (cons 5 z)) (setq z (down 2)))) (list y z)",
       "((5 2 1) (2 1))"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

// A collection forgets the values let go of before it: those let go of after
// it, by a call that began before it, still go with the call's level, and
// nothing reads them once they are gone (the sanitizer build tells).
TEST_F(LoopValuesTest, ValuesLetGoOfAfterACollectionGoWithTheirLevel) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"(setq m (list 4 5) x 1) (defun f (x) (gc) (setq x nil) x) (defun h () (setq x \"s\") (f m)) (h)", "nil"},
      {"(setq x 1) (defun f2 (p) (gc) (setq p 2.5) p) (defun h2 () (setq x \"s\") (list (f2 (list 1)) (f2 \"t\"))) (h2)",
       "(2.5 2.5)"},
      {"(setq x 1) (defun f3 (p) (gc) (setq p nil) p) (repeat 2 (setq x \"s\") (setq x 2) (f3 (list 1))) x", "2"},
      {"(setq x 1) (defun f4 (p / q) (setq q p) (gc) (setq q nil p nil) (list p q))"
       " (defun h4 () (setq x \"s\") (f4 (list 1 2))) (list (h4) (h4))",
       "((nil nil) (nil nil))"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

}  // namespace
}  // namespace zo::test
