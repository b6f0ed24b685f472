// Functions that compute with numbers and strings, and with lists inside
// their expressions, run compiled; each case
// here is also run through a twin whose first form, an eval, keeps it with
// the interpreter, and both must answer alike, warn alike and leave the
// variables G, H, U and A alike.

#include "LispTestFixture.h"

#include "lisp/LvCellMemoryManager.h"

#include <array>
#include <functional>
#include <random>
#include <string>

namespace zo::test {
namespace {

std::string Replaced(std::string text, const std::string& placeholder, const std::string& name) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
    text.replace(at, placeholder.size(), name);
  return text;
}

class CompiledFunctionsTest : public LispTest {
 protected:
  struct TAnswer {
    std::string value;
    std::string warning;
    std::string variables;
    std::size_t warningCount = 0;
  };

  // Read twice: a recursive body finds its own function only once it exists.
  void DefineTwice(const std::string& definitions) {
    core.EvalText(definitions, false);
    core.EvalText(definitions, false);
  }

  // The answer of the function (SELF names it) compiled, then interpreted;
  // with a callee, SELF-IN (b) is defined alike beside it.
  std::array<TAnswer, 2> AnswersOfTwins(const std::string& parameters, const std::string& body,
                                        const std::string& arguments, const std::string& callee = "") {
    std::array<TAnswer, 2> answers;
    for (int twin = 0; twin < 2; ++twin) {
      const std::string name = twin == 0 ? "compiled" : "interpreted";
      const std::string first = twin == 0 ? "" : "(eval nil) ";
      const std::string calleeDefinition = callee.empty() ? "" : "(defun SELF-in (b) " + first + callee + ") ";
      const std::string definition =
          Replaced(calleeDefinition + "(defun SELF (" + parameters + ") " + first + body + ")", "SELF", name);
      DefineTwice(definition);
      core.Warning("next run");  // a warning like the last one would not be written
      warnings.clear();
      // A global A too, which only the callee of a caller without its own A sees.
      Eval("(setq g 1 h 2.5 u nil a 7)");
      answers[twin].value = Eval("(" + name + " " + arguments + ")");
      // A form in a message names the twin's functions.
      answers[twin].warning = Replaced(LastWarning(), twin == 0 ? "COMPILED" : "INTERPRETED", "SELF");
      answers[twin].warningCount = warnings.size();
      answers[twin].variables = Eval("(list g h u a)");
    }
    return answers;
  }

  static void ExpectAlike(const std::array<TAnswer, 2>& answers, const std::string& call) {
    EXPECT_EQ(answers[0].value, answers[1].value) << call;
    EXPECT_EQ(answers[0].warning, answers[1].warning) << call;
    EXPECT_EQ(answers[0].warningCount, answers[1].warningCount) << call;
    EXPECT_EQ(answers[0].variables, answers[1].variables) << call;
  }

  // SELF names the function; expected is worked out by hand ("" where the
  // interpreter's own answer is the reference).
  struct TCase {
    const char* parameters;
    const char* body;
    const char* arguments;
    const char* expected;
  };

  void ExpectTwinsAlike(const TCase& c, const std::string& callee = "") {
    const std::string call = std::string("(SELF ") + c.arguments + ") with " + c.body;
    const auto answers = AnswersOfTwins(c.parameters, c.body, c.arguments, callee);
    ExpectAlike(answers, call);
    if (*c.expected != '\0') {
      EXPECT_EQ(answers[0].value, c.expected) << call;
      EXPECT_TRUE(answers[0].warning.empty()) << call;
    }
  }
};

TEST_F(CompiledFunctionsTest, IntegerFunctionsAnswerAsTheInterpreter) {
  const TCase cases[] = {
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
      // nil as written is not the empty result of a comparison.
      {"p", "(= nil (= 1 2))", "7", "nil"},
      {"p", "(= nil (= 1 2))", "nil", "nil"},
      {"p", "(= p (= 1 2))", "nil", ""},
      {"n", "(if (< n 2) n (+ (SELF (- n 1)) (SELF (- n 2))))", "2.5", ""},
      {"n", "(if (< n 2) n (+ (SELF (- n 1)) (SELF (- n 2))))", "\"x\"", ""},
      {"n", "(if (< n 2) n (+ (SELF (- n 1)) (SELF (- n 2))))", "nil", ""},
      // Variables bound outside, read and assigned; a parameter assigned.
      {"n", "(setq g (1+ g)) (if (< n 2) n (+ (SELF (- n 1)) (SELF (- n 2))))", "10", "55"},
      {"n", "(setq h (+ h n) n (* n 2)) (+ n h)", "3", "11.5"},
      {"n", "(setq h (+ h 0.0000001)) h", "1", "2.5"},  // a real within 1e-6 stays
      {"n", "(setq g (1+ g)) (if (= n 0) (+ 2147483647 g) (SELF (1- n)))", "5", ""},  // handed back
      {"n", "(setq g (+ g 0.5))", "1", ""},  // an integer variable becomes a real
      {"n", "(setq u 1)", "1", ""},          // a variable made
      {"n", "(setq g (< n 0))", "1", ""},    // an integer variable becomes nil
      {"n", "(+ n u)", "1", ""},
      // Operands read before a later one assigns them see the assignment.
      {"n", "(< n (setq n 5))", "1", "nil"},
      {"n", "(< g (setq g 5))", "1", "nil"},
      {"a b", "(if (> b 5) (+ a b) (SELF a (setq a 10)))", "1 0", "20"},
      {"n", "(+ n (setq n 5))", "1", "6"},
      {"n", "(1+ (setq n (1+ n)))", "1", "4"},  // the argument evaluated twice
  };
  for (const TCase& c : cases) ExpectTwinsAlike(c);
}

// Random bodies over integers and reals, with results that turn integral,
// overflow the integers or leave the numbers now and then, reading and
// assigning their parameters and the variables G and H, and calling a
// random callee that sees the caller's parameter A where it binds it, answer
// alike compiled and interpreted.
TEST_F(CompiledFunctionsTest, RandomNumberFunctionsAnswerAsTheInterpreter) {
  std::mt19937 random(58);
  const auto pick = [&random](std::initializer_list<const char*> choices) {
    return std::string(choices.begin()[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)]);
  };
  std::function<std::string(int)> number;
  std::function<std::string(int)> truth;
  bool callsAllowed = false;
  const auto chosen = [&random](int weight) { return static_cast<int>(random() % 100) < weight; };
  number = [&](int depth) -> std::string {
    if (depth <= 0 || chosen(25)) {
      if (chosen(3)) return pick({"nil", "t"});
      return pick({"a", "b", "a", "b", "g", "h", "0", "2", "-3", "0.5", "2.5", "-1.25", "0.1", "3.0000000001"});
    }
    const std::string op = pick({"+", "-", "*", "+", "-", "1+", "1-", "if", "progn", "setq", "call"});
    if (op == "call") return callsAllowed ? "(SELF-in " + number(depth - 1) + ")" : number(depth - 1);
    if (op == "1+" || op == "1-") return "(" + op + " " + number(depth - 1) + ")";
    if (op == "setq") return "(setq " + pick({"a", "g", "h"}) + " " + number(depth - 1) + ")";
    if (op == "if") return "(if " + truth(depth - 1) + " " + number(depth - 1) + " " + number(depth - 1) + ")";
    std::string text = "(" + op;
    for (int operands = 1 + static_cast<int>(random() % 3); operands > 0; --operands) text += " " + number(depth - 1);
    return text + ")";
  };
  truth = [&](int depth) -> std::string {
    const std::string op = pick({"<", ">=", "=", "/=", "<=", "and", "not"});
    if (op == "not") return "(not " + truth(depth - 1) + ")";
    if (op == "and") return "(and " + truth(depth - 1) + " " + truth(depth - 1) + ")";
    return "(" + op + " " + number(depth - 1) + " " + number(depth - 1) + ")";
  };
  int numbers = 0;
  for (int i = 0; i < 400; ++i) {
    callsAllowed = false;
    const std::string callee = i % 2 == 0 ? "" : number(3);
    callsAllowed = !callee.empty();
    const std::string body = number(4);
    const std::string arguments = pick({"1", "-7", "0", "4", "2147483647"}) + " " +
                                  pick({"0.5", "3.0000000001", "-2.75", "1.5", "-0.125"});
    const auto answers = AnswersOfTwins("a b", body, arguments, callee);
    ExpectAlike(answers, body + " calling " + callee + " with " + arguments);
    if (answers[0].warning.empty() && answers[0].value.find('.') != std::string::npos) ++numbers;
  }
  EXPECT_GT(numbers, 100) << "most bodies give a real";
}

