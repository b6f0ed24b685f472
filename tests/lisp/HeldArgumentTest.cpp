// An argument keeps the value it had when it was evaluated, whatever a
// later argument then does to its variable: assigns a number or a string of
// the same kind over it, a list over a number or a number over a list,
// through setq, set, a user function (interpreted or compiled), a loop's
// statement or a (gc) after. Each case runs with the variable a global at
// the top level and read in a function (compiled and kept with the
// interpreter), a function's parameter, and a foreach's variable.

#include "LispTestFixture.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvMemoryUsage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zo::test {
namespace {

struct THeldCase {
  const char* name;
  const char* initial;  // the variable X's value form
  const char* form;     // reads X, then assigns it in a later argument
  const char* expected;
};

// sx and sset assign X as the interpreter does, cx as a compiled function;
// two lists its two arguments.
constexpr const char* kHelpers =
    "(defun sx (v) (eval nil) (setq x v) v)"
    " (defun sset (v) (eval nil) (set 'x v) v)"
    " (defun cx (v) (setq x v) v)"
    " (defun two (a b) (list a b))";

class HeldArgumentTest : public LispTest, public ::testing::WithParamInterface<THeldCase> {
 protected:
  HeldArgumentTest() {
    // Read twice: a function calling another compiles once both exist.
    core.EvalText(kHelpers, false);
    core.EvalText(kHelpers, false);
  }

