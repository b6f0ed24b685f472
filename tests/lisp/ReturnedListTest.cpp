// A list that a call hands back, built on what its callees handed back:
// it costs cells in proportion to its length, and the values that variables
// hold beside it are never part of it.

#include "LispTestFixture.h"

#include "lisp/LvCellMemoryManager.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace zo::test {
namespace {

struct RecursionCase {
  const char* name;
  const char* definition;  // defines down, read after a first definition so that it may call itself
  const char* lengthForm;  // the length of (down depth)
};

void PrintTo(const RecursionCase& c, std::ostream* out) { *out << c.name; }

class ReturnedListCostTest : public LispTest, public ::testing::WithParamInterface<RecursionCase> {
 protected:
  // The cells made while the list of the given depth is built and measured.
  std::uint64_t CellsMade(int depth) {
    core.EvalText("(setq depth " + std::to_string(depth) + ")", false);
    const std::uint64_t before = TLvCellMemoryManager::NextSerial();
    EXPECT_EQ(Eval(GetParam().lengthForm), std::to_string(depth));
    return TLvCellMemoryManager::NextSerial() - before;
  }
};

// Copied at each level, the list of depth 3000 cost four times the cells of
// depth 1500.
TEST_P(ReturnedListCostTest, GrowsInProportionToTheDepth) {
  core.EvalText(std::string("(defun down (n) n) ") + GetParam().definition, false);
  CellsMade(10);
  const std::uint64_t shallow = CellsMade(1500);
  const std::uint64_t deep = CellsMade(3000);
  EXPECT_LT(deep, shallow * 5 / 2) << shallow << " cells at 1500, " << deep << " at 3000";
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

INSTANTIATE_TEST_SUITE_P(
    Recursions, ReturnedListCostTest,
    ::testing::Values(
        RecursionCase{"ConsCompiled", "(defun down (n) (if (> n 0) (cons n (down (1- n))) nil))", "(length (down depth))"},
        RecursionCase{"ConsInterpreted", "(defun down (n) (eval nil) (if (> n 0) (cons n (down (1- n))) nil))",
                      "(length (down depth))"},
        RecursionCase{"StringsConsed", "(defun down (n) (if (> n 0) (cons (itoa n) (down (1- n))) (list \"end\")))",
                      "(1- (length (down depth)))"},
        // Each level makes more garbage than it keeps: the list is copied
        // now and then, each time past as many cells as it holds.
        RecursionCase{"GarbageAtEachLevel",
                      "(defun down (n) (if (> n 0) (progn (list n n n n) (strcat \"a\" (itoa n))"
                      " (cons n (down (1- n)))) nil))",
                      "(length (down depth))"},
        RecursionCase{"NestedLists", "(defun down (n) (if (> n 0) (list n (down (1- n))) nil))",
                      "(progn (setq l (down depth) k 0) (while l (setq k (1+ k) l (cadr l))) k)"}),
    [](const ::testing::TestParamInfo<RecursionCase>& info) { return std::string(info.param.name); });

// The forms are evaluated one after the other in one core: lists kept in
// globals must stay as they were while later calls build theirs.
using ReturnedListValueTest = LispTest;

TEST_F(ReturnedListValueTest, SharesNothingThatAVariableHolds) {
  core.EvalText("(defun down (n) n) (defun nest (n) n) (defun pairs (n) n) (defun tail (n) n)"
                " (defun down (n) (if (> n 0) (cons n (down (1- n))) nil))"
                " (defun nest (n) (if (> n 0) (list n (nest (1- n))) nil))"
                " (defun pairs (n / loc) (setq loc (list n n)) (if (> n 0) (cons loc (pairs (1- n))) (list loc)))"
                " (setq fixed '(7 8))"
                " (defun tail (n) (if (> n 0) (cons n (tail (1- n))) fixed))"
                " (defun labels (n) n)"
                " (defun labels (n) (eval nil) (if (> n 0) (cons (strcat \"s\" (itoa n)) (labels (1- n))) nil))",
                false);
  const struct {
    const char* form;
    const char* printed;
  } cases[] = {
      {"(setq a (down 3))", "(3 2 1)"},
      {"(setq b (cons a (down 2)))", "((3 2 1) 2 1)"},
      {"(down 4)", "(4 3 2 1)"},
      {"a", "(3 2 1)"},
      {"b", "((3 2 1) 2 1)"},
      {"(setq c (nest 3))", "(3 (2 (1 nil)))"},
      {"(setq d (pairs 2))", "((2 2) (1 1) (0 0))"},
      {"(pairs 1)", "((1 1) (0 0))"},
      {"d", "((2 2) (1 1) (0 0))"},
      {"(tail 2)", "(2 1 7 8)"},
      {"fixed", "(7 8)"},
      {"(setq e (labels 3))", "(\"s3\" \"s2\" \"s1\")"},
      {"(labels 2)", "(\"s2\" \"s1\")"},
      {"(progn (gc) e)", "(\"s3\" \"s2\" \"s1\")"},
      {"(mapcar '(lambda (x) (down x)) '(1 2 3))", "((1) (2 1) (3 2 1))"},
      {"(progn (setq f nil) (foreach k (down 3) (setq f (cons (down k) f))) f)", "((1) (2 1) (3 2 1))"},
      {"(list a c)", "((3 2 1) (3 (2 (1 nil))))"},
  };
  for (const auto& each : cases) EXPECT_EQ(Eval(each.form), each.printed) << each.form;
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

}  // namespace
}  // namespace zo::test