// Strings as parameters, constants and results, through built-ins applied
// to them and comparisons; an error in one is reported once, by the
// interpreter, as an interpreted call reports it.
TEST_F(CompiledFunctionsTest, StringFunctionsAnswerAsTheInterpreter) {
  const TCase cases[] = {
      {"n", "(if (< n 2) (+ n (strlen \"\")) (+ (SELF (- n 1)) (SELF (- n 2))))", "15", "610"},
      {"s", "(strlen s)", "\"hello\"", "5"},
      {"s", "(strlen s)", "\"perch\u00e8\"", "6"},  // UTF-16 units
      {"s", "(atoi (substr s (strlen s) 1))", "\"ZO7\"", "7"},
      {"s n", "(strcat s \"-\" (itoa n))", "\"a\" 12", "\"a-12\""},
      {"n", "(if (= n 0) \"\" (strcat (SELF (1- n)) \"x\"))", "5", "\"xxxxx\""},
      {"s", "(setq s (strcat s s)) (strlen s)", "\"ab\"", "4"},
      {"s", "(cond ((= s \"ZO35\") 50.0) ((= s \"ZO70\") 90.0) (t 70.0))", "\"ZO70\"", "90"},
      {"s", "(cond ((= s \"ZO35\") 50.0) ((= s \"ZO70\") 90.0) (t 70.0))", "\"ZO50\"", "70"},
      {"s", "(if (/= s \"\") (strcase s) s)", "\"ab\"", ""},
      {"s", "(and (< s \"b\") (> s \"A\"))", "\"a\"", ""},
      {"n", "(substr \"abcdef\" n 2)", "3", "\"cd\""},
      {"n", "(+ (rem n 4) (abs (- n)) (fix 2.75))", "10", "14"},
      {"n", "(max n (sqrt 16.0) (/ n 3))", "1", ""},
      {"n", "(+ n (atof \"2.5\") (ascii \"A\"))", "1", "68.5"},
      {"n", "(chr (+ 64 n))", "3", "\"C\""},
      {"n", "(strcat (itoa n) (SELF-in n))", "1", ""},  // a callee gives a string
      // Errors, reported by the interpreter alone.
      {"n", "(strlen n)", "5", ""},
      {"s", "(+ 1 s)", "\"x\"", ""},
      {"n", "(/ n 0)", "4", ""},
      {"s", "(substr s 0)", "\"abc\"", ""},
      {"s", "(< s 1)", "\"abc\"", ""},
      {"n", "(setq g (strlen (itoa n))) (strcat n)", "7", ""},  // the assignment is put back
      // An operand that assigns keeps the function with the interpreter.
      {"n", "(strlen (itoa (setq n (* n 10))))", "12", "3"},
  };
  for (const TCase& c : cases) ExpectTwinsAlike(c, "(itoa (* b 2))");
}

// strlen and substr of parameters and constants, and length of a list,
// are made without their handlers; every other operand, and every error,
// is the handlers'.
TEST_F(CompiledFunctionsTest, StrlenSubstrAndLengthOfValuesAnswerAsTheHandlers) {
  const TCase cases[] = {
      {"s i n", "(substr s i n)", "\"abcdef\" 2 3", "\"bcd\""},
      {"s i", "(substr s i)", "\"abcdef\" 4", "\"def\""},
      {"s i n", "(substr s i n)", "\"abc\" -2 2", "\"ab\""},
      {"s i n", "(substr s i n)", "\"abc\" 2 0", "\"\""},
      {"s i n", "(substr s i n)", "\"abc\" 2 -1", "\"\""},
      {"s i n", "(substr s i n)", "\"abc\" 3 9", "\"c\""},
      {"s i n", "(substr s i n)", "\"abc\" 7 1", "\"\""},
      {"s i", "(substr s i 1)", "\"a\xF0\x9F\x98\x80" "b\" 2", ""},
      {"s i", "(ascii (substr s i 1))", "\"a\xF0\x9F\x98\x80" "b\" 3", "56832"},
      {"s i", "(list (substr s i 2) (strlen s))", "\"\xC3\xA8xyz\" 1", "(\"\xC3\xA8x\" 4)"},
      {"s", "(if (substr s 1 1) (strlen \"\xC3\xA8\") 0)", "\"ab\"", "1"},
      {"s i", "(strcat (substr s i 1) (substr s 1 i))", "\"xyz\" 2", "\"yxy\""},
      // Errors, reported by the handlers alone.
      {"s i", "(substr s i)", "\"abc\" 0", ""},
      {"s i", "(substr s i 1)", "\"abc\" 1.0", ""},
      {"s i", "(substr s 1 i)", "\"abc\" 1.0", ""},
      {"s i", "(substr s i 1)", "12 1", ""},
      {"s", "(substr s)", "\"abc\"", ""},
      {"s", "(substr s 1 1 1)", "\"abc\"", ""},
      {"s", "(strlen s)", "nil", ""},
      {"s", "(strlen s \"abc\")", "\"ab\"", ""},
      {"s", "(strlen)", "\"ab\"", ""},
      // length of a list a parameter holds or a list built-in gives.
      {"l", "(length l)", "'(1 2 3)", "3"},
      {"l", "(length l)", "nil", ""},
      {"l", "(length l)", "\"abc\"", ""},
      {"l", "(length l)", "'(1 . 2)", ""},
      {"n", "(list (length (list n n)) (length (cons n nil)) (length (cons 1 n)))", "5", "(2 1 0)"},
      {"l", "(+ (length (member 3 l)) (length (member 9 l)) (length (reverse l)))", "'(1 2 3 4)", "6"},
      {"l", "(length (assoc 2 l))", "'((1 . 3) (2 . 4))", ""},
      {"l", "(length (append l (list 1)))", "'(7 8)", "3"},
      {"l", "(if (length (list)) 1 2)", "nil", "1"},
      {"l", "(length (append l 1))", "'(7 8)", ""},
      {"l", "(length (list l) l)", "'(7 8)", ""},
  };
  for (const TCase& c : cases) ExpectTwinsAlike(c);
}

// Random bodies over strings and numbers, through the applied built-ins,
// comparisons of strings, assignments of both and a callee that gives a
// string, with arguments that make some of them fail, answer alike compiled
// and interpreted, and each failure is reported as often.
TEST_F(CompiledFunctionsTest, RandomStringFunctionsAnswerAsTheInterpreter) {
  std::mt19937 random(1958);
  const auto pick = [&random](std::initializer_list<const char*> choices) {
    return std::string(choices.begin()[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)]);
  };
  std::function<std::string(int)> text;
  std::function<std::string(int)> number;
  std::function<std::string(int)> truth;
  text = [&](int depth) -> std::string {
    if (depth <= 0 || random() % 4 == 0) return pick({"s", "s", "\"ab\"", "\"\"", "\"ZO7\"", "\"\u00e8x\""});
    const std::string op = pick({"strcat", "substr", "itoa", "strcase", "if", "setq", "call", "rtos"});
    if (op == "strcat") return "(strcat " + text(depth - 1) + " " + text(depth - 1) + ")";
    if (op == "substr") return "(substr " + text(depth - 1) + " " + number(depth - 1) + ")";
    if (op == "itoa") return "(itoa " + number(depth - 1) + ")";
    if (op == "strcase") return "(strcase " + text(depth - 1) + ")";
    if (op == "rtos") return "(rtos " + number(depth - 1) + " 2 2)";
    if (op == "setq") return "(setq s " + text(depth - 1) + ")";
    if (op == "call") return "(SELF-in " + number(depth - 1) + ")";
    return "(if " + truth(depth - 1) + " " + text(depth - 1) + " " + text(depth - 1) + ")";
  };
  number = [&](int depth) -> std::string {
    if (depth <= 0 || random() % 4 == 0) return pick({"n", "n", "g", "1", "2", "0", "-3", "2.5"});
    const std::string op = pick({"strlen", "atoi", "ascii", "+", "1+", "rem", "max", "fix", "setq"});
    if (op == "+" || op == "rem" || op == "max")
      return "(" + op + " " + number(depth - 1) + " " + number(depth - 1) + ")";
    if (op == "1+" || op == "fix") return "(" + op + " " + number(depth - 1) + ")";
    if (op == "setq") return "(setq " + pick({"n", "g"}) + " " + number(depth - 1) + ")";
    return "(" + op + " " + text(depth - 1) + ")";
  };
  truth = [&](int depth) -> std::string {
    const std::string op = pick({"=", "<", "/=", ">=", "mixed", "not", "equal", "eq", "null", "zerop"});
    if (op == "not") return "(not " + truth(depth - 1) + ")";
    if (op == "null") return "(null " + text(depth - 1) + ")";
    if (op == "zerop") return "(zerop " + number(depth - 1) + ")";
    if (op == "eq") return "(eq " + number(depth - 1) + " " + number(depth - 1) + ")";
    if (op == "mixed") return "(= " + text(depth - 1) + " " + number(depth - 1) + ")";
    if (op == "/=" || op == ">=") return "(" + op + " " + number(depth - 1) + " " + number(depth - 1) + ")";
    return "(" + op + " " + text(depth - 1) + " " + text(depth - 1) + ")";
  };
  int strings = 0;
  for (int i = 0; i < 300; ++i) {
    const std::string body = i % 2 == 0 ? text(4) : number(4);
    const std::string arguments =
        pick({"\"ab\"", "\"ZO7\"", "\"\"", "\"12x\"", "3"}) + " " + pick({"1", "0", "-2", "5", "\"q\""});
    const auto answers = AnswersOfTwins("s n", body, arguments, "(itoa (* b 2))");
    ExpectAlike(answers, body + " with " + arguments);
    if (answers[0].warning.empty() && answers[0].value.starts_with('"')) ++strings;
  }
  EXPECT_GT(strings, 60) << "many bodies give a string";
}

