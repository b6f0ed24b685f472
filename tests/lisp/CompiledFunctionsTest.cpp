// Functions that compute with integers alone run compiled; each case here is
// also run through a twin whose first form, an assignment, keeps it with the
// interpreter, and both must answer alike.

#include "LispTestFixture.h"

#include <string>

namespace zo::test {
namespace {

using CompiledFunctionsTest = LispTest;

std::string Replaced(std::string text, const std::string& placeholder, const std::string& name) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
    text.replace(at, placeholder.size(), name);
  return text;
}

TEST_F(CompiledFunctionsTest, IntegerFunctionsAnswerAsTheInterpreter) {
  // SELF names the function; expected is worked out by hand ("" where the
  // interpreter's own answer is the reference).
  const struct {
    const char* parameters;
    const char* body;
    const char* arguments;
    const char* expected;
  } cases[] = {
      {"n", "(if (< n 2) n (+ (SELF (- n 1)) (SELF (- n 2))))", "20", "6765"},
      {"n", "(if (<= n 1) 1 (* n (SELF (1- n))))", "12", "479001600"},
      {"n", "(if (<= n 1) 1 (* n (SELF (1- n))))", "13", ""},  // beyond the integers
      {"n", "(if (= n 0) 0 (+ 1 (SELF (- n 1))))", "1000", "1000"},
      {"n", "(cond ((< n 0) -1) ((= n 0) 0) (t 1))", "-5", "-1"},
      {"n", "(cond ((< n 0) -1) ((= n 0) 0) (t 1))", "0", "0"},
      {"n", "(cond ((< n 0) -1) ((= n 0) 0) (t 1))", "7", "1"},
      {"n", "(cond ((= n 1)) (t 5))", "1", "nil"},
      {"n lo hi", "(and (>= n lo) (<= n hi))", "5 1 10", "T"},
      {"n lo hi", "(and (>= n lo) (<= n hi))", "11 1 10", "nil"},
      {"a b", "(or (not (= a 0)) (/= b 0) (> a b))", "0 0", "nil"},
      {"a b", "(or (not (= a 0)) (/= b 0) (> a b))", "0 3", "T"},
      {"n", "(if (> n 0) n)", "-1", "nil"},
      {"n", "(1+ n) (1- n)", "5", "4"},
      {"n", "(progn (+ n 1) (- n 1 1))", "5", "3"},
      // Constants whose values are dropped, a documentation string for one.
      {"n", "\"doc\" (if (< n 2) (progn \"leaf\" 2.5 n) (+ (SELF (- n 1)) (SELF (- n 2))))", "10", "55"},
      {"n", "(cond ((> n 0) \"positive\" 1) (t -1))", "3", "1"},
      {"n", "(progn 2.5)", "1", "2.5"},
      {"n", "(progn n \"last\")", "1", "\"last\""},
      {"n", "(progn)", "1", "nil"},
      {"n", "(- n)", "5", "5"},
      {"n", "(* n)", "-7", "-7"},
      {"n", "(* n 3 -2)", "7", "-42"},
      {"", "(and)", "", "T"},
      {"", "(or)", "", "nil"},
      {"", "(+ 2 3)", "", "5"},
      {"n", "(+ n 2147483647)", "1", ""},   // integer overflow
      {"n", "(- n 1)", "-2147483648", ""},  // integer overflow
      {"n", "(1+ n)", "2147483647", ""},    // integer overflow
      {"n", "(* n n)", "50000", ""},        // a product beyond the integers
      {"n", "(* n n n)", "2000000", ""},    // and far beyond
      {"n", "(+ n t)", "1", ""},            // t is not a number
      {"n", "(< n nil)", "1", ""},          // nil is not a number
      {"n", "(if (< n 2) n (+ (SELF (- n 1)) (SELF (- n 2))))", "2.5", ""},
      {"n", "(if (< n 2) n (+ (SELF (- n 1)) (SELF (- n 2))))", "\"x\"", ""},
      {"n", "(if (< n 2) n (+ (SELF (- n 1)) (SELF (- n 2))))", "nil", ""},
  };
  for (const auto& c : cases) {
    std::string answers[2];
    std::string warningsSeen[2];
    for (int twin = 0; twin < 2; ++twin) {
      const std::string name = twin == 0 ? "compiled" : "interpreted";
      const std::string first = twin == 0 ? "" : "(setq unused 0) ";
      const std::string definition =
          Replaced(std::string("(defun SELF (") + c.parameters + ") " + first + c.body + ")", "SELF", name);
      // Defined twice: a body finds its own function only once it exists.
      core.EvalText(definition, false);
      core.EvalText(definition, false);
      core.Warning("next run");  // a warning like the last one would not be written
      warnings.clear();
      answers[twin] = Eval("(" + name + " " + c.arguments + ")");
      warningsSeen[twin] = LastWarning();
    }
    const std::string call = std::string("(SELF ") + c.arguments + ") with " + c.body;
    EXPECT_EQ(answers[0], answers[1]) << call;
    EXPECT_EQ(warningsSeen[0], warningsSeen[1]) << call;
    if (*c.expected != '\0') {
      EXPECT_EQ(answers[0], c.expected) << call;
      EXPECT_TRUE(warningsSeen[0].empty()) << call;
    }
  }
}

TEST_F(CompiledFunctionsTest, ACalleeRedefinedIsCalledAsRedefined) {
  core.EvalText("(defun inner (n) (+ n 1))", false);
  core.EvalText("(defun outer (n) (* 2 (inner n)))", false);
  EXPECT_EQ(Eval("(outer 1)"), "4");
  core.EvalText("(defun inner (n) (+ n 10))", false);
  EXPECT_EQ(Eval("(outer 1)"), "22");
  core.EvalText("(defun inner (n) (princ \"inner \") n)", false);
  EXPECT_EQ(Eval("(outer 3)"), "6");
  EXPECT_EQ(printed, "inner ");
}

TEST_F(CompiledFunctionsTest, AFunctionReadingItsCallersVariablesStaysWithTheInterpreter) {
  core.EvalText("(defun caller-n () n)", false);
  core.EvalText("(defun with-n (n) (+ (caller-n) 1))", false);
  EXPECT_EQ(Eval("(with-n 5)"), "6");
  EXPECT_EQ(Eval("(setq n 40) (caller-n)"), "40");
}

TEST_F(CompiledFunctionsTest, MutualRecursionIsCompiledOnlyWhenEveryPartCanBe) {
  const char* definitions =
      "(defun is-even (n) (if (= n 0) t (is-odd (- n 1))))"
      "(defun is-odd (n) (setq steps (1+ steps)) (if (= n 0) nil (is-even (- n 1))))";
  core.EvalText(definitions, false);
  core.EvalText(definitions, false);
  EXPECT_EQ(Eval("(setq steps 0) (is-even 10)"), "T");
  EXPECT_EQ(Eval("steps"), "5") << "every step of is-odd ran";
  EXPECT_EQ(Eval("(is-odd 7) steps"), "9");

  core.EvalText("(defun is-odd (n) (if (= n 0) nil (is-even (- n 1))))", false);
  EXPECT_EQ(Eval("(setq steps 0) (list (is-even 10) (is-even 7) (is-odd 7) steps)"), "(T nil T 0)");
}

}  // namespace
}  // namespace zo::test
