// A collection looks only at the cells made or marked garbage since the one
// before, with a walk of every slot now and then: next to hundreds of
// globals or a few, what anything still holds stays through hundreds of
// collections of both kinds, and the garbage goes all the same.

#include "LispTestFixture.h"

#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvMemoryUsage.h"

#include <cstdint>
#include <span>
#include <string>

namespace zo::test {
namespace {

// Three hundred globals, each holding a list: a globals level of some
// thousand cells, which a collection does not walk at every call.
constexpr const char* kManyGlobals =
    "(setq i 0) (repeat 300 (set (read (strcat \"g\" (itoa i))) (list i (itoa i))) (setq i (1+ i)))";

// (cells) notes how many cells the core holds.
class CellCountingTest : public LispTest {
 protected:
  CellCountingTest() {
    core.RegisterFunction("CELLS", "", [this](TLvCell*) {
      TLvCellMemoryManager& cmm = core.CMM();
      cells.push_back(CountAllCells(cmm) + cmm.PendingReleaseCount());
      return TLvCell::SharedNil();
    });
  }

  // The cells each loop adds, with n set to 300, then 3000 passes, are the same.
  void ExpectFlat(std::span<const char* const> loops) {
    for (const char* loop : loops) {
      std::int64_t added[2] = {};
      int run = 0;
      for (const int passes : {300, 300, 3000}) {
        cells.clear();
        Eval("(setq n " + std::to_string(passes) + ") (cells) " + loop + " (cells)");
        ASSERT_EQ(cells.size(), 2u);
        if (run++ > 0) added[run - 2] = cells[1] - cells[0];
      }
      EXPECT_EQ(added[1], added[0]) << loop;
    }
  }

  std::vector<std::int64_t> cells;
};

class CollectionTest : public CellCountingTest {
 protected:
  CollectionTest() { Eval(kManyGlobals); }
};

// Levels of a few cells, the globals' among them, which a collection looks
// at where they changed as it does a large one, and walks now and then.
using FewCellsCollectionTest = CellCountingTest;

TEST_F(CollectionTest, WhatAnythingStillHoldsStaysThroughManyCollections) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      // A quoted list of a compiled function's body.
      {"(defun cq () (gc) '(7 8 9)) (repeat 400 (setq r (cq))) (list r (cq))", "((7 8 9) (7 8 9))"},
      // A list a recursion hands back, collected at its deepest call.
      {"(defun deep (n) n) (defun deep (n) (if (> n 0) (cons n (deep (1- n))) (progn (gc) nil)))"
       " (repeat 200 (setq r (deep 4)) (gc)) r",
       "(4 3 2 1)"},
      // The list a foreach walks, made for it alone.
      {"(setq k nil) (repeat 100 (setq k nil) (foreach x (list 1 (list 2 3) \"s\") (gc) (setq k (cons x k)))) k",
       "(\"s\" (2 3) 1)"},
      // A caller's local, while its callee collects.
      {"(defun inner () (repeat 400 (gc)) 1) (defun outer (/ a) (setq a (list 1 \"b\" 3)) (inner) a) (outer)",
       "(1 \"b\" 3)"},
      // A global replaced at each pass, next to globals made before and left alone.
      {"(repeat 400 (setq g5 (list 5 \"five\")) (gc)) (list g5 g4 g6 g0 g299)",
       "((5 \"five\") (4 \"4\") (6 \"6\") (0 \"0\") (299 \"299\"))"},
      // A value kept in a list, its variable assigned anew at each pass.
      {"(setq keep nil) (repeat 400 (setq v (list 1 2)) (gc) (setq keep (list v (car keep)))) (car keep)", "(1 2)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
  EXPECT_EQ(Eval("(list g0 g150 g299)"), "((0 \"0\") (150 \"150\") (299 \"299\"))");
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

// The cells a loop adds do not grow with its passes, whether it replaces a
// global made after the many or one made before them.
TEST_F(CollectionTest, GarbageNextToManyGlobalsGoesAtEveryCollection) {
  const char* loops[] = {
      "(repeat n (setq r (list 1 2)) (gc))",
      "(repeat n (setq g1 (list 1 (itoa n))) (gc))",
      "(repeat n (setq g1 (list 1 2) g298 (list 3 4)) (gc) (setq r (list g1)) (gc))",
  };
  ExpectFlat(loops);
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

TEST_F(FewCellsCollectionTest, WhatAnythingStillHoldsStaysThroughManyCollections) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"(setq a (list 1 \"a\")) (repeat 400 (setq b (list 2 \"b\")) (gc)) (list a b)", "((1 \"a\") (2 \"b\"))"},
      {"(setq l (list 1 2 3) s 0) (repeat 100 (foreach x l (setq m (list x \"m\")) (gc) (setq s (+ s (car m)))))"
       " (list l m s)",
       "((1 2 3) (3 \"m\") 600)"},
      {"(setq k nil) (repeat 100 (setq k nil) (foreach x (list 1 (list 2 3) \"s\") (gc) (setq k (cons x k)))) k",
       "(\"s\" (2 3) 1)"},
      {"(defun inner () (repeat 400 (gc)) 1) (defun outer (/ a) (setq a (list 1 \"b\" 3)) (inner) a) (outer)",
       "(1 \"b\" 3)"},
      {"(setq keep nil) (repeat 400 (setq v (list 1 2)) (gc) (setq keep (list v (car keep)))) (car keep)", "(1 2)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

TEST_F(FewCellsCollectionTest, GarbageGoesAtEveryCollection) {
  const char* loops[] = {
      "(repeat n (setq r (list 1 2)) (gc))",
      "(setq l (list 1 2 3)) (repeat n (foreach x l (setq m (list x 2 3)) (gc)))",
      "(repeat n (setq r (list 1 (itoa n))) (setq r (list (list n))) (gc))",
      "(defun lp (k) (repeat k (setq r (list 1 2)) (gc))) (lp n)",
  };
  ExpectFlat(loops);
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

}  // namespace
}  // namespace zo::test