// Lists inside a function's expressions: built by list, cons and append,
// taken apart by car, nth, assoc and member, measured, compared and tested
// for truth, quoted or read from a global; the function's value is a number
// or a string. A warning a list built-in writes and goes on from (list's
// for an element that failed) is written once, by the interpreter.
TEST_F(CompiledFunctionsTest, ListsInsideExpressionsAnswerAsTheInterpreter) {
  const TCase cases[] = {
      {"n", "(if (< n 2) (+ n (length (list n)) -1) (+ (SELF (- n 1)) (SELF (- n 2))))", "15", "610"},
      {"n", "(length (list n n (list n)))", "3", "3"},
      {"n", "(if (member n '(1 2 3)) \"yes\" \"no\")", "2", "\"yes\""},
      {"n", "(if (member n '(1 2 3)) \"yes\" \"no\")", "5", "\"no\""},
      {"s", "(cadr (assoc s '((\"A\" 1) (\"B\" 2))))", "\"B\"", "2"},
      {"s", "(cond ((assoc s '((\"A\" . 1))) \"found\") (t \"none\"))", "\"C\"", "\"none\""},
      {"n", "(nth n '(\"x\" \"y\" \"z\"))", "1", "\"y\""},
      {"n", "(car (reverse (list n (* n 2))))", "4", "8"},
      {"n", "(length (append (list n) '(1 2) nil))", "9", "3"},
      {"s", "(cadr (cons s (list \"b\")))", "\"a\"", "\"b\""},
      {"s n", "(last (list s n))", "\"a\" 6", "6"},
      {"n", "(if (atom (list n)) 1 0)", "1", "0"},
      {"s n", "(equal (list n s) (list n s))", "\"a\" 1", "T"},
      {"s", "(length (list (strcat s \"x\") (strlen s)))", "\"ab\"", "2"},
      {"s", "(and (not (member s '(\"a\" \"b\"))) (null (cdr (list s))))", "\"c\"", "T"},
      // As written: a global bound to a number and a parameter bound to a
      // string are lists of no element, while a string constant is an error.
      {"n", "(+ n (length a))", "1", "1"},
      {"s", "(length s)", "\"abc\"", "0"},
      {"n", "(length \"abc\")", "1", ""},
      {"n", "(if (list) 1 2)", "1", ""},
      // Errors, and warnings of a built-in that goes on.
      {"n", "(nth n '(\"x\" \"y\" \"z\"))", "7", ""},
      {"s", "(length (list (substr s 0) s))", "\"abc\"", ""},
      {"n", "(car (cons n 5))", "3", "3"},
      {"n", "(cdr (cons n 5))", "3", "5"},
      {"n", "(list n (1+ n))", "3", "(3 4)"},
      // A callee reading a global a inside a list sees the caller's parameter a.
      {"a", "(SELF-in 1)", "5", "5"},
  };
  for (const TCase& c : cases) ExpectTwinsAlike(c, "(nth 1 (list b a))");
}

// Built-ins nested in the arguments of built-ins that evaluate each argument
// once are applied while those arguments are built: each result must reach
// the outer built-in as the value its form gave, a symbol or a list taken
// from a list included, and a built-in that reads an argument as written
// still sees the form.
TEST_F(CompiledFunctionsTest, NestedBuiltinsAnswerAsTheInterpreter) {
  const TCase cases[] = {
      {"n", "(list n (strcat \"a\" (itoa n)))", "5", "(5 \"a5\")"},
      {"s", "(strcat (substr s 2) (chr (ascii s)) (itoa (strlen s)))", "\"abc\"", "\"bca3\""},
      {"s", "(substr (strcat s s) (strlen s) (atoi \"2\"))", "\"abc\"", "\"ca\""},
      {"n", "(strcat (rtos (atof (itoa n)) 2 (strlen \"ab\")) \"m\")", "5", "\"5.00m\""},
      {"n", "(itoa (length (list n n)))", "7", "\"2\""},
      {"n", "(strlen (strcat \"ab\" (itoa n)))", "12", "4"},
      {"n", "(list (strcat))", "1", "(\"\")"},
      // A symbol taken from a list is handed on, not evaluated: G is bound.
      {"n", "(list n (car '(g h)))", "1", "(1 G)"},
      // A list is handed on as a list, not applied: "a" names no function.
      {"s", "(list (list s) (reverse (list s 1)))", "\"a\"", "((\"a\") (1 \"a\"))"},
      {"n", "(list (cdr (list n)) (list n (list n)) (cons n 2))", "4", ""},
      // strcase reads its indicator as written: a form is true.
      {"s", "(strcase (strcat \"a\" s) (strlen \"\"))", "\"b\"", ""},
      // Errors and warnings of a nested built-in, reported by the interpreter.
      {"s", "(list s (strcat \"a\" (itoa s)))", "\"x\"", ""},
      {"n", "(list n (nth 3 (list n)))", "1", ""},
  };
  for (const TCase& c : cases) ExpectTwinsAlike(c);
}

// itoa, strcat and list make their results in the run for the usual
// operands and leave every other operand to their handlers: each kind of
// operand, on either side of that line, answers as interpreted, and the
// parts of a list made in the run are its own, not the caller's.
TEST_F(CompiledFunctionsTest, ItoaStrcatAndListAnswerAsTheInterpreterForEveryKindOfOperand) {
  const TCase cases[] = {
      {"n", "(itoa n)", "-2147483647", "\"-2147483647\""},
      {"n", "(itoa 7)", "1", "\"7\""},
      {"n", "(itoa (strlen \"abc\"))", "1", "\"3\""},
      {"n", "(itoa n)", "2.5", ""},
      {"n", "(itoa n)", "\"5\"", ""},
      {"n", "(itoa n)", "nil", ""},
      {"n", "(itoa n n)", "1", ""},
      {"n", "(itoa g)", "1", "\"1\""},
      {"s", "(strcat s \"-\" s)", "\"\u00e8\"", "\"\u00e8-\u00e8\""},
      {"s", "(strcat s)", "\"\"", "\"\""},
      // A string that begins with a quote is taken as printed.
      {"s", "(strcat s \"x\")", "\"\\\"q\"", ""},
      {"s", "(strcat \"\\\"q\" s)", "\"x\"", ""},
      {"s", "(strcat (strcase s) \"x\")", "\"ab\"", ""},
      {"s", "(strcat s (itoa 5))", "4", ""},
      // The digits of itoa among strcat's operands, whichever makes the result.
      {"n", "(strcat \"L\" (itoa n) \"-\" (itoa (- n 20)))", "12", "\"L12--8\""},
      {"n", "(strcat (itoa n) (= n 1))", "3", ""},
      {"n", "(strcat (itoa n) (itoa n))", "-2147483647", "\"-2147483647-2147483647\""},
      {"n", "(strcat \"a\" (itoa n))", "2.5", ""},
      {"n", "(strcat (itoa n) n)", "3", ""},
      {"n", "(strcat (itoa n) \"\\\"q\")", "3", ""},
      {"n", "(strcat (substr \"\xF0\x9F\x98\x80\" 1 1) (itoa n))", "3", ""},
      {"s", "(strcat s u)", "\"a\"", ""},
      {"s", "(strcat s (list s))", "\"a\"", ""},
      {"n", "(list n (* n 2.5) (itoa n) (= n 1) (/= n n))", "1", "(1 2.5 \"1\" T nil)"},
      {"s", "(list s)", "\"a\"", "(\"a\")"},
      {"n", "(list 1 \"a\" n)", "4", "(1 \"a\" 4)"},
      {"n", "(list n g h u 'g)", "4", "(4 1 2.5 nil G)"},
      {"n", "(list n (list n) (cdr (list n n)))", "4", "(4 (4) (4))"},
      {"n", "(list)", "1", ""},
      // A list taken apart after it was made is not the parameter it holds.
      {"n", "(setq g (list n n)) (setq n 9) (list g n)", "3", "((3 3) 9)"},
  };
  for (const TCase& c : cases) ExpectTwinsAlike(c);
}

