// Built-ins that compute with numbers and compare values.

#include "lisp/BuiltinHelpers.h"
#include "lisp/LispError.h"
#include "lisp/LvArgumentChecks.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvCell.h"
#include "lisp/LvIntegerArithmetic.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvText.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace zo {
namespace {

using namespace builtin_helpers;

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// The value of the only argument, after the count and the kind are checked;
// the kind check names the argument list.
const TLvCell* SingleNumber(const TLvBuiltinCall& call) {
  CheckArgCount(call.builtin.checkName, call.arguments, 1);
  const TLvCell* value = TLvCell::Eval(FirstArgument(call));
  CheckArgType(call.builtin.checkName, value, call.arguments, kNumberTypes);
  return value;
}

// The same with the plain operand check.
const TLvCell* SingleOperand(const TLvBuiltinCall& call) {
  CheckArgCount(call.builtin.checkName, call.arguments, 1);
  const TLvCell* value = TLvCell::Eval(FirstArgument(call));
  CheckOperand(call.builtin.checkName, value, kNumberTypes);
  return value;
}

// A REAL that is a whole number in the integers' range becomes that INT.
void ApplyIntegralResult(TLvCell& result) {
  if (!result.IsType(TLvTag::Real)) return;
  if (const std::optional<std::int32_t> whole = WholeInteger(result.RealValue())) result.SetInt(*whole);
}

enum class OperandCheck { kNamingArguments, kPlain };

// An operand's value, once its kind is checked.
template <OperandCheck kCheck>
[[gnu::noinline]] const TLvCell* CheckedOperand(const TLvBuiltinCall& call, const TLvCell* value) {
  if constexpr (kCheck == OperandCheck::kNamingArguments) {
    CheckArgType(call.builtin.checkName, value, call.arguments, kNumberTypes);
  } else {
    CheckOperand(call.builtin.checkName, value, kNumberTypes);
  }
  return value;
}

template <OperandCheck kCheck>
const TLvCell* NumberOperand(const TLvBuiltinCall& call, const TLvCell* link) {
  return CheckedOperand<kCheck>(call, TLvCell::EvalHeld(TLvCell::Car(link)));
}

// NumberOperand with an INT, which every check admits, answered inline: the
// operands of (- n 1), the usual step of a rule, cost no call of their own.
template <OperandCheck kCheck>
[[gnu::always_inline]] inline const TLvCell* IntegerFirstOperand(const TLvBuiltinCall& call, const TLvCell* link) {
  const TLvCell* value = TLvCell::EvalHeld(TLvCell::Car(link));
  if (value != nullptr && value->IsType(TLvTag::Int)) [[likely]]
    return value;
  return CheckedOperand<kCheck>(call, value);
}

// Each number from link on combined into result in place, then the
// integral-result rule. The check and the combination are template
// arguments: + and - run on every step of a numeric rule, and an indirect
// call per operand cost them a fifth of their time.
template <OperandCheck kCheck, typename Combine>
TLvCell* FoldInto(const TLvBuiltinCall& call, TLvCell* result, const TLvCell* link, Combine combine) {
  for (; link != nullptr; link = TLvCell::Cdr(link)) combine(*result, *NumberOperand<kCheck>(call, link));
  ApplyIntegralResult(*result);
  return result;
}

// The first number copied into a new result, each further one combined into it.
template <OperandCheck kCheck, typename Combine>
TLvCell* FoldNumbers(const TLvBuiltinCall& call, Combine combine) {
  if (call.arguments == nullptr) throw ELispMissingArgument();
  TLvCell* result = CopyToTemp(call.CMM(), NumberOperand<kCheck>(call, call.arguments));
  return FoldInto<kCheck>(call, result, TLvCell::Cdr(call.arguments), combine);
}

// Two INT operands whose result fits, the usual case, are combined here;
// every other case as the cell's own arithmetic decides.
template <bool (*Overflows)(std::int32_t, std::int32_t, std::int32_t*), void (TLvCell::*General)(const TLvCell&)>
struct CombineIntegersFirst {
  void operator()(TLvCell& result, const TLvCell& value) const {
    std::int32_t combined = 0;
    if (result.IsType(TLvTag::Int) && value.IsType(TLvTag::Int) &&
        !Overflows(result.IntValue(), value.IntValue(), &combined)) {
      result.SetInt(combined);
    } else {
      (result.*General)(value);
    }
  }
};

// + and -: integers are combined in a local as long as they fit, and a
// small result is a shared cell, so that (- n 1), the usual step of a rule,
// makes no cell. A named first number is copied with its name, as before.
template <OperandCheck kCheck, bool (*Overflows)(std::int32_t, std::int32_t, std::int32_t*),
          void (TLvCell::*General)(const TLvCell&)>
TLvCell* FoldIntegersFirst(const TLvBuiltinCall& call) {
  constexpr CombineIntegersFirst<Overflows, General> kCombine;
  if (call.arguments == nullptr) throw ELispMissingArgument();
  const TLvCell* first = IntegerFirstOperand<kCheck>(call, call.arguments);
  if (!first->IsType(TLvTag::Int) || !first->Name().empty())
    return FoldInto<kCheck>(call, CopyToTemp(call.CMM(), first), TLvCell::Cdr(call.arguments), kCombine);
  std::int32_t whole = first->IntValue();
  for (const TLvCell* link = TLvCell::Cdr(call.arguments); link != nullptr; link = TLvCell::Cdr(link)) {
    const TLvCell* value = IntegerFirstOperand<kCheck>(call, link);
    std::int32_t combined = 0;
    if (!value->IsType(TLvTag::Int) || Overflows(whole, value->IntValue(), &combined)) {
      TLvCell* result = NewInt(call.CMM(), whole);
      kCombine(*result, *value);
      return FoldInto<kCheck>(call, result, TLvCell::Cdr(link), kCombine);
    }
    whole = combined;
  }
  return IntResult(call.CMM(), whole);
}

TLvCell* Add(const TLvBuiltinCall& call) {
  return FoldIntegersFirst<OperandCheck::kNamingArguments, AddOverflows, &TLvCell::AddNumber>(call);
}

TLvCell* Subtract(const TLvBuiltinCall& call) {
  return FoldIntegersFirst<OperandCheck::kPlain, SubtractOverflows, &TLvCell::SubtractNumber>(call);
}

TLvCell* Multiply(const TLvBuiltinCall& call) {
  return FoldNumbers<OperandCheck::kPlain>(call,
                                           [](TLvCell& result, const TLvCell& value) { result.MultiplyNumber(value); });
}

TLvCell* Divide(const TLvBuiltinCall& call) {
  return FoldNumbers<OperandCheck::kPlain>(call,
                                           [](TLvCell& result, const TLvCell& value) { result.DivideNumber(value); });
}

// The remainder against the rounded quotient, so (rem 7 2) is -1: stored
// rules were written against this.
TLvCell* Remainder(const TLvBuiltinCall& call) {
  return FoldNumbers<OperandCheck::kPlain>(call, [](TLvCell& result, const TLvCell& divisor) {
    result.DivideNumber(divisor);
    const double quotient = result.RealValue();
    result.SetReal((quotient - std::nearbyint(quotient)) * TLvCell::AsFloat(&divisor));
  });
}

// 1+ and 1-: the argument is evaluated once for the check and once for the
// value. A quoted symbol passes the check and comes back unchanged. A
// variable or a constant gives the same value twice, so it is read once.
TLvCell* Step(const TLvBuiltinCall& call, int step) {
  TLvCell* argument = FirstArgument(call);
  const TLvCell* checked = TLvCell::Eval(argument);
  CheckArgType(call.builtin.checkName, checked, call.arguments, TypeSet(TLvTag::Int, TLvTag::Real, TLvTag::Sym));
  const bool form = argument != nullptr && (argument->IsType(TLvTag::List) || argument->IsType(TLvTag::ListChain));
  const TLvCell* value = form ? TLvCell::Eval(argument) : checked;
  if (value != nullptr && value->IsType(TLvTag::Int) && value->Name().empty()) {
    std::int32_t stepped = 0;
    if (__builtin_add_overflow(value->IntValue(), step, &stepped)) throw ELispIntOverflow();
    return IntResult(call.CMM(), stepped);
  }
  TLvCell* result = CopyToTemp(call.CMM(), value);
  if (result->IsType(TLvTag::Int)) {
    std::int32_t stepped = 0;
    if (__builtin_add_overflow(result->IntValue(), step, &stepped)) throw ELispIntOverflow();
    result->SetInt(stepped);
  } else if (result->IsType(TLvTag::Real)) {
    const double stepped = result->RealValue() + step;
    if (std::isinf(stepped)) throw ELispFloatFault::Overflow();
    result->SetReal(stepped);
  }
  return result;
}

TLvCell* Increment(const TLvBuiltinCall& call) { return Step(call, 1); }
TLvCell* Decrement(const TLvBuiltinCall& call) { return Step(call, -1); }

TLvCell* Complement(const TLvBuiltinCall& call) {
  return NewInt(call.CMM(), ~TLvCell::AsInteger(SingleNumber(call)));
}

TLvCell* Absolute(const TLvBuiltinCall& call) {
  const TLvCell* value = SingleNumber(call);
  if (value->IsType(TLvTag::Real)) return NewReal(call.CMM(), std::fabs(value->RealValue()));
  if (value->IntValue() == kIntMin) throw ELispIntOverflow();
  return NewInt(call.CMM(), value->IntValue() < 0 ? -value->IntValue() : value->IntValue());
}

// The trigonometric functions: results within 1e-14 of zero are cleared, so
// (sin pi) is exactly 0.0. A value outside the domain is a floating-point fault.
template <double (*Function)(double)>
TLvCell* Trigonometric(const TLvBuiltinCall& call) {
  const double result = Function(TLvCell::AsFloat(SingleNumber(call)));
  if (std::isnan(result)) throw ELispFloatFault::InvalidOperation();
  return NewReal(call.CMM(), ZeroIfTiny(result));
}

double Sine(double x) { return std::sin(x); }
double Cosine(double x) { return std::cos(x); }
double Tangent(double x) { return std::tan(x); }
double ArcSine(double x) { return std::asin(x); }
double ArcCosine(double x) { return std::acos(x); }

// One argument: its arc tangent; two: the angle of the point (x = second,
// y = first) in -pi..pi.
TLvCell* ArcTangent(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1, 2});
  const TLvCell* y = TLvCell::Eval(FirstArgument(call));
  CheckArgType(call.builtin.checkName, y, call.arguments, kNumberTypes);
  TLvCell* second = TLvCell::Cdr(call.arguments);
  if (second == nullptr) return NewReal(call.CMM(), ZeroIfTiny(std::atan(TLvCell::AsFloat(y))));
  const TLvCell* x = TLvCell::Eval(TLvCell::Car(second));
  CheckArgType(call.builtin.checkName, x, call.arguments, kNumberTypes);
  return NewReal(call.CMM(), ZeroIfTiny(std::atan2(TLvCell::AsFloat(y), TLvCell::AsFloat(x))));
}

