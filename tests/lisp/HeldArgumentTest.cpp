// An argument that reads a variable holds the variable's own value cell: a
// later argument that assigns a number or a string of the same kind writes
// that cell over, and the built-in that decides after evaluating both sees
// the new value; a list over a number or a number over a list binds a new
// cell and leaves the one read as it was. Assignments through setq, set, a
// user function (interpreted or compiled), a loop's statement, or with a
// (gc) after. Built-ins that copy a value as they read it (list, the
// arithmetic's first operand, strcat) keep what they read. The answers are
// worked out by hand from the evaluator's rules. Each case runs with the variable a global at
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

TEST_P(HeldArgumentTest, ReadsTheVariablesValueCell) {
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
        // Comparisons evaluate both operands, then decide: the first reads the
        // number or string the second wrote over its cell.
        THeldCase{"EqualThenSetq", "1", "(= x (setq x 5))", "T"},
        THeldCase{"LessThenSet", "1", "(< x (sset 5))", "nil"},
        THeldCase{"NotEqualThenFunction", "1", "(/= x (sx 5))", "nil"},
        THeldCase{"EqualThenCompiledFunction", "1", "(= x (cx 5))", "T"},
        THeldCase{"EqualThenLoopStatement", "1", "(= x (repeat 2 (setq x 5)))", "T"},
        THeldCase{"EqualThenStatementsOfALoop", "1",
                  "(= x (repeat 3 (if t (setq x (1+ x))) (cond (t (progn (setq x (1+ x)))))))", "T"},
        THeldCase{"EqualThenForeachStatement", "5", "(= x (foreach e (list 1 2) (setq x e)))", "T"},
        THeldCase{"EqualThenCollection", "1", "(= x (progn (setq x 5) (gc) 5))", "T"},
        THeldCase{"GreaterThanARealAssigned", "1.5", "(> x (setq x 0.5))", "nil"},
        THeldCase{"EqualStringThenSetq", "\"a\"", "(= x (setq x \"b\"))", "T"},
        THeldCase{"EqualStringThenItsGrowthInALoop", "\"a\"", "(= x (repeat 2 (setq x (strcat x \"b\"))))", "T"},
        THeldCase{"LessThenAListOverIt", "1", "(< x (progn (setq x (list 1)) 2))", "T"},
        // Built-ins that read their numbers and strings once all are evaluated.
        THeldCase{"Power", "2", "(expt x (setq x 3))", "27"},
        THeldCase{"Shift", "2", "(lsh x (sx 3))", "24"},
        THeldCase{"NthIndex", "1", "(nth x (progn (setq x 0) (list 5 6)))", "5"},
        THeldCase{"SubstrStart", "5", "(substr \"abcdefg\" x (setq x 1))", "\"a\""},
        THeldCase{"SubstrText", "\"abc\"", "(substr x (progn (setq x \"z\") 1) 2)", "\"z\""},
        THeldCase{"MemberOfAListOfTheNewText", "\"x\"", "(member x (list (setq x \"yy\")))", "(\"yy\")"},
        // Built-ins that copy what they read at once.
        THeldCase{"ListOfTheNumberThenSetq", "1", "(list x (setq x 5))", "(1 5)"},
        THeldCase{"SumOfTheNumberThenSetq", "1", "(+ x (setq x 5))", "6"},
        THeldCase{"StrcatOfTheTextThenSetq", "\"a\"", "(strcat x (setq x \"b\"))", "\"ab\""},
        // cons, eq and equal evaluate their second argument first.
        THeldCase{"ConsOfANumber", "1", "(cons (setq x 5) x)", "(5 . 5)"},
        THeldCase{"ConsOfAListOverWhichANumberGoes", "(list 1 2)", "(cons (cx 5) x)", "(5 1 2)"},
        THeldCase{"ConsOfANumberOverWhichAListGoes", "1", "(cons (setq x (list 5)) x)", "((5) . 1)"},
        THeldCase{"EqThenFunction", "1", "(eq (sx 5) x)", "T"},
        THeldCase{"EqualOfLists", "(list 1 2)", "(equal (progn (setq x (list 9)) (gc) (list 1 2)) x)", "T"},
        // A user function binds its parameters once every argument is evaluated.
        THeldCase{"UserFunctionThenSetq", "1", "(two x (setq x 5))", "(5 5)"},
        THeldCase{"UserFunctionThenFunction", "1", "(two x (sx 7))", "(7 7)"},
        THeldCase{"UserFunctionThenCompiledFunction", "1", "(two x (cx 7))", "(7 7)"},
        THeldCase{"UserFunctionThenAList", "\"s\"", "(two x (progn (setq x (list 1)) (gc) 2))", "(\"s\" 2)"},
        THeldCase{"MappedListAssignedByTheLambda", "(list 1 2 3)", "(mapcar '(lambda (a) (setq x 0) a) x)",
                  "(1 2 3)"},
        // Tests and forms whose value is the variable's value cell.
        THeldCase{"IfTest", "1", "(if (= x (setq x 2)) \"same\" \"differ\")", "\"same\""},
        THeldCase{"CondTest", "1", "(cond ((= x (sx 2)) \"same\") (t x))", "\"same\""},
        THeldCase{"AndTest", "1", "(and (= x (setq x 2)) \"same\")", "T"},
        THeldCase{"ValueOfProgn", "1", "(= (progn x) (setq x 5))", "T"},
        THeldCase{"ValueOfIf", "1", "(= (if t x) (sx 5))", "T"},
        THeldCase{"ValueOfSetq", "1", "(= (setq y x) (setq x 5))", "T"},
        // Held in a loop's pass while an inner loop's statement assigns.
        THeldCase{"HeldInAPassAroundAnInnerLoop", "1",
                  "(repeat 2 (setq x 1) (setq r (= x (repeat 2 (setq x (1+ x)))))) (list r x)", "(T 3)"}),
    [](const ::testing::TestParamInfo<THeldCase>& info) { return std::string(info.param.name); });