  // The form's answer with X bound by a text built around it.
  std::string AnswerOf(const std::string& definitions, const std::string& text) {
    core.EvalText(definitions, false);
    core.EvalText(definitions, false);
    return Eval(text);
  }
};

TEST_P(HeldArgumentTest, KeepsTheValueItHadWhenEvaluated) {
  const THeldCase& c = GetParam();
  const std::string initial = c.initial;
  const std::string form = c.form;
  const struct {
    const char* where;
    std::string definitions;
    std::string text;
  } modes[] = {
      {"at the top level", "", "(setq x " + initial + ") " + form},
      {"in a function", "(defun f () " + form + ")", "(setq x " + initial + ") (f)"},
      {"in a function kept interpreted", "(defun f () (eval nil) " + form + ")", "(setq x " + initial + ") (f)"},
      {"as a parameter", "(defun p (x) " + form + ")", "(p " + initial + ")"},
      {"as a parameter kept interpreted", "(defun p (x) (eval nil) " + form + ")", "(p " + initial + ")"},
      {"as a foreach variable", "", "(foreach x (list " + initial + ") " + form + ")"},
  };
  for (const auto& mode : modes) {
    EXPECT_EQ(AnswerOf(mode.definitions, mode.text), c.expected) << form << " " << mode.where;
    EXPECT_TRUE(warnings.empty()) << form << " " << mode.where << ": " << LastWarning();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HeldArgumentTest,
    ::testing::Values(
        // Comparisons: the first value read, then a number of the same kind assigned.
        THeldCase{"EqualThenSetq", "1", "(= x (setq x 5))", "nil"},
        THeldCase{"LessThenSet", "1", "(< x (sset 5))", "T"},
        THeldCase{"NotEqualThenFunction", "1", "(/= x (sx 5))", "T"},
        THeldCase{"EqualThenCompiledFunction", "1", "(= x (cx 5))", "nil"},
        THeldCase{"EqualThenLoopStatement", "1", "(= x (repeat 2 (setq x 5)))", "nil"},
        THeldCase{"EqualThenStatementsOfALoop", "1",
                  "(= x (repeat 3 (if t (setq x (1+ x))) (cond (t (progn (setq x (1+ x)))))))", "nil"},
        THeldCase{"EqualThenForeachStatement", "5", "(= x (foreach e (list 1 2) (setq x e)))", "nil"},
        THeldCase{"EqualThenCollection", "1", "(= x (progn (setq x 5) (gc) 5))", "nil"},
        THeldCase{"GreaterThanARealAssigned", "1.5", "(> x (setq x 0.5))", "T"},
        THeldCase{"EqualStringThenSetq", "\"a\"", "(= x (setq x \"b\"))", "nil"},
        THeldCase{"EqualStringThenItsGrowthInALoop", "\"a\"", "(= x (repeat 2 (setq x (strcat x \"b\"))))", "nil"},
        // Numbers read by other built-ins.
        THeldCase{"Power", "2", "(expt x (setq x 3))", "8"},
        THeldCase{"Shift", "2", "(lsh x (sx 3))", "16"},
        THeldCase{"NthIndex", "1", "(nth x (progn (setq x 0) (list 5 6)))", "6"},
        THeldCase{"SubstrStart", "5", "(substr \"abcdefg\" x (setq x 1))", "\"e\""},
        THeldCase{"SubstrText", "\"abc\"", "(substr x (progn (setq x \"z\") 1) 2)", "\"ab\""},
        // cons, eq and equal evaluate their second argument first.
        THeldCase{"ConsOfANumber", "1", "(cons (setq x 5) x)", "(5 . 1)"},
        THeldCase{"ConsOfAListOverWhichANumberGoes", "(list 1 2)", "(cons (cx 5) x)", "(5 1 2)"},
        THeldCase{"ConsOfANumberOverWhichAListGoes", "1", "(cons (setq x (list 5)) x)", "((5) . 1)"},
        THeldCase{"EqThenFunction", "1", "(eq (sx 5) x)", "nil"},
        THeldCase{"EqualOfLists", "(list 1 2)", "(equal (progn (setq x (list 9)) (gc) (list 1 2)) x)", "T"},
        // User functions take the values as they were read.
        THeldCase{"UserFunctionThenSetq", "1", "(two x (setq x 5))", "(1 5)"},
        THeldCase{"UserFunctionThenFunction", "1", "(two x (sx 7))", "(1 7)"},
        THeldCase{"UserFunctionThenCompiledFunction", "1", "(two x (cx 7))", "(1 7)"},
        THeldCase{"UserFunctionThenAList", "\"s\"", "(two x (progn (setq x (list 1)) (gc) 2))", "(\"s\" 2)"},
        THeldCase{"MappedListAssignedByTheLambda", "(list 1 2 3)", "(mapcar '(lambda (a) (setq x 0) a) x)",
                  "(1 2 3)"},
        // Tests and forms whose value is the variable's.
        THeldCase{"IfTest", "1", "(if (= x (setq x 2)) \"same\" \"differ\")", "\"differ\""},
        THeldCase{"CondTest", "1", "(cond ((= x (sx 2)) \"same\") (t x))", "2"},
        THeldCase{"AndTest", "1", "(and (= x (setq x 2)) \"same\")", "nil"},
        THeldCase{"ValueOfProgn", "1", "(= (progn x) (setq x 5))", "nil"},
        THeldCase{"ValueOfIf", "1", "(= (if t x) (sx 5))", "nil"},
        THeldCase{"ValueOfSetq", "1", "(= (setq y x) (setq x 5))", "nil"},
        // Held in a loop's pass while an inner loop's statement assigns.
        THeldCase{"HeldInAPassAroundAnInnerLoop", "1",
                  "(repeat 2 (setq x 1) (setq r (= x (repeat 2 (setq x (1+ x)))))) (list r x)", "(nil 3)"}),
    [](const ::testing::TestParamInfo<THeldCase>& info) { return std::string(info.param.name); });

// An assignment that cannot write in place lets the old cell go: a
// recursion that assigns a number or a string to a global at each call
// leaves none of them behind as its calls return.
class HeldValueCellsTest : public LispTest {
 protected:
  HeldValueCellsTest() {
    core.RegisterFunction("CELLS", "", [this](TLvCell*) {
      cells.push_back(CountAllCells(core.CMM()) + core.CMM().PendingReleaseCount());
      return TLvCell::SharedNil();
    });
  }

  // The cells (down depth) adds. The same text at every depth, so that the
  // reader's cells are the same.
  std::int64_t CellsAdded(int depth) {
    core.EvalText("(setq depth " + std::to_string(depth) + " g 0)", false);
    cells.clear();
    core.EvalText("(cells) (down depth) (cells)", false);
    return cells.size() == 2 ? cells[1] - cells[0] : -1;
  }

  std::vector<std::int64_t> cells;
};

TEST_F(HeldValueCellsTest, ARecursionAssigningAGlobalLeavesNoCellPerCall) {
  // Above the small integers, which are shared cells.
  for (const std::string assignment : {"(setq g (+ g 1000))", "(setq g (strcat \"v\" (itoa n)))"}) {
    const std::string definition =
        "(defun down (n) (eval nil) " + assignment + " (if (> n 0) (down (1- n)) g))";
    core.EvalText(definition, false);
    core.EvalText(definition, false);
    CellsAdded(20);
    const std::int64_t shallow = CellsAdded(20);
    EXPECT_EQ(CellsAdded(1500), shallow) << assignment;
  }
  // A value read before the call is not the call's to destroy.
  EXPECT_EQ(Eval("(setq g 5) (list (= g (progn (down 2) 5)) g)"), "(T \"v0\")");
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

// A form the host evaluates outside any evaluation: the list it hands over
// takes the hold, and the lists built-ins and user functions evaluate
// inside it need none of their own, nested however deep.
TEST_F(HeldArgumentTest, AFormTheHostEvaluatesKeepsItsArguments) {
  const struct {
    const char* form;
    const char* expected;
  } cases[] = {
      {"(= x (setq x 5))", "nil"},
      {"(if (= x (setq x 5)) 'same 'changed)", "CHANGED"},
      {"(two x (setq x 5))", "(1 5)"},
      {"(if t (two x (sset 5)))", "(1 5)"},
      {"(interpreted)", "(1 5)"},
      {"(compiled)", "(1 5)"},
  };
  const std::string definitions =
      "(defun interpreted () (eval nil) (two x (setq x 5))) (defun compiled () (two x (setq x 5)))";
  core.EvalText(definitions, false);
  core.EvalText(definitions, false);
  for (const auto& c : cases) {
    core.EvalText("(setq x 1)", false);
    TLvCell* form = core.EvalText(std::string("'") + c.form, false);
    ASSERT_FALSE(core.CMM().Held()) << c.form;
    EXPECT_EQ(TLvCell::PrintString(TLvCell::Eval(form)), c.expected) << c.form;
    EXPECT_TRUE(warnings.empty()) << c.form << ": " << LastWarning();
  }
}

}  // namespace
}  // namespace zo::test