double CheckedReal(double value) {
  if (std::isnan(value)) throw ELispFloatFault::InvalidOperation();
  if (std::isinf(value)) throw ELispFloatFault::Overflow();
  return value;
}

TLvCell* Exponential(const TLvBuiltinCall& call) {
  return NewReal(call.CMM(), CheckedReal(std::exp(TLvCell::AsFloat(SingleNumber(call)))));
}

// base to a whole exponent by squaring and multiplying.
double WholePower(double base, std::int64_t exponent) {
  auto remaining = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
  double result = 1.0;
  for (double factor = base; remaining != 0; remaining >>= 1, factor *= factor)
    if ((remaining & 1) != 0) result *= factor;
  if (exponent >= 0) return result;
  if (result == 0.0) throw ELispFloatFault::ZeroDivide();
  return 1.0 / result;
}

TLvCell* Power(const TLvBuiltinCall& call) {
  CheckArgCount(call.builtin.checkName, call.arguments, 2);
  const TLvCell* base = TLvCell::Eval(FirstArgument(call));
  CheckArgType(call.builtin.checkName, base, call.arguments, kNumberTypes);
  const TLvCell* exponent = TLvCell::Eval(SecondArgument(call));
  CheckArgType(call.builtin.checkName, exponent, call.arguments, kNumberTypes);
  const double b = TLvCell::AsFloat(base);
  const double e = TLvCell::AsFloat(exponent);
  if (e == std::trunc(e) && std::fabs(e) <= kIntMax)
    return NewReal(call.CMM(), CheckedReal(WholePower(b, static_cast<std::int64_t>(e))));
  if (b == 0.0 && e < 0.0) throw ELispFloatFault::ZeroDivide();
  return NewReal(call.CMM(), CheckedReal(std::pow(b, e)));
}