// A string the caller passes is its variable's own value, which an
// assignment changes in place: the list made of it holds a copy.
TEST_F(CompiledFunctionsTest, AListMadeInTheRunHoldsACopyOfACallersString) {
  DefineTwice("(defun held (v) (list v))");
  EXPECT_EQ(Eval("(setq s \"old\") (list (held s) (setq s \"new\"))"), "((\"old\") \"new\")");
}

// Random bodies whose lists are built, taken apart, tested, walked and held
// across the passes of loops, with lists and strings as arguments and
// arguments that make some of them fail.
TEST_F(CompiledFunctionsTest, RandomListExpressionsAnswerAsTheInterpreter) {
  std::mt19937 random(1964);
  const auto pick = [&random](std::initializer_list<const char*> choices) {
    return std::string(choices.begin()[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)]);
  };
  std::function<std::string(int)> list;
  std::function<std::string(int)> element;
  list = [&](int depth) -> std::string {
    if (depth <= 0 || random() % 4 == 0)
      return pick({"'(1 \"a\" 2.5)", "'((1 . \"x\") (2 . \"y\"))", "nil", "'(n s)", "s", "x"});
    const std::string op = pick({"list", "cons", "append", "reverse", "cdr", "member", "assoc", "gather"});
    // Lists held by a local across the passes of a loop.
    if (op == "gather") return "(progn (setq x nil) (repeat 2 (setq x (cons " + element(depth - 1) + " x))) x)";
    if (op == "list") return "(list " + element(depth - 1) + " " + element(depth - 1) + ")";
    if (op == "cons") return "(cons " + element(depth - 1) + " " + list(depth - 1) + ")";
    if (op == "append") return "(append " + list(depth - 1) + " " + list(depth - 1) + ")";
    if (op == "member" || op == "assoc") return "(" + op + " " + element(depth - 1) + " " + list(depth - 1) + ")";
    return "(" + op + " " + list(depth - 1) + ")";
  };
  element = [&](int depth) -> std::string {
    if (depth <= 0 || random() % 3 == 0) return pick({"n", "s", "1", "\"a\"", "2.5", "g"});
    const std::string op = pick({"car", "cadr", "nth", "last", "length", "strcat", "+", "if", "equal", "atom", "walk"});
    if (op == "walk") return "(progn (setq y 0) (foreach e " + list(depth - 1) + " (setq y (+ y (length (list e))))) y)";
    if (op == "nth") return "(nth " + pick({"0", "1", "n"}) + " " + list(depth - 1) + ")";
    if (op == "strcat") return "(strcat s " + element(depth - 1) + ")";
    if (op == "+") return "(+ n " + element(depth - 1) + ")";
    if (op == "if") return "(if " + list(depth - 1) + " " + element(depth - 1) + " " + element(depth - 1) + ")";
    if (op == "equal") return "(equal " + list(depth - 1) + " " + list(depth - 1) + ")";
    return "(" + op + " " + list(depth - 1) + ")";
  };
  int answered = 0;
  for (int i = 0; i < 300; ++i) {
    const std::string body = element(4);
    const std::string arguments =
        pick({"\"a\"", "\"x\"", "\"\"", "'(1 \"a\")", "(list 2 (list 3))"}) + " " + pick({"0", "1", "2", "\"q\""});
    const auto answers = AnswersOfTwins("s n / x y", body, arguments);
    ExpectAlike(answers, body + " with " + arguments);
    if (answers[0].warning.empty()) ++answered;
  }
  EXPECT_GT(answered, 100) << "many bodies end without an error";
}

// Every built-in the compiler takes on, applied to operands of every kind
// (nil as written and as a result, T, numbers, strings, lists, symbols) and
// to their results in turn, answers alike compiled and interpreted.
TEST_F(CompiledFunctionsTest, RandomMixedKindsAnswerAsTheInterpreter) {
  std::mt19937 random(2026);
  const auto pick = [&random](std::initializer_list<const char*> choices) {
    return std::string(choices.begin()[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)]);
  };
  // Each built-in with the operand counts drawn for it.
  const struct {
    const char* name;
    int fewest;
    int most;
  } builtins[] = {
      {"if", 2, 3},      {"cond", 0, 3},    {"and", 0, 3},     {"or", 0, 3},      {"not", 1, 1},
      {"progn", 0, 3},   {"+", 1, 3},       {"-", 1, 3},       {"*", 1, 3},       {"1+", 1, 1},
      {"1-", 1, 1},      {"<", 2, 2},       {">", 2, 2},       {"<=", 2, 2},      {">=", 2, 2},
      {"=", 2, 2},       {"/=", 2, 2},      {"strlen", 1, 2},  {"substr", 2, 3},  {"strcat", 0, 3},
      {"strcase", 1, 2}, {"itoa", 1, 1},    {"rtos", 1, 3},    {"atoi", 1, 1},    {"atof", 1, 1},
      {"ascii", 1, 1},   {"chr", 1, 1},     {"abs", 1, 1},     {"fix", 1, 1},     {"float", 1, 1},
      {"sqrt", 1, 1},    {"max", 1, 3},     {"min", 1, 3},     {"rem", 1, 3},     {"/", 1, 3},
      {"eq", 2, 2},      {"equal", 2, 3},   {"null", 1, 1},    {"numberp", 1, 1}, {"zerop", 1, 1},
      {"minusp", 1, 1},  {"atom", 1, 1},    {"length", 1, 1},  {"list", 0, 3},    {"cons", 2, 2},
      {"append", 0, 3},  {"reverse", 1, 1}, {"member", 2, 2},  {"assoc", 2, 2},   {"car", 1, 1},
      {"cdr", 1, 1},     {"cadr", 1, 1},    {"cddr", 1, 1},    {"caddr", 1, 1},   {"caar", 1, 1},
      {"cdar", 1, 1},    {"last", 1, 1},    {"nth", 2, 2},     {"setq", 2, 2},    {"while", 2, 2},
      {"repeat", 2, 2},  {"foreach", 3, 3},
  };
  std::function<std::string(int)> operand = [&](int depth) -> std::string {
    if (depth <= 0 || random() % 3 == 0)
      return pick({"nil", "t", "a", "b", "x", "0", "2", "-3", "2.5", "\"ab\"", "\"\"", "\"7\"", "'(1 \"a\")",
                   "'((1 . 2))", "'()", "'x", "(list)", "u"});
    const auto& builtin = builtins[random() % std::size(builtins)];
    const std::string name = builtin.name;
    if (name == "setq") return "(setq " + pick({"a", "x"}) + " " + operand(depth - 1) + ")";
    if (name == "foreach") return "(foreach e " + operand(depth - 1) + " " + operand(depth - 1) + ")";
    if (name == "while") return "(while (setq x " + operand(depth - 1) + ") (setq x nil))";
    if (name == "repeat") return "(repeat " + pick({"0", "1", "2", "a"}) + " " + operand(depth - 1) + ")";
    std::string text = "(" + name;
    const int count = builtin.fewest + static_cast<int>(random() % (builtin.most - builtin.fewest + 1));
    for (int i = 0; i < count; ++i)
      text += " " + (name == "cond" ? "(" + operand(depth - 1) + " " + operand(depth - 1) + ")" : operand(depth - 1));
    return text + ")";
  };
  int answered = 0;
  for (int i = 0; i < 1500; ++i) {
    const std::string body = operand(3);
    // A call with nil, t or a symbol for an argument is the interpreter's alone.
    const std::string arguments = pick({"1", "2.5", "\"ab\"", "'(1 2)", "\"7\"", "-1", "'x"}) + " " +
                                  pick({"0", "-1", "\"\"", "'(\"a\")", "(list nil)", "'(2 . 3)", "nil"});
    const auto answers = AnswersOfTwins("a b / x", body, arguments);
    ExpectAlike(answers, body + " with " + arguments);
    if (answers[0].warning.empty()) ++answered;
  }
  EXPECT_GT(answered, 300) << "many bodies end without an error";
}

