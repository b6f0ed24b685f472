// The mathematics built-ins against values worked out by hand (closed forms
// of the constants, not the code's output).

#include <limits>

#include "ConfRuleFixture.h"

namespace zo::test {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLn1PlusSqrt2 = 0.881373587019543;    // asinh 1
constexpr double kLn2PlusSqrt3 = 1.3169578969248166;   // acosh 2
constexpr double kHalfLn3 = 0.5493061443340549;        // atanh 0.5
constexpr std::nullopt_t kNil = std::nullopt;

using ConfMathTest = ConfRuleTest;

TEST_F(ConfMathTest, TrigonometricFunctionsAndTheirPoles) {
  ExpectNumbers({
      {"(LVMH_ArcCos 0.5)", kPi / 3},
      {"(LVMH_ArcCos 2)", kNil},
      {"(LVMH_ArcSin 0.5)", kPi / 6},
      {"(LVMH_ArcSin -1.5)", kNil},
      {"(LVMH_ArcTan2 1 -1)", 3 * kPi / 4},
      {"(LVMH_ArcTan2 -1 -1)", -3 * kPi / 4},
      {"(LVMH_ArcTan2 0 0)", 0.0},
      {"(LVMH_Tan (/ PI 4))", 1.0},
      {"(LVMH_Cotan (/ PI 4))", 1.0},
      {"(LVMH_Cotan 0)", kNil},
      {"(LVMH_Cot 0.0)", kNil},
      {"(LVMH_Secant 0)", 1.0},
      {"(LVMH_Sec PI)", -1.0},
      {"(LVMH_Cosecant (/ PI 2))", 1.0},
      {"(LVMH_Cosecant 0)", kNil},
      {"(LVMH_Csc (/ PI -2))", -1.0},
      {"(LVMH_Hypot 3 4)", 5.0},
      {"(LVMH_Hypot -5 12)", 13.0},
  });
  // Reals without a fraction print without one.
  EXPECT_EQ(Eval("(LVMH_SinCos 0)"), "(0 1)");
  ExpectNumbers({{"(car (LVMH_SinCos 0))", 0.0}, {"(cadr (LVMH_SinCos (/ PI 2)))", 0.0}});
  EXPECT_EQ(core.EvalText("(cadr (LVMH_SinCos 0))", false)->Tag(), TLvTag::Real);
}

TEST_F(ConfMathTest, AngleUnitsConvertByTheirTurns) {
  ExpectNumbers({
      {"(LVMH_RadToDeg PI)", 180.0},   {"(LVMH_RadToGrad PI)", 200.0},  {"(LVMH_RadToCycle PI)", 0.5},
      {"(LVMH_DegToRad 180)", kPi},    {"(LVMH_DegToGrad 90)", 100.0},  {"(LVMH_DegToCycle 90)", 0.25},
      {"(LVMH_GradToRad 200)", kPi},   {"(LVMH_GradToDeg 100)", 90.0},  {"(LVMH_GradToCycle 100)", 0.25},
      {"(LVMH_CycleToRad 0.5)", kPi},  {"(LVMH_CycleToDeg 0.25)", 90.0}, {"(LVMH_CycleToGrad 0.25)", 100.0},
  });
}

TEST_F(ConfMathTest, HyperbolicFunctionsAndInverses) {
  ExpectNumbers({
      {"(LVMH_Cosh 0)", 1.0},
      {"(LVMH_Cosh 1)", 1.5430806348152437},
      {"(LVMH_Sinh 1)", 1.1752011936438014},
      {"(LVMH_Tanh 1)", 0.7615941559557649},
      {"(LVMH_CotH 1)", 1.3130352854993312},
      {"(LVMH_CotH 0)", kNil},
      {"(LVMH_SecH 0)", 1.0},
      {"(LVMH_CscH 1)", 0.8509181282393216},
      {"(LVMH_CscH 0)", kNil},
      {"(LVMH_Cosh 20000)", kNil},  // overflows a double
      {"(LVMH_ArcCot 0)", kPi / 2},
      {"(LVMH_ArcCot 1)", kPi / 4},
      {"(LVMH_ArcSec 2)", kPi / 3},
      {"(LVMH_ArcSec 0)", kInf},
      {"(LVMH_ArcSec 0.5)", kNil},
      {"(LVMH_ArcCsc 2)", kPi / 6},
      {"(LVMH_ArcCsc 0)", kInf},
      {"(LVMH_ArcCosh 1)", 0.0},
      {"(LVMH_ArcCosh 2)", kLn2PlusSqrt3},
      {"(LVMH_ArcCosh 0.5)", kNil},
      {"(LVMH_ArcSinh 1)", kLn1PlusSqrt2},
      {"(LVMH_ArcSinh 0)", 0.0},
      {"(LVMH_ArcTanh 0.5)", kHalfLn3},
      {"(LVMH_ArcTanh 1)", kInf},
      {"(LVMH_ArcTanh -1)", -kInf},
      {"(LVMH_ArcTanh 2)", kNil},
      {"(LVMH_ArcCotH 2)", kHalfLn3},
      {"(LVMH_ArcCotH 1)", kInf},
      {"(LVMH_ArcCotH -1)", -kInf},
      {"(LVMH_ArcCotH 0.5)", kNil},
      {"(LVMH_ArcSecH 0.5)", kLn2PlusSqrt3},
      {"(LVMH_ArcSecH 1)", 0.0},
      {"(LVMH_ArcSecH 0)", kInf},
      {"(LVMH_ArcSecH 2)", kNil},
      {"(LVMH_ArcSecH -0.5)", kNil},
      {"(LVMH_ArcCscH 1)", kLn1PlusSqrt2},
      {"(LVMH_ArcCscH 0)", kNil},
  });
}

TEST_F(ConfMathTest, LogarithmsAndPowers) {
  ExpectNumbers({
      {"(LVMH_LnXP1 0)", 0.0},
      {"(LVMH_LnXP1 1)", 0.6931471805599453},
      {"(LVMH_LnXP1 -1)", kNil},
      {"(LVMH_Log10 1000)", 3.0},
      {"(LVMH_Log10 0)", kNil},
      {"(LVMH_Log2 8)", 3.0},
      {"(LVMH_Log2 -8)", kNil},
      {"(LVMH_LogN 2 8)", 3.0},
      {"(LVMH_LogN 10 0.01)", -2.0},
      {"(LVMH_LogN 1 8)", kNil},
      {"(LVMH_IntPower 2 10)", 1024.0},
      {"(LVMH_IntPower 2 -2)", 0.25},
      {"(LVMH_IntPower 0 -1)", kNil},
      {"(LVMH_Power 2 0.5)", 1.4142135623730951},
      {"(LVMH_Power -2 3)", -8.0},
      {"(LVMH_Power -8 0.5)", kNil},
      {"(LVMH_Power 10 400)", kNil},  // overflows a double
      {"(LVMH_Ldexp 3 4)", 48.0},
      {"(LVMH_Ldexp 1 -1)", 0.5},
  });
  EXPECT_EQ(Eval("(LVMH_Frexp 8)"), "(0.5 4)");
  EXPECT_EQ(Eval("(LVMH_Frexp -3)"), "(-0.75 2)");
  EXPECT_EQ(Eval("(LVMH_Frexp 0)"), "(0 0)");
  EXPECT_EQ(core.EvalText("(car (LVMH_Frexp 8))", false)->Tag(), TLvTag::Real);
  EXPECT_EQ(core.EvalText("(cadr (LVMH_Frexp 8))", false)->Tag(), TLvTag::Int);
}

TEST_F(ConfMathTest, RoundingGivesIntegersOrNilOutsideTheirRange) {
  ExpectAll({
      {"(LVMH_Ceil -1.5)", "-1", ""},
      {"(LVMH_Floor -1.5)", "-2", ""},
      {"(LVMH_Ceil 2)", "2", ""},
      {"(LVMH_Floor 2147483647.5)", "2147483647", ""},
      {"(LVMH_Ceil 2147483647.5)", "nil", ""},
      {"(LVMH_Floor -2147483648.5)", "nil", ""},
      {"(LVMH_Ceil (LVMH_IntPower 10 20))", "nil", ""},
  });
  EXPECT_EQ(core.EvalText("(LVMH_Floor -1.5)", false)->Tag(), TLvTag::Int);
  ExpectNumbers({
      {"(LVMH_RoundTo 2.5 0)", 3.0},
      {"(LVMH_RoundTo -2.5 0)", -3.0},
      {"(LVMH_RoundTo 1234 2)", 1200.0},
      {"(LVMH_RoundTo 1250 2)", 1300.0},
      {"(LVMH_RoundTo 1.2345 -2)", 1.23},
      {"(LVMH_RoundTo 1 37)", 0.0},
      {"(LVMH_RoundTo 1 38)", kNil},
      {"(LVMH_RoundTo 1 -38)", kNil},
  });
}

TEST_F(ConfMathTest, ArgumentErrors) {
  ExpectAll({
      // A wrong type warns and gives nil; the rule goes on.
      // The reader makes 2.0 an integer; (float 2) is a real.
      {"(LVMH_IntPower 2 (float 2))", "nil", "LVMH_IntPower:Operando 2 non valido in (2 (FLOAT 2))"},
      {"(LVMH_Cosh \"a\")", "nil", "LVMH_Cosh:Operando \"a\" non valido in (\"a\")"},
      {"(progn (LVMH_RoundTo 1 0.5) 7)", "7", "LVMH_RoundTo:Operando 0.5 non valido in (1 0.5)"},
      // A wrong count is raised and ends the form.
      {"(progn (LVMH_ArcTan2 1) 7)", "nil", "LVMH_ArcTan2:argomenti \"(1)\" insufficienti."},
      {"(LVMH_Hypot 1 2 3)", "nil", "LVMH_Hypot:Troppi argomenti \"(1 2 3)\""},
  });
}

}  // namespace
}  // namespace zo::test