TLvCell* Fix(const TLvBuiltinCall& call) {
  const double truncated = std::trunc(TLvCell::AsFloat(SingleOperand(call)));
  if (truncated < kIntMin || truncated > kIntMax) throw ELispRangeError();
  return NewInt(call.CMM(), static_cast<std::int32_t>(truncated));
}

TLvCell* Float(const TLvBuiltinCall& call) {
  return NewReal(call.CMM(), TLvCell::AsFloat(SingleOperand(call)));
}

TLvCell* Logarithm(const TLvBuiltinCall& call) {
  const double value = TLvCell::AsFloat(SingleOperand(call));
  if (value == 0.0) throw ELispFloatFault::ZeroDivide();
  if (value < 0.0) throw ELispFloatFault::InvalidOperation();
  return NewReal(call.CMM(), std::log(value));
}

TLvCell* SquareRoot(const TLvBuiltinCall& call) {
  const double value = TLvCell::AsFloat(SingleNumber(call));
  if (value < 0.0) throw ELispFloatFault::InvalidOperation();
  return NewReal(call.CMM(), std::sqrt(value));
}

// The integer readings of any number of numbers combined bit by bit; 0 for none.
template <typename Combine>
TLvCell* Bitwise(const TLvBuiltinCall& call, Combine combine) {
  std::int32_t result = 0;
  for (TLvCell* link = call.arguments; link != nullptr; link = TLvCell::Cdr(link)) {
    const TLvCell* value = TLvCell::Eval(TLvCell::Car(link));
    CheckOperand(call.builtin.checkName, value, kNumberTypes);
    const std::int32_t bits = TLvCell::AsInteger(value);
    result = link == call.arguments ? bits : combine(result, bits);
  }
  return NewInt(call.CMM(), result);
}