// The comparisons and equality tests, applied to every pairing of operands
// of each kind: nil as written, as a variable's value and as the result of a
// built-in, T, numbers, strings and lists.
TEST_F(CompiledFunctionsTest, ComparisonsOfEveryPairingAnswerAsTheInterpreter) {
  const char* const operands[] = {"nil",   "t",        "(= 1 2)", "(not t)", "(= 1 1)",  "x",
                                  "(setq x nil)", "(if nil 1)", "(and)", "(car (list nil))", "(cdr '(1))",
                                  "1",     "2.5",      "a",       "\"a\"",   "\"\"",     "'(1)",   "(list a)",
                                  "(SELF-in 0)", "(SELF-in -1)"};
  for (const char* comparison : {"=", "/=", "<", ">=", "eq", "equal"})
    for (const char* first : operands)
      for (const char* second : operands) {
        const std::string body = std::string("(") + comparison + " " + first + " " + second + ")";
        ExpectAlike(AnswersOfTwins("a / x", body, "1", "(if (> b 0) b (if (< b 0) (not t)))"), body);
      }
}

// Local variables, nil until assigned, and while, repeat and foreach loops,
// whose passes keep the strings the variables hold; a while of too many
// passes is a runaway the interpreter reports.
TEST_F(CompiledFunctionsTest, LocalsAndLoopsAnswerAsTheInterpreter) {
  const TCase cases[] = {
      {"l / s", "(setq s (itoa (fix (+ l 0.5)))) (while (< (strlen s) 4) (setq s (strcat \"0\" s))) s", "42.6",
       "\"0043\""},
      {"n / m", "(if m 1 n)", "5", "5"},
      {"n / i total", "(setq i 0 total 0) (repeat n (setq i (1+ i) total (+ total i))) total", "10", "55"},
      {"n / k", "(setq k 0) (while (< k n) (setq k (1+ k)))", "7", "7"},
      {"n", "(while (> n 10) (setq n 1))", "3", "nil"},
      {"n", "(repeat n 1)", "-2", "nil"},
      {"n / s", "(setq s \"\") (repeat n (setq s (strcat s (itoa n)))) s", "3", "\"333\""},
      {"n / s i", "(setq s \"\" i 0) (while (< i n) (setq i (1+ i)) (repeat i (setq s (strcat s \"x\")))) (strlen s)",
       "4", "10"},
      {"n / s", "(setq s \"a\") (repeat n (setq s (strcat s s))) (strlen s)", "12", "4096"},
      // A callee reading a global a sees the caller's local a.
      {"n / a", "(setq a 100) (SELF-in n)", "5", "105"},
      // foreach over a list made, quoted or held by a global, with a
      // variable of its own that a callee sees and the function's does not.
      {"n / s", "(setq s 0) (foreach e (list n (* n 2) 3) (setq s (+ s e))) s", "4", "15"},
      {"s / r", "(setq r \"\") (foreach e '(\"a\" \"b\") (setq r (strcat r e s))) r", "\"-\"", "\"a-b-\""},
      {"n", "(foreach e (list n 5) (* e 2))", "3", "10"},
      {"n", "(foreach e (cdr (list n)) (1+ n))", "3", "nil"},
      {"e", "(foreach e (list 1 2) (setq e (* e 10))) e", "7", "7"},
      {"n / s", "(setq s 0) (foreach e u (setq s (1+ s))) s", "1", "0"},
      {"n / s", "(setq s 0) (foreach a (list 1 2) (setq s (+ s (SELF-in n)))) s", "10", "23"},
      {"n / s", "(setq s \"\") (foreach x (list \"a\" \"b\") (foreach y '(\"1\" \"2\") (setq s (strcat s x y)))) s", "0",
       "\"a1a2b1b2\""},
      {"n", "(foreach e '(p q) (setq n e))", "1", ""},
      {"n", "(foreach e (list n) n)", "1", ""},
      // Errors and counts the interpreter converts.
      {"n", "(while t (setq n (1+ n)))", "0", ""},
      {"n", "(while 1 (setq n 2))", "0", ""},
      {"x", "(repeat x (setq x 1))", "2.5", ""},
      {"n / n", "n", "4", ""},
  };
  for (const TCase& c : cases) ExpectTwinsAlike(c, "(+ b a)");
}

// A string the loop's passes did not make stays as it is from pass to pass:
// the parameter's, a local's made before the loop, a global's the loop
// assigns anew, across a collection.
TEST_F(CompiledFunctionsTest, StringsHeldAcrossPassesAnswerAsTheInterpreter) {
  const TCase cases[] = {
      {"p / r i", "(setq i 0 r \"\") (repeat (strlen p) (setq i (1+ i) r (strcat (substr p i 1) r))) r", "\"abc\"",
       "\"cba\""},
      {"p / s r i", "(setq s (strcat p \"!\") i 0 r \"\") (repeat 4 (setq i (1+ i) r (strcat r (substr s i 1)))) r",
       "\"xyz\"", "\"xyz!\""},
      {"p / r i", "(setq i 0 r \"\") (repeat 3 (setq i (1+ i) r (strcat r (substr p i 1))) (setq p \"zzz\")) r",
       "(strcat \"ab\" \"c\")", "\"azz\""},
      {"p / r i", "(setq i 0 r \"\") (repeat 3 (setq i (1+ i) r (strcat r (substr p i 1))) (gc)) r",
       "(strcat \"ab\" \"c\")", "\"abc\""},
      {"p / r i",
       "(setq i 0 r \"\") (repeat 3 (setq i (1+ i) r (strcat r (substr p i 1)) g (strcat \"q\" (itoa i)))) (list r g)",
       "g", ""},
      {"p / r", "(setq r \"\") (foreach e (list 1 2) (setq r (strcat r p (itoa e)))) r", "\"-\"", "\"-1-2\""},
  };
  for (const TCase& c : cases) ExpectTwinsAlike(c);
  // A global handed over as an argument, assigned anew by the loop.
  core.EvalText("(setq w \"abc\") (defun scan (p / r i) (setq i 0 r \"\")"
                " (repeat 3 (setq i (1+ i) r (strcat r (substr p i 1)) w \"xyz\")) r)",
                false);
  EXPECT_EQ(Eval("(list (scan w) w)"), "(\"abc\" \"xyz\")");
}

