/*
 * Checks the arithmetic, bitwise, mathematical and comparison builtins in three ways. ExpectKinds
 * compares the tag with the printed text, because an INT 2 and a REAL 2 print alike; ExpectAll
 * compares the printed text with the warning; Number gives the value itself, for results that are
 * not exact decimals. Many expected values follow from two rules that return throughout: integers
 * have 32 bits, and a quotient is rounded to the nearest whole number, not cut.
 */
#include "BuiltinCaseTable.h"

#include "lisp/LvBuiltin.h"

#include <cmath>
#include <numbers>

namespace zo::test {
namespace {

using BuiltinsNumbersTest = BuiltinCaseTest;

// This number must follow the group when a builtin is added or removed.
TEST_F(BuiltinsNumbersTest, TheGroupDeclaresEveryNumberBuiltin) { EXPECT_EQ(NumberBuiltins().size(), 34u); }

// + and - turn a whole result into an INT even when operands were REAL, as in 5.5 - 0.5 = 5. max,
// min and the mathematical functions stay REAL for whole values, so (max 1 2) is the REAL 2.
TEST_F(BuiltinsNumbersTest, ResultsTakeTheKindTheirBuiltinGives) {
  // The product 4294967294 does not fit 32 bits and becomes a REAL. For (rem 7.5 2) the quotient
  // 3.75 rounds to 4, and 7.5 - 8 = -0.5. lsh takes its count modulo 32: 36 shifts by 4 and gives
  // 16, and -1 shifts by 31, which sets the sign bit. Bitwise operands lose their fraction first,
  // so (~ 2.5) is the complement of 2, -3.
  ExpectKinds({{"(+ 1 2)", TLvTag::Int, "3"},
               {"(+ 1 2.5)", TLvTag::Real, "3.5"},
               {"(- 5.5 0.5)", TLvTag::Int, "5"},
               {"(* 2147483647 2)", TLvTag::Real, "4294967294"},
               {"(/ 1 4)", TLvTag::Real, "0.25"},
               {"(rem 9)", TLvTag::Int, "9"},
               {"(rem 7.5 2)", TLvTag::Real, "-0.5"},
               {"(1+ 1.5)", TLvTag::Real, "2.5"},
               {"(1- 0)", TLvTag::Int, "-1"},
               {"(abs -3)", TLvTag::Int, "3"},
               {"(abs -2.5)", TLvTag::Real, "2.5"},
               {"(fix -2.7)", TLvTag::Int, "-2"},
               {"(fix 2.9999)", TLvTag::Int, "2"},
               {"(float 2)", TLvTag::Real, "2"},
               {"(max 1 2)", TLvTag::Real, "2"},
               {"(max 3 1 2)", TLvTag::Real, "3"},
               {"(min 3 1.5 2)", TLvTag::Real, "1.5"},
               {"(min)", TLvTag::Real, "0"},
               {"(max -1.5)", TLvTag::Real, "-1.5"},
               {"(logand)", TLvTag::Int, "0"},
               {"(logand 12 10)", TLvTag::Int, "8"},
               {"(logior 12 10)", TLvTag::Int, "14"},
               {"(logior 1 2 4)", TLvTag::Int, "7"},
               {"(logand 7.4 3)", TLvTag::Int, "3"},
               {"(~ 0)", TLvTag::Int, "-1"},
               {"(~ 2.5)", TLvTag::Int, "-3"},
               {"(lsh 1 4)", TLvTag::Int, "16"},
               {"(lsh 1 36)", TLvTag::Int, "16"},
               {"(lsh 1 -1)", TLvTag::Int, "-2147483648"},
               {"(lsh -1 1)", TLvTag::Int, "-2"},
               {"(sqrt 4)", TLvTag::Real, "2"},
               {"(exp 0)", TLvTag::Real, "1"},
               {"(expt 2 10)", TLvTag::Real, "1024"},
               {"(expt 2 -2)", TLvTag::Real, "0.25"},
               {"(expt 4 0.5)", TLvTag::Real, "2"},
               {"(log 1)", TLvTag::Real, "0"},
               {"(sin pi)", TLvTag::Real, "0"},
               {"(+ 1023 1)", TLvTag::Int, "1024"},
               {"(- -128 1)", TLvTag::Int, "-129"},
               {"(- 1 2 0.5)", TLvTag::Real, "-1.5"},
               {"(+ 1 2.5 -0.5)", TLvTag::Int, "3"}});
}

// Small integer results are shared cells: what a variable, a list or a
// function's parameter later does with its copy leaves every other result alone.
TEST_F(BuiltinsNumbersTest, SmallIntegerResultsStayAsTheyAre) {
  // If assigning to a variable or parameter wrote into the shared cell, a later result would
  // change. In the third case inc raises its parameter from 1 to 2, and the final (- 3 2) must
  // still print 1, not 2.
  ExpectAll({{"(setq a (- 5 2) b (- 5 2)) (setq a (1+ a)) (list a b (- 5 2))", "(4 3 3)", ""},
             {"(setq l (list (+ 1 1) (1- 3))) (setq x (car l)) (setq x 9) (list l (+ 1 1))", "((2 2) 2)", ""},
             {"(defun inc (v) (setq v (+ v 1)) v) (list (inc (- 3 2)) (inc (inc 0)) (- 3 2))", "(2 2 1)", ""},
             {"(setq i 0) (repeat 3 (setq i (1+ i))) (list i (1+ 2) (+ 1 2))", "(3 3 3)", ""}});
}

// The quotient is rounded, not truncated, so the sign of a remainder follows
// the nearest multiple.
TEST_F(BuiltinsNumbersTest, RemainderRoundsItsQuotient) {
  // 7 / 2 = 3.5 rounds to 4, leaving 7 - 8 = -1, but 5 / 2 = 2.5 rounds to 2, leaving 5 - 4 = 1: a
  // tie goes to the even quotient. 8 / 3 rounds up to 3, leaving -1, and 7 / 3 rounds down to 2,
  // leaving 1.
  ExpectAll({{"(rem 7 2)", "-1", ""},
             {"(rem -7 2)", "1", ""},
             {"(rem 5 2)", "1", ""},
             {"(rem 8 3)", "-1", ""},
             {"(rem 7 3)", "1", ""},
             {"(rem 9 3)", "0", ""}});
  // The tag is read here because the table above sees the same printed 1 for an INT and a REAL.
  EXPECT_EQ(core.EvalText("(rem 7 3)", false)->Tag(), TLvTag::Int)
      << "a result within 1e-8 of 1 is the INT 1";
}

TEST_F(BuiltinsNumbersTest, MathematicalFunctionsWorkInRadians) {
  constexpr double pi = std::numbers::pi;
  // With two arguments atan takes y and then x and finds the quadrant from their signs, so (atan 0
  // -1) is pi and (atan -1 -1) is -3 * pi / 4.
  const struct {
    const char* text;
    double value;
  } cases[] = {{"(atan 1 0)", pi / 2},  {"(atan 0 -1)", pi},          {"(atan -1 -1)", -3 * pi / 4},
               {"(atan 1)", pi / 4},    {"(asin 1)", pi / 2},         {"(acos -1)", pi},
               {"(tan (/ pi 4))", 1.0}, {"(exp 1)", std::numbers::e}, {"(log 10)", std::log(10.0)},
               {"(expt 1.5 3)", 3.375}, {"(sqrt 2)", std::sqrt(2.0)}, {"(cos 0)", 1.0}};
  for (const auto& c : cases) {
    const auto value = Number(c.text);
    // The value may be absent, and it must not be read below unless it is there.
    ASSERT_TRUE(value.has_value()) << c.text;
    // Allows a few units in the last place, since the tangent of the double nearest to pi / 4 need
    // not be exactly 1.
    EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
  }
}

TEST_F(BuiltinsNumbersTest, TrigonometricResultsNearZeroAreCleared) {
  // The sine of the double nearest to pi is about 1.2e-16. An exact comparison with 0 therefore
  // passes only if the builtin clears it.
  EXPECT_EQ(Number("(sin pi)"), 0.0);
  EXPECT_EQ(Number("(cos (/ pi 2))"), 0.0);
  EXPECT_EQ(Number("(atan 1e-15)"), 0.0);
  EXPECT_EQ(Number("(sin 1e-13)"), std::sin(1e-13)) << "only magnitudes below 1e-14 are cleared";
  // About 4e-18, far below the limit for clearing, so it would vanish if exp were treated like
  // sin. A missing value counts as 0 and fails too.
  EXPECT_GT(Number("(exp -40)").value_or(0.0), 0.0) << "exp is not a trigonometric function";
}

TEST_F(BuiltinsNumbersTest, ChecksNameTheirBuiltin) {
  // The wording belongs to each builtin: cos reports too many arguments, while atan reports a
  // wrong number of them, and some warnings add the argument list while others name only the
  // operand. The list is printed as written, so 'x appears as (QUOTE X). Rules that show these
  // texts depend on the exact form.
  ExpectAll({{"(sin \"a\")", "nil", "SIN:Operando \"a\" non valido in (\"a\")"},
             {"(sin)", "nil", "SIN:argomenti \"nil\" insufficienti."},
             {"(cos 1 2)", "nil", "COS:Troppi argomenti \"(1 2)\""},
             {"(atan 1 2 3)", "nil", "ATAN:numero di argomenti errato : \"(1 2 3)\""},
             {"(atan 1 \"x\")", "nil", "ATAN:Operando \"x\" non valido in (1 \"x\")"},
             {"(expt 2)", "nil", "EXPT:argomenti \"(2)\" insufficienti."},
             {"(fix \"a\")", "nil", "FIX:Operando \"a\" non valido"},
             {"(float nil)", "nil", "FLOAT:Operando nil non valido"},
             {"(log 'x)", "nil", "LOG:Operando X non valido"},
             {"(~ 'x)", "nil", "~:Operando X non valido in ((QUOTE X))"},
             {"(abs t)", "nil", "ABS:Operando T non valido in (T)"},
             {"(lsh 1.5 2)", "nil", "LSH:Operando 1.5 non valido in (1.5 2)"},
             {"(lsh 1 2.5)", "nil", "LSH:Operando 2.5 non valido in (1 2.5)"},
             {"(logand 1 \"a\")", "nil", "LOGAND:Operando \"a\" non valido"},
             {"(logior nil)", "nil", "LOGIOR:Operando nil non valido"},
             {"(max 1 'x)", "nil", "MAX:Operando X non valido"},
             {"(min \"a\")", "nil", "MIN:Operando \"a\" non valido"},
             {"(rem 1 \"a\")", "nil", "REM:Operando \"a\" non valido"},
             {"(rem)", "nil", "Errore Interno"},
             {"(sqrt \"4\")", "nil", "SQRT:Operando \"4\" non valido in (\"4\")"},
             {"(minusp \"a\")", "nil", "MINUSP:Operando \"a\" non valido in (\"a\")"},
             {"(zerop 1 2)", "nil", "ZEROP:numero di argomenti errato"}});
}

// + and - check each operand before the next is evaluated, whatever kind
// the first one has: a later operand that assigns never runs after a fault.
TEST_F(BuiltinsNumbersTest, AnOperandIsCheckedBeforeTheNextIsEvaluated) {
  // k is the witness: the faulty cases would set it to a number from 1 to 7, and it must still be
  // 0 when read afterwards. Operands are read as they are reached, so with n = 7 the sum (+ n
  // (setq n 1) n) is 7 + 1 + 1 = 9. One operand alone is answered unchanged, also by -, so (- n)
  // is 7. The warnings call the builtins SUB and ADD.
  ExpectAll({{"(setq k 0 s \"b\" n 7)", "7", ""},
             {"(- \"a\" (setq k 1))", "nil", "SUB:Operando \"a\" non valido"},
             {"(+ \"a\" (setq k 2))", "nil", "ADD:Operando \"a\" non valido in (\"a\" (SETQ K 2))"},
             {"(- nil (setq k 3))", "nil", "SUB:Operando nil non valido"},
             {"(+ 'x (setq k 4))", "nil", "ADD:Operando X non valido in ((QUOTE X) (SETQ K 4))"},
             {"(+ s (setq k 5))", "nil", "ADD:Operando \"b\" non valido in (S (SETQ K 5))"},
             {"(- (list 1) (setq k 6))", "nil", "SUB:Operando (1) non valido"},
             {"(- n \"a\" (setq k 7))", "nil", "SUB:Operando \"a\" non valido"},
             {"k", "0", ""},
             {"(list (- n 2) (+ n 0.5) (- n) (+ n) (- n 1 2) (- 2.5 n) (+ n (setq n 1) n))", "(5 7.5 7 7 4 -4.5 9)",
              ""}});
}

TEST_F(BuiltinsNumbersTest, ArithmeticFaultsEndTheEvaluation) {
  // Floating point faults name their cause: 1 / 0 is a division by zero, but 0 / 0 is an invalid
  // operation. Results beyond 32 bits in integer work end with the general message instead:
  // 2147483647 + 1 is an error for +, although * answers a REAL when its product is too large. The
  // absolute value of -2147483648 has no 32-bit form either.
  ExpectAll({{"(/ 1 0)", "nil", "Floating point division by zero"},
             {"(/ 0 0)", "nil", "Invalid floating point operation"},
             {"(rem 1 0)", "nil", "Floating point division by zero"},
             {"(log 0)", "nil", "Floating point division by zero"},
             {"(log -1)", "nil", "Invalid floating point operation"},
             {"(sqrt -1)", "nil", "Invalid floating point operation"},
             {"(asin 2)", "nil", "Invalid floating point operation"},
             {"(acos -1.5)", "nil", "Invalid floating point operation"},
             {"(exp 1000)", "nil", "Floating point overflow"},
             {"(expt 10 400)", "nil", "Floating point overflow"},
             {"(* (expt 10 300) (expt 10 300))", "nil", "Floating point overflow"},
             {"(expt 0 -1)", "nil", "Floating point division by zero"},
             {"(expt -8 0.5)", "nil", "Invalid floating point operation"},
             {"(1+ 2147483647)", "nil", "Errore di eccezione"},
             {"(+ 2147483647 1)", "nil", "Errore di eccezione"},
             {"(- 5 -2147483647 -1)", "nil", "Errore di eccezione"},
             {"(abs -2147483648)", "nil", "Errore di eccezione"},
             {"(fix (expt 10 10))", "nil", "Errore di eccezione"},
             {"(~ (expt 10 10))", "nil", "Errore di eccezione"},
             {"(logand (expt 10 10))", "nil", "Errore di eccezione"}});
}

TEST_F(BuiltinsNumbersTest, SignTestsReadTheValue) {
  // zerop has no tolerance wide enough to take 0.001 for zero, and zero itself is not negative for
  // minusp.
  ExpectAll({{"(minusp -1)", "T", ""},
             {"(minusp 0)", "nil", ""},
             {"(minusp -0.5)", "T", ""},
             {"(zerop 0)", "T", ""},
             {"(zerop -0.0)", "T", ""},
             {"(zerop 0.001)", "nil", ""}});
}

// A side effect in the argument of 1+ and 1- happens twice: rules stored
// with this behaviour keep their results.
TEST_F(BuiltinsNumbersTest, StepsEvaluateTheirArgumentTwice) {
  // With n = 0 the argument runs once and sets n to 1, then runs again and sets it to 2. The step
  // is applied to the second value, so 1+ answers 3 and 1- answers 1, while n ends as 2 in both
  // cases.
  ExpectAll({{"(setq n 0) (list (1+ (setq n (1+ n))) n)", "(3 2)", ""},
             {"(setq n 0) (list (1- (setq n (1+ n))) n)", "(1 2)", ""},
             {"(1- 'x)", "X", ""}});
}

TEST_F(BuiltinsNumbersTest, ComparisonsOfStringsAndTypes) {
  // Strings are ordered by character code, not by alphabet: "Z" comes before "a", and "z" before
  // an accented letter. Type values are equal when they name the same kind, so the types of 1 and
  // 2 match. A string and a number are unequal, yet nil and 1 are not reported as unequal. A third
  // operand is refused, not chained.
  ExpectAll({{"(> \"b\" \"a\")", "T", ""},
             {"(<= \"a\" \"a\")", "T", ""},
             {"(>= \"a\" \"b\")", "nil", ""},
             {"(/= \"a\" \"a\")", "nil", ""},
             {"(/= \"a\" 1)", "T", ""},
             {"(= \"1\" 1)", "nil", ""},
             {"(< \"Z\" \"a\")", "T", ""},
             {"(< \"z\" \"\xC3\xA9\")", "T", ""},
             {"(= (type 1) (type 2))", "T", ""},
             {"(/= (type 1) (type \"a\"))", "T", ""},
             {"(/= (type 1) (type 2))", "nil", ""},
             {"(< (type 1) (type 2))", "nil", ""},
             {"(/= nil 1)", "nil", ""},
             {"(= 1 t)", "T", ""},
             {"(> 2 (car nil))", "T", ""},
             {"(> 1 2 3)", "nil", ">:Troppi argomenti \"(1 2 3)\""}});
}

}  // namespace
}  // namespace zo::test