TLvCell* LogicalAnd(const TLvBuiltinCall& call) {
  return Bitwise(call, [](std::int32_t a, std::int32_t b) { return a & b; });
}

TLvCell* LogicalOr(const TLvBuiltinCall& call) {
  return Bitwise(call, [](std::int32_t a, std::int32_t b) { return a | b; });
}

// A left shift by the count's low five bits; there is no right shift.
TLvCell* Shift(const TLvBuiltinCall& call) {
  CheckArgCount(call.builtin.checkName, call.arguments, 2);
  const TLvCell* value = TLvCell::Eval(FirstArgument(call));
  CheckArgType(call.builtin.checkName, value, call.arguments, TagBit(TLvTag::Int));
  const TLvCell* count = TLvCell::Eval(SecondArgument(call));
  CheckArgType(call.builtin.checkName, count, call.arguments, TagBit(TLvTag::Int));
  const auto bits = static_cast<std::uint32_t>(value->IntValue());
  const auto shift = static_cast<std::uint32_t>(count->IntValue()) & 31u;
  return NewInt(call.CMM(), static_cast<std::int32_t>(bits << shift));
}

// max and min answer a REAL whatever the kinds; 0.0 for no numbers.
template <typename Prefer>
TLvCell* Extreme(const TLvBuiltinCall& call, Prefer prefer) {
  double result = 0.0;
  for (TLvCell* link = call.arguments; link != nullptr; link = TLvCell::Cdr(link)) {
    const TLvCell* value = TLvCell::Eval(TLvCell::Car(link));
    CheckOperand(call.builtin.checkName, value, kNumberTypes);
    const double number = TLvCell::AsFloat(value);
    if (link == call.arguments || prefer(number, result)) result = number;
  }
  return NewReal(call.CMM(), result);
}

TLvCell* Maximum(const TLvBuiltinCall& call) {
  return Extreme(call, [](double candidate, double best) { return candidate > best; });
}

TLvCell* Minimum(const TLvBuiltinCall& call) {
  return Extreme(call, [](double candidate, double best) { return candidate < best; });
}

double CheckedNumberArgument(const TLvBuiltinCall& call) {
  const TLvCell* value = TLvCell::Eval(FirstArgument(call));
  CheckArgCountAndType(call.builtin.checkName, value, call.arguments, kNumberTypes, {1});
  return TLvCell::AsFloat(value);
}

TLvCell* IsNegative(const TLvBuiltinCall& call) { return Truth(CheckedNumberArgument(call) < 0.0); }
TLvCell* IsZero(const TLvBuiltinCall& call) { return Truth(CheckedNumberArgument(call) == 0.0); }

enum class Comparison { kEqual, kLess, kGreater, kLessOrEqual, kGreaterOrEqual, kNotEqual };

constexpr bool Holds(Comparison comparison, int order) {
  switch (comparison) {
    case Comparison::kEqual:
      return order == 0;
    case Comparison::kLess:
      return order < 0;
    case Comparison::kGreater:
      return order > 0;
    case Comparison::kLessOrEqual:
      return order <= 0;
    case Comparison::kGreaterOrEqual:
      return order >= 0;
    case Comparison::kNotEqual:
      return order != 0;
  }
  return false;
}

// = between values that are neither numbers nor strings.
bool OtherKindsEqual(const TLvCell* first, const TLvCell* second) {
  if (first == nullptr || second == nullptr) return first == second;
  switch (first->Tag()) {
    case TLvTag::Nil:
      return second->IsType(TLvTag::Nil);
    case TLvTag::T:
      return second->IsType(TLvTag::T);
    case TLvTag::Sym:
    case TLvTag::Type:
      return TLvCell::PrintString(first) == TLvCell::PrintString(second);
    case TLvTag::Ref:
      return TLvCell::SameReference(*first, *second);
    default:
      return false;
  }
}