// (setq s (strcat s ...)) grows the string of s in place once s alone
// holds it: whatever took the value before (another variable, a list, a
// callee, an enclosing setq or loop) keeps the text it took.
TEST_F(CompiledFunctionsTest, AStringGrownInPlaceLeavesWhatTookItBefore) {
  const TCase cases[] = {
      {"/ s v", "(setq s \"\") (repeat 2 (setq s (strcat s \"x\"))) (setq v s) (repeat 2 (setq s (strcat s \"y\")))"
       " (list s v)", "", "(\"xxyy\" \"xx\")"},
      {"/ s l", "(setq s \"\") (repeat 2 (setq s (strcat s \"x\"))) (setq l (list s)) (setq s (strcat s \"y\"))"
       " (list s l)", "", "(\"xxy\" (\"xx\"))"},
      {"/ s v", "(setq s \"a\") (setq v (setq s (strcat s \"b\"))) (setq s (strcat s \"c\")) (list s v)", "",
       "(\"abc\" \"ab\")"},
      {"/ s v", "(setq s \"\") (setq v (repeat 3 (setq s (strcat s \"x\")))) (setq s (strcat s \"y\")) (list s v)", "",
       "(\"xxxy\" \"xxx\")"},
      {"/ s v", "(setq s \"a\") (setq v (if 1 (setq s (strcat s \"b\")))) (setq s (strcat s \"c\")) (list s v)", "",
       "(\"abc\" \"ab\")"},
      // The value of a while, a foreach or a cond clause whose one form grows the string.
      {"/ s v", "(setq s \"\") (setq v (while (< (strlen s) 2) (setq s (strcat s \"w\")))) (setq s (strcat s \"q\"))"
       " (list s v)", "", "(\"wwq\" \"ww\")"},
      {"/ s v", "(setq s \"\") (setq v (foreach e (list 1 2) (setq s (strcat s (itoa e))))) (setq s (strcat s \"z\"))"
       " (list s v)", "", "(\"12z\" \"12\")"},
      {"/ s v", "(setq s \"a\") (setq v (cond (s (setq s (strcat s \"b\"))))) (setq s (strcat s \"c\")) (list s v)", "",
       "(\"abc\" \"ab\")"},
      {"/ s v", "(setq s \"a\") (setq s (strcat s \"b\")) (setq v (strcat \"<\" s)) (setq s (strcat s \"c\"))"
       " (list s v)", "", "(\"abc\" \"<ab\")"},
      {"/ s", "(setq s \"ab\") (repeat 2 (setq s (strcat s s))) s", "", "\"abababab\""},
      {"/ s", "(setq s \"ab\") (repeat 2 (setq s (strcat s (substr s 1 1) \"-\"))) s", "", "\"aba-a-\""},
      {"/ s", "(setq s \"a\") (repeat 2 (setq s (strcat s (strlen s)))) s", "", "\"a12\""},
      {"l / r", "(foreach e l (setq e (strcat e \"!\")) (setq e (strcat e \"?\")) (setq r (cons e r))) (list r l)",
       "'(\"a\" \"b\")", "((\"b!?\" \"a!?\") (\"a\" \"b\"))"},
      {"p", "(repeat 2 (setq p (strcat p \"x\"))) p", "\"q\"", "\"qxx\""},
      // Two halves of a character meeting where the string grows are joined.
      {"/ s", "(setq s \"a\") (setq s (strcat s (substr \"\xF0\x9F\x98\x80\" 1 1)))"
       " (setq s (strcat s (substr \"\xF0\x9F\x98\x80\" 2 1))) (= s \"a\xF0\x9F\x98\x80\")", "", "T"},
      // Not a string: strcat's own rules.
      {"/ s", "(setq s 5) (setq s (strcat s \"x\")) s", "", ""},
      {"/ s", "(setq s (strcat s \"x\")) s", "", ""},
      {"/ s", "(setq s 5) (if (setq s (strcat s \"x\")) s)", "", "\"5x\""},
      {"/ s", "(setq s 5) (cond ((not (setq s (strcat s \"x\"))) 0) ((and (setq s (strcat s 1))) s))", "",
       "\"5x1\""},
      {"/ s", "(setq s \"\\\"q\") (repeat 2 (setq s (strcat s \"x\"))) s", "", ""},
      {"/ s", "(setq s \"\") (repeat 3 (setq s (strcat s \"\\\"x\"))) s", "", ""},
  };
  for (const TCase& c : cases) ExpectTwinsAlike(c, "(list b)");
  const TCase handedOn = {"/ s l", "(setq s \"a\") (setq s (strcat s \"b\")) (setq l (SELF-in s))"
                          " (setq s (strcat s \"c\")) (list s l)", "", "(\"abc\" (\"ab\"))"};
  ExpectTwinsAlike(handedOn, "(list b)");
  // A callee answering the string it grew: two variables assigned its answer.
  const TCase handedBack = {"/ v w", "(setq w (setq v (SELF-in \"a\"))) (setq v (strcat v \"y\")) (list v w)", "",
                            "(\"axy\" \"ax\")"};
  ExpectTwinsAlike(handedBack, "(setq b (strcat b \"x\")) b");
  core.EvalText("(setq w \"abc\") (defun grow (p) (repeat 3 (setq p (strcat p \"x\"))) p)", false);
  EXPECT_EQ(Eval("(list (grow w) (grow w) w)"), "(\"abcxxx\" \"abcxxx\" \"abc\")");
}

// setq of an empty result (an association not found, the car of nothing)
// binds a cell of nil, which assoc, member and = tell from no value at all.
TEST_F(CompiledFunctionsTest, AnEmptyResultAssignedIsACellOfNil) {
  const TCase cases[] = {
      {"l / a", "(setq a (assoc 1 l)) (assoc 1 a)", "'((2 . 3))", ""},
      {"l / a", "(setq a (car a)) (member 1 a)", "1", ""},
      {"l / a", "(repeat 2 (setq a (car (assoc 1 a)))) a", "1", ""},
      {"l / a", "(= (setq a (assoc 1 l)) (assoc 1 l))", "'((2 . 3))", ""},
      {"l / a", "(setq l (assoc 1 l)) (= l a)", "'((2 . 3))", ""},
      {"l", "(setq u (assoc 1 l)) (assoc 1 u)", "'((2 . 3))", ""},
  };
  for (const TCase& c : cases) ExpectTwinsAlike(c);
}

// Lists as values: parameters, locals, globals, quoted lists and results,
// walked by recursion, foreach and while, and kept across passes and calls
// while the temporaries around them go.
TEST_F(CompiledFunctionsTest, ListValuesAnswerAsTheInterpreter) {
  const TCase cases[] = {
      {"l", "(if l (+ (car l) (SELF (cdr l))) 0)", "(list 1 2 3 4)", "10"},
      {"l / x", "(setq x 0) (foreach e l (setq x (+ x e))) x", "'(560 840 1120)", "2520"},
      {"l k / x i", "(setq x 0.0 i 1) (while (< i k) (setq x (+ x (nth (1- i) l)) i (1+ i))) x", "'(560 840 1120) 3",
       "1400"},
      {"v l / i found", "(setq i 1 found 0) (foreach e l (if (= e v) (setq found i)) (setq i (1+ i))) found",
       "\"b\" '(\"a\" \"b\" \"c\")", "2"},
      {"n / l", "(setq l nil) (repeat n (setq l (cons n l) n (1- n))) l", "4", "(1 2 3 4)"},
      // A list consed onto a local never assigned before, grown long.
      {"n / r", "(repeat n (setq r (cons n r))) (length r)", "3000", "3000"},
      {"n / l", "(setq l (list \"0\")) (repeat n (setq l (append l (list (itoa n))) n (1- n))) l", "3",
       "(\"0\" \"3\" \"2\" \"1\")"},
      {"n", "(if (= n 0) nil (cons n (SELF (1- n))))", "3", "(3 2 1)"},
      {"l", "(if (cdr l) (SELF (cdr l)) (car l))", "'(\"a\" \"b\" \"z\")", "\"z\""},
      {"n", "(reverse (list n (SELF-in n) '(x)))", "2", "((X) (2 4) 2)"},
      {"l", "(equal l (list 1 2))", "'(1 2)", "T"},
      {"l", "(= l '(1 2))", "'(1 2)", ""},
      {"l", "(cons \"head\" l)", "'(1 2)", "(\"head\" 1 2)"},
      {"l", "(if l \"some\" \"none\")", "nil", "\"none\""},
      {"n", "'(a (b \"c\") 1.5)", "1", "(A (B \"c\") 1.5)"},
      {"n", "(list 'a n)", "1", "(A 1)"},
      // A callee gives a list, and a global list is read, walked and returned.
      {"n / l", "(setq l (SELF-in n)) (length l)", "5", "2"},
      {"n", "(car u)", "1", "nil"},
      // Errors inside, reported once by the interpreter.
      {"l", "(+ 1 (car l))", "'(\"x\")", ""},
      {"l", "(nth 5 l)", "'(1 2)", ""},
      {"l / x", "(foreach e l (setq x (+ x e)))", "'(1 2)", ""},
  };
  for (const TCase& c : cases) ExpectTwinsAlike(c, "(list b (* b 2))");
}