// Five reads of n and a in one list, each before a later argument assigns
// the variable: at the top level, compiled and interpreted alike.
TEST_F(HeldArgumentTest, ReadsBeforeAssignmentsInOneListAnswerAlikeEverywhere) {
  const std::string form =
      "(list (= n (setq n 2)) (progn (setq n 1) (< n (setq n 5))) (progn (setq n 1) (cons (setq n 2) n))"
      " (member a (list (setq a \"yy\"))) (progn (setq a \"x\") (substr a 1 (progn (setq a \"yy\") 9))))";
  const std::string expected = "(T nil (2 . 2) (\"yy\") \"yy\")";
  const std::string definitions = "(defun compiled () (setq n 1 a \"x\") " + form +
                                  ") (defun interpreted () (eval nil) (setq n 1 a \"x\") " + form + ")";
  core.EvalText(definitions, false);
  core.EvalText(definitions, false);
  EXPECT_EQ(Eval("(setq n 1 a \"x\") " + form), expected);
  EXPECT_EQ(Eval("(compiled)"), expected);
  EXPECT_EQ(Eval("(interpreted)"), expected);
  EXPECT_EQ(Eval("(defun p (n a) " + form + ") (defun p (n a) " + form + ") (p 1 \"x\")"), expected);
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

// (setq s (strcat s ...)) grows s's text in place whatever its pieces are;
// strcat takes s's text as it stood when read, so a piece that writes s over,
// binds it to a list or grows it itself changes nothing of the answer.
// Worked out by hand; at the top level and in a function kept interpreted.
TEST_F(HeldArgumentTest, StrcatOntoItselfTakesTheTextAsRead) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"(setq s (strcat s (progn (setq s \"z\") \"b\")))", "\"ab\""},
      {"(setq s (strcat s (progn (setq s (list 1)) \"b\"))) s", "\"ab\""},
      {"(list s (setq s (strcat s (progn (setq s \"z\") \"b\"))))", "(\"a\" \"ab\")"},
      {"(setq s (strcat s (itoa (strlen s)) (strcat \"x\" s))) s", "\"a1xa\""},
      {"(repeat 3 (setq s (strcat s (itoa (strlen s))))) s", "\"a123\""},
      {"(setq s (strcat s (progn (setq s (strcat s \"x\")) \"b\"))) s", "\"ab\""},
      {"(setq s (strcat s (progn (setq s 5) \"b\"))) s", "\"ab\""},
      {"(= s (setq s (strcat s \"b\")))", "T"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Eval(std::string("(setq s \"a\") ") + c.text), c.expected) << c.text;
    const std::string definition = std::string("(defun g () (eval nil) (setq s \"a\") ") + c.text + ")";
    EXPECT_EQ(Eval(definition + " (g)"), c.expected) << "in a function: " << c.text;
  }
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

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
TEST_F(HeldArgumentTest, AFormTheHostEvaluatesReadsValueCells) {
  const struct {
    const char* form;
    const char* expected;
  } cases[] = {
      {"(= x (setq x 5))", "T"},
      {"(if (= x (setq x 5)) 'same 'changed)", "SAME"},
      {"(two x (setq x 5))", "(5 5)"},
      {"(if t (two x (sset 5)))", "(5 5)"},
      {"(interpreted)", "(5 5)"},
      {"(compiled)", "(5 5)"},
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