// The kind of the first value decides how the two compare. One instance per
// comparison, so that comparing two numbers takes a single test.
template <Comparison kComparison>
TLvCell* Compare(const TLvBuiltinCall& call) {
  const auto [firstLink, secondLink] = ArgumentLinks<2>(call.arguments);
  if (secondLink == nullptr) CheckArgCount(call.builtin.checkName, call.arguments, 2);
  const TLvCell* first = TLvCell::Eval(TLvCell::Car(firstLink));
  const TLvCell* second = TLvCell::Eval(TLvCell::Car(secondLink));
  if (first != nullptr && second != nullptr && first->IsType(TLvTag::Int) && second->IsType(TLvTag::Int)) {
    const std::int32_t a = first->IntValue();
    const std::int32_t b = second->IntValue();
    return Truth(Holds(kComparison, a < b ? -1 : a > b ? 1 : 0));
  }
  if (first != nullptr && (first->IsType(TLvTag::Int) || first->IsType(TLvTag::Real))) {
    const double a = TLvCell::AsFloat(first);
    const double b = TLvCell::AsFloat(second);
    return Truth(Holds(kComparison, a < b ? -1 : a > b ? 1 : 0));
  }
  if (first != nullptr && first->IsType(TLvTag::Str))
    return Truth(
        Holds(kComparison, CompareUtf16Order(TLvCell::PrintString(first), TLvCell::PrintString(second))));
  if constexpr (kComparison == Comparison::kEqual) return Truth(OtherKindsEqual(first, second));
  if constexpr (kComparison == Comparison::kNotEqual)
    return Truth(first != nullptr && second != nullptr && first->IsType(TLvTag::Type) &&
                 TLvCell::PrintString(first) != TLvCell::PrintString(second));
  return nullptr;
}

const TLvBuiltin kNumberBuiltins[] = {
    {"=", "(= arg1 arg2)", "=", Compare<Comparison::kEqual>},
    {"<", "(< arg1 arg2)", "<", Compare<Comparison::kLess>},
    {">", "(> arg1 arg2)", ">", Compare<Comparison::kGreater>},
    {"<=", "(<= arg1 arg2)", "<=", Compare<Comparison::kLessOrEqual>},
    {">=", "(>= arg1 arg2)", ">=", Compare<Comparison::kGreaterOrEqual>},
    {"/=", "(/= arg1 arg2)", "/=", Compare<Comparison::kNotEqual>},
    {"+", "(+ number1..numbern)", "ADD", Add},
    {"-", "(- number1..numbern)", "SUB", Subtract},
    {"*", "(* number1..numbern)", "MUL", Multiply},
    {"/", "(/ number1..numbern)", "DIV", Divide},
    {"1+", "(1+ number)", "1+", Increment},
    {"1-", "(1- number)", "1-", Decrement},
    {"~", "(~ number)", "~", Complement},
    {"abs", "(abs number)", "ABS", Absolute},
    {"sin", "(sin number)", "SIN", Trigonometric<Sine>},
    {"cos", "(cos number)", "COS", Trigonometric<Cosine>},
    {"tan", "(tan number)", "TAN", Trigonometric<Tangent>},
    {"asin", "(asin number)", "ASIN", Trigonometric<ArcSine>},
    {"acos", "(acos number)", "ACOS", Trigonometric<ArcCosine>},
    {"atan", "(atan number [arg2])", "ATAN", ArcTangent},
    {"exp", "(exp number)", "EXP", Exponential},
    {"expt", "(expt base exponent)", "EXPT", Power},
    {"fix", "(fix number)", "FIX", Fix},
    {"float", "(float number)", "FLOAT", Float},
    {"log", "(log number)", "LOG", Logarithm},
    {"logand", "(logand number1 number2)", "LOGAND", LogicalAnd},
    {"logior", "(logior number1 number2)", "LOGIOR", LogicalOr},
    {"lsh", "", "LSH", Shift},
    {"max", "(max numbers)", "MAX", Maximum},
    {"min", "(min numbers)", "MIN", Minimum},
    {"rem", "", "REM", Remainder},
    {"sqrt", "(sqrt number)", "SQRT", SquareRoot},
    {"minusp", "(minusp arg)", "MINUSP", IsNegative},
    {"zerop", "(zorop arg)", "ZEROP", IsZero},
};

}  // namespace

std::span<const TLvBuiltin> NumberBuiltins() { return kNumberBuiltins; }

}  // namespace zo