// Strings and lists that a loop's slots keep across many passes, while the
// passes make garbage beside them: a loop drops the temporaries of its
// passes only from time to time, and then copies what the slots hold. Each
// case ends by making lists again, which would take the cells of a value
// dropped too early.
TEST_F(CompiledFunctionsTest, ValuesKeptAcrossManyPassesAnswerAsTheInterpreter) {
  const std::string after = " (setq w (list (list 5 6) (strcat \"z\" (itoa 7)) (list (list 8))))";
  const TCase cases[] = {
      {"n / r", "(repeat n (setq r (cons n r) n (1- n))) (list (length r) (car r) (nth 999 r))", "1000",
       "(1000 1 1000)"},
      {"n / r", "(repeat n (setq r (cons (* 0.5 n) r) n (1- n))) (list (length r) (car r) (last r))", "700",
       "(700 0.5 350)"},
      {"n / r", "(repeat n (setq r (cons (strcat \"a\" (itoa n)) r) n (1- n))) (list (length r) (car r) (last r))",
       "600", "(600 \"a1\" \"a600\")"},
      {"n / l", "(repeat n (setq l (list n (itoa n) (list n)) n (1- n))) l", "2000", "(1 \"1\" (1))"},
      {"n / r s", "(repeat n (setq r (cons n r) s r n (1- n))) (list (length r) (length s) (car s) (cadr r))", "900",
       "(900 900 1 2)"},
      {"n / r s", "(setq s \"\") (repeat n (setq r (cons n r) s (strcat s \"x\") n (1- n))) (list (length r) (strlen s))",
       "800", "(800 800)"},
      {"n / r i", "(setq i 0) (while (< i n) (setq i (1+ i)) (repeat 3 (setq r (cons i r)))) (list (length r) (car r))",
       "400", "(1200 400)"},
      {"n / r", "(foreach e (list 1 2 3) (repeat n (setq r (cons e r)))) (list (length r) (car r) (last r))", "300",
       "(900 3 1)"},
      {"n / r s", "(repeat n (setq s (substr \"abcdef\" 2 3) r (cons s r))) (list (length r) (car r))", "500",
       "(500 \"bcd\")"},
      // Links sharing a list, their copy multiplying it: the interpreter's.
      {"n / r", "(setq r (list 1)) (repeat n (setq r (list r r))) (length r)", "12", "2"},
      // Consing onto a caller's list.
      {"l / r", "(setq r l) (repeat 300 (setq r (cons 1 r))) (length r)", "(list 1 2 3)", "303"},
      {"l / r", "(setq r l) (repeat 300 (setq r (cons 1 r))) (length r)", "(append '(1 2 3 4 5 6 7 8 9 10) '(1 2 3 4 5 6 7 8 9 10) '(1 2 3 4 5 6 7 8 9 10) '(1 2 3 4 5 6 7 8 9 10))",
       "340"},
  };
  for (const TCase& c : cases) {
    const std::string body = std::string("(setq z (list (progn ") + c.body + ")))" + after + " (car z)";
    const std::string parameters = std::string(c.parameters) + " z w";
    ExpectTwinsAlike({parameters.c_str(), body.c_str(), c.arguments, c.expected},
                     "(if (> b 0) (cons b (SELF-in (1- b))))");
  }
}

// The garbage of a compiled loop's passes goes while the loop runs, beside
// what its slots hold: a pass makes several cells here, the slots hold two
// an element, and the garbage waiting stays within twice that.
TEST_F(CompiledFunctionsTest, ALoopsGarbageGoesWhileItRuns) {
  core.EvalText("(defun rebuilt (n / l) (repeat n (setq l (list n (itoa n)) n (1- n))) (length l))"
                " (defun consed (n / r) (repeat n (setq r (cons (strcat \"x\" (itoa n)) r) n (1- n))) (length r))",
                false);
  const TLvCellPool& temporary = core.CMM().TempPool();
  EXPECT_EQ(Eval("(rebuilt 20000)"), "2");
  EXPECT_LT(temporary.Count(), 1000);
  core.EvalText("", false);
  EXPECT_EQ(Eval("(consed 20000)"), "20000");
  EXPECT_LT(temporary.Count(), 3 * 2 * 20000 + 1000);
}

// cons of a number onto a list is made without the handler; every other
// pairing goes to it, and both answer as interpreted.
TEST_F(CompiledFunctionsTest, ConsOfEveryPairingAnswersAsTheInterpreter) {
  const TCase cases[] = {
      {"a l", "(cons a l)", "1 '(2 3)", "(1 2 3)"},
      {"a l", "(cons a l)", "1.5 '(2)", "(1.5 2)"},
      {"a l", "(cons a l)", "1 nil", "(1)"},
      {"a l", "(cons a l)", "1 (cdr '(2 3))", "(1 . 3)"},
      {"a l", "(cons a l)", "1 (cdr '(2 3 4))", "(1 3 4)"},
      {"a l", "(cons a l)", "1 '(2 . 3)", ""},
      {"a l", "(cons a l)", "1 2", "(1 . 2)"},
      {"a l", "(cons a l)", "\"s\" '(2)", "(\"s\" 2)"},
      {"a l", "(cons a l)", "'(1) '(2)", "((1) 2)"},
      {"a l", "(cons a l)", "nil '(2)", "(nil 2)"},
      {"a l / r", "(setq r (cons a l)) (setq a 9) (list r a)", "1 '(2)", "((1 2) 9)"},
      {"a l", "(cons a)", "1 '(2)", ""},
  };
  for (const TCase& c : cases) ExpectTwinsAlike(c);
}

// Every error a built-in the compiler takes on can raise (a count, a kind,
// a value that is nil where nil as written is allowed, a start of 0, a
// number beyond the integers or the reals, a division by zero), raised by
// constants, parameters and results alike: each is reported by the
// interpreter alone, as an interpreted call reports it.
TEST_F(CompiledFunctionsTest, EveryErrorOfACompiledBuiltinIsReportedAsInterpreted) {
  const char* const bodies[] = {
      // Counts.
      "(if n)", "(if n 1 2 3)", "(not)", "(not n n)", "(1+)", "(< n)", "(= n n n)", "(+)", "(-)", "(*)", "(setq n)",
      "(setq n 1 s)", "(while)", "(repeat n)", "(foreach e l)", "(strlen)", "(substr s)", "(substr s 1 1 1)",
      "(strcase)", "(strcase s t t)", "(itoa)", "(itoa n n)", "(rtos n)", "(rtos n 2 2 2)", "(atoi)", "(atoi s s)",
      "(atof)", "(atof s s)", "(ascii)", "(ascii s s)", "(chr)", "(chr n n)", "(abs)", "(abs n n)", "(fix)",
      "(fix n n)", "(float)", "(float n n)", "(sqrt)", "(sqrt n n)", "(rem)", "(/)", "(eq n)", "(eq n n n)",
      "(equal n)", "(equal n n n n)", "(null)", "(null n n)", "(numberp)", "(numberp n n)", "(zerop)",
      "(zerop n n)", "(minusp)", "(minusp n n)", "(atom)", "(atom n n)", "(cons n)", "(cons n l l)", "(reverse)",
      "(reverse l l)", "(member n)", "(member n l l)", "(assoc n)", "(assoc n l l)", "(nth 1)", "(nth 1 l l)",
      // Kinds, from constants, parameters and results.
      "(+ n s)", "(- s)", "(* n l)", "(1+ s)", "(1- l)", "(+ n (not n))", "(strlen n)", "(strlen l)",
      "(strlen (itoa (strlen n)))", "(substr n 1)", "(substr s \"a\")", "(substr s 1 \"a\")", "(strcase n)",
      "(strcase l)", "(itoa s)", "(itoa 2.5)", "(itoa (float n))", "(rtos s 2)", "(rtos n s)", "(rtos n 2 s)",
      "(atoi n)", "(atoi l)", "(atof n)", "(ascii n)", "(ascii (car l))", "(chr s)", "(chr 2.5)", "(abs s)",
      "(fix s)", "(float s)", "(sqrt s)", "(max n s)", "(min s)", "(rem s n)", "(rem n s)", "(/ s)", "(/ n s)",
      "(zerop s)", "(minusp l)", "(member n n)", "(assoc n n)", "(assoc n s)", "(last n)", "(nth s l)", "(nth n n)",
      "(append n)", "(append s)", "(append l n)",
      // Values that are nil, where nil as written is allowed or skipped.
      "(append (not n))", "(append l (not n))", "(append (cdr (list n)))", "(append (car (list nil)))",
      "(car (append l (not n)))", "(length (append nil (not n) l))", "(strcat (append (not n)))",
      "(append (member 9 l))", "(append (assoc 9 '((1 . 2))))", "(append (if (= n 2) l))", "(strlen (not n))",
      "(substr (not n) 1)", "(substr s (not n))", "(itoa (not n))", "(atoi (not n))", "(ascii (not n))",
      "(chr (not n))", "(abs (not n))", "(nth (not n) l)", "(sqrt (not n))", "(+ 1 (car (cdr l)) (cadr (cdr l)))",
      // Starts, ranges and faults.
      "(substr s 0)", "(substr s (- n 1) 1)", "(atoi \"99999999999\")",
      "(atoi (strcat \"9\" (itoa n) \"999999999\"))", "(fix 1e20)", "(fix (* 1e10 n))", "(+ 2147483647 n)",
      "(- -2147483648 n)", "(1+ 2147483647)", "(* 1e200 1e200 n)", "(/ n 0)", "(/ 1.0 (- n 1))", "(rem n 0)",
      "(rem 1.5 0)", "(abs -2147483648)", "(sqrt -1)", "(sqrt (- n 2))", "(float (atof \"1e999\"))",
      "(atof \"1e999\")", "(rtos 1e300 2 18)", "(max n 1e308 1e308)",
      // Inside loops and branches.
      "(repeat 2 (append (not n)))", "(foreach e l (strlen e))", "(while (< n 3) (setq n (1+ n)) (substr s 0))",
      "(repeat 2 (setq s (strcat s (ascii n))))", "(if (= n 1) (append l (cdr (list n))) l)",
      "(cond ((= n 1) (nth s l)))",
  };
  for (const char* body : bodies) {
    const auto answers = AnswersOfTwins("n s l", body, "1 \"ab\" '(1 2)");
    ExpectAlike(answers, body);
    EXPECT_NE(answers[1].warning, "") << body << " raises its error";
  }
  // Raised in a callee, compiled with its caller.
  for (const char* callee : {"(append (not b))", "(strlen b)", "(substr \"ab\" b)", "(+ b \"x\")"}) {
    const auto answers = AnswersOfTwins("n s l", "(strcat s (SELF-in (- n 1)))", "1 \"ab\" '(1 2)", callee);
    ExpectAlike(answers, callee);
    EXPECT_NE(answers[1].warning, "") << callee << " raises its error";
  }
}

// Arguments a handler reads as written: append skips nil written as such
// and fails on a value that is nil; strcase reads its indicator's truth
// without evaluating it, so a form there is true whatever its value.
TEST_F(CompiledFunctionsTest, ArgumentsReadAsWrittenAnswerAsTheInterpreter) {
  const TCase cases[] = {
      {"c", "(append (not c))", "1", ""},
      {"c", "(append '(1) (not c))", "1", ""},
      {"c", "(append '(1) nil '(2))", "1", "(1 2)"},
      {"c", "(append nil)", "1", "nil"},
      {"c", "(append '(1) c)", "'(2)", "(1 2)"},
      {"s x", "(strcase s (not x))", "\"ab\" 1", "\"AB\""},
      {"s x", "(strcase s (- x x))", "\"ab\" 1", "\"AB\""},
      {"s x", "(strcase s (strcat \"\"))", "\"ab\" 1", "\"AB\""},
      {"s x", "(strcase s x)", "\"ab\" 0", "\"ab\""},
      {"s x", "(strcase s x)", "\"ab\" \"\"", "\"ab\""},
      {"s x", "(strcase s x)", "\"ab\" \"y\"", "\"AB\""},
      {"s x", "(strcase s 0)", "\"ab\" 1", "\"ab\""},
      {"s x", "(strcase s nil)", "\"ab\" 1", "\"ab\""},
      {"s x", "(strcase s '(1))", "\"ab\" 1", "\"AB\""},
  };
  for (const TCase& c : cases) ExpectTwinsAlike(c);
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

// A lambda defines a function at each use; compiled functions called
// beside it stay compiled, and still follow a callee defined anew in the
// same text.
TEST_F(CompiledFunctionsTest, ALambdaUsedBetweenCallsLeavesTheFunctionsAsDefined) {
  EXPECT_EQ(Eval("(defun inner (n) (+ n 1)) (defun outer (n) (* 2 (inner n)))"
                 " (defun mapped (n) (car (mapcar '(lambda (x) (outer x)) (list n))))"
                 " (setq before (list (mapped 1) (outer 1) (mapped 2)))"
                 " (defun inner (n) (+ n 10)) (setq after (list (mapped 1) (outer 1)))"
                 " (defun outer (n) (inner (inner n))) (list before after (list (outer 1) (mapped 1) (outer 2)))"),
            "((4 4 6) (22 22) (21 21 22))");
}

TEST_F(CompiledFunctionsTest, AFunctionReadingItsCallersVariablesStaysWithTheInterpreter) {
  core.EvalText("(defun caller-n () n)", false);
  core.EvalText("(defun with-n (n) (+ (caller-n) 1))", false);
  EXPECT_EQ(Eval("(with-n 5)"), "6");
  EXPECT_EQ(Eval("(setq n 40) (caller-n)"), "40");
  // Assigned by the callee, the caller's parameter changes and the global not.
  core.EvalText("(defun bump () (setq n (1+ n)))", false);
  core.EvalText("(defun bumped (n) (bump) (bump) n)", false);
  EXPECT_EQ(Eval("(list (bumped 5) n)"), "(7 40)");
}

TEST_F(CompiledFunctionsTest, VariablesBoundOutsideAreTheInterpretersBindings) {
  DefineTwice(
      "(defun fib (n) n)"
      "(defun fib (n) (setq calls (1+ calls)) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))"
      "(defun add-rate (x) (+ x rate))"
      "(defun priced (rate) (eval nil) (add-rate 10))");
  // fib(n) makes 2 fib(n + 1) - 1 calls: 177 for fib(10), 21,891 for fib(20).
  EXPECT_EQ(Eval("(setq calls 0) (list (fib 10) calls)"), "(55 177)");
  EXPECT_EQ(Eval("(setq calls 100) (list (fib 20) calls)"), "(6765 21991)");
  // A global holding a string is the interpreter's: it reports the error once.
  EXPECT_EQ(Eval("(setq calls \"x\") (fib 3)"), "nil");
  EXPECT_FALSE(LastWarning().empty());
  EXPECT_EQ(Eval("calls"), "\"x\"");
  // The rate that an interpreted caller binds, and the global one otherwise.
  EXPECT_EQ(Eval("(setq rate 100) (list (priced 3) (add-rate 10) rate)"), "(13 110 100)");
}

// An assignment made before the interpreter takes the call back is undone:
// the interpreter repeats every assignment, and each must count once.
TEST_F(CompiledFunctionsTest, AssignmentsBeforeAHandBackCountOnce) {
  DefineTwice(
      "(defun down (n) n)"
      "(defun down (n) (setq steps (1+ steps) total (+ total 0.5)) (if (= n 0) (+ steps limit) (down (1- n))))");
  EXPECT_EQ(Eval("(setq steps 0 total 0.25 limit 10) (list (down 4) steps total)"), "(15 5 2.75)");
  // The sum beyond the integers at the deepest call: five steps, counted once.
  Eval("(setq steps 0 total 0.25 limit 2147483645) (down 4)");
  EXPECT_EQ(Eval("(list steps total)"), "(5 2.75)");
}

TEST_F(CompiledFunctionsTest, MutualRecursionIsCompiledOnlyWhenEveryPartCanBe) {
  DefineTwice(
      "(defun is-even (n) (if (= n 0) t (is-odd (- n 1))))"
      "(defun is-odd (n) (setq steps (cons n steps)) (if (= n 0) nil (is-even (- n 1))))");
  EXPECT_EQ(Eval("(is-even 10)"), "T");
  EXPECT_EQ(Eval("steps"), "(1 3 5 7 9)") << "every step of is-odd ran";
  EXPECT_EQ(Eval("(is-odd 7) steps"), "(1 3 5 7 1 3 5 7 9)");

  core.EvalText("(defun is-odd (n) (if (= n 0) nil (is-even (- n 1))))", false);
  EXPECT_EQ(Eval("(setq steps 0) (list (is-even 10) (is-even 7) (is-odd 7) steps)"), "(T nil T 0)");
}

}  // namespace
}  // namespace zo::test
