// Built-ins that compute with numbers and compare values.

#include "lisp/LispError.h"
#include "lisp/LvArgumentChecks.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvText.h"

#include <cmath>
#include <cstdint>

namespace zo {
namespace {

enum class Arithmetic { kAdd, kSubtract, kMultiply, kDivide };

// A REAL within 1e-8 of a whole number below 2147483647 in magnitude becomes that INT.
void ApplyIntegralResult(TLvCell& result) {
  if (!result.IsType(TLvTag::Real)) return;
  const double value = result.RealValue();
  if (std::fabs(value - std::trunc(value)) < 1e-8 && std::fabs(value) < 2147483647.0)
    result.SetInt(static_cast<std::int32_t>(std::nearbyint(value)));
}

TLvCell* Calculate(const TLvBuiltinCall& call, Arithmetic operation) {
  if (call.arguments == nullptr) throw ELispMissingArgument();
  TLvCell* result = call.CMM().NewTempCell(TLvTag::Real);
  for (TLvCell* link = call.arguments; link != nullptr; link = TLvCell::Cdr(link)) {
    TLvCell* value = TLvCell::Eval(TLvCell::Car(link));
    if (operation == Arithmetic::kAdd) {
      CheckArgType(call.builtin.checkName, value, call.arguments, kNumberTypes);
    } else {
      CheckOperand(call.builtin.checkName, value, kNumberTypes);
    }
    if (link == call.arguments) {
      CopyCell(&call.CMM(), value, result);
      continue;
    }
    switch (operation) {
      case Arithmetic::kAdd:
        result->AddNumber(*value);
        break;
      case Arithmetic::kSubtract:
        result->SubtractNumber(*value);
        break;
      case Arithmetic::kMultiply:
        result->MultiplyNumber(*value);
        break;
      case Arithmetic::kDivide:
        result->DivideNumber(*value);
        break;
    }
  }
  ApplyIntegralResult(*result);
  return result;
}

TLvCell* Add(const TLvBuiltinCall& call) { return Calculate(call, Arithmetic::kAdd); }
TLvCell* Subtract(const TLvBuiltinCall& call) { return Calculate(call, Arithmetic::kSubtract); }
TLvCell* Multiply(const TLvBuiltinCall& call) { return Calculate(call, Arithmetic::kMultiply); }
TLvCell* Divide(const TLvBuiltinCall& call) { return Calculate(call, Arithmetic::kDivide); }

// 1+ and 1-: the argument is evaluated once for the check and once for the
// value. A quoted symbol passes the check and comes back unchanged.
TLvCell* Step(const TLvBuiltinCall& call, int step) {
  TLvCell* argument = TLvCell::Car(call.arguments);
  CheckArgType(call.builtin.checkName, TLvCell::Eval(argument), call.arguments,
               TypeSet(TLvTag::Int, TLvTag::Real, TLvTag::Sym));
  TLvCell* result = call.CMM().NewTempCell(TLvTag::Nil);
  CopyCell(&call.CMM(), TLvCell::Eval(argument), result);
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

enum class Comparison { kEqual, kLess, kGreater, kLessOrEqual, kGreaterOrEqual, kNotEqual };

bool Holds(Comparison comparison, int order) {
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

// The kind of the first value decides how the two compare.
TLvCell* Compare(const TLvBuiltinCall& call, Comparison comparison) {
  CheckArgCount(call.builtin.checkName, call.arguments, 2);
  const TLvCell* first = TLvCell::Eval(TLvCell::Car(call.arguments));
  const TLvCell* second = TLvCell::Eval(TLvCell::Car(TLvCell::Cdr(call.arguments)));
  bool holds = false;
  if (first != nullptr && (first->IsType(TLvTag::Int) || first->IsType(TLvTag::Real))) {
    const double a = TLvCell::AsFloat(first);
    const double b = TLvCell::AsFloat(second);
    holds = Holds(comparison, a < b ? -1 : a > b ? 1 : 0);
  } else if (first != nullptr && first->IsType(TLvTag::Str)) {
    holds = Holds(comparison, CompareUtf16Order(TLvCell::PrintString(first), TLvCell::PrintString(second)));
  } else if (comparison == Comparison::kEqual) {
    holds = OtherKindsEqual(first, second);
  } else if (comparison == Comparison::kNotEqual) {
    holds = first != nullptr && second != nullptr && first->IsType(TLvTag::Type) &&
            TLvCell::PrintString(first) != TLvCell::PrintString(second);
  }
  return holds ? TLvCell::SharedTrue() : nullptr;
}

TLvCell* Equal(const TLvBuiltinCall& call) { return Compare(call, Comparison::kEqual); }
TLvCell* Less(const TLvBuiltinCall& call) { return Compare(call, Comparison::kLess); }
TLvCell* Greater(const TLvBuiltinCall& call) { return Compare(call, Comparison::kGreater); }
TLvCell* LessOrEqual(const TLvBuiltinCall& call) { return Compare(call, Comparison::kLessOrEqual); }
TLvCell* GreaterOrEqual(const TLvBuiltinCall& call) { return Compare(call, Comparison::kGreaterOrEqual); }
TLvCell* NotEqual(const TLvBuiltinCall& call) { return Compare(call, Comparison::kNotEqual); }

const TLvBuiltin kNumberBuiltins[] = {
    {"=", "(= arg1 arg2)", "=", Equal},
    {"<", "(< arg1 arg2)", "<", Less},
    {">", "(> arg1 arg2)", ">", Greater},
    {"<=", "(<= arg1 arg2)", "<=", LessOrEqual},
    {">=", "(>= arg1 arg2)", ">=", GreaterOrEqual},
    {"/=", "(/= arg1 arg2)", "/=", NotEqual},
    {"+", "(+ number1..numbern)", "ADD", Add},
    {"-", "(- number1..numbern)", "SUB", Subtract},
    {"*", "(* number1..numbern)", "MUL", Multiply},
    {"/", "(/ number1..numbern)", "DIV", Divide},
    {"1+", "(1+ number)", "1+", Increment},
    {"1-", "(1- number)", "1-", Decrement},
};

}  // namespace

std::span<const TLvBuiltin> NumberBuiltins() { return kNumberBuiltins; }

}  // namespace zo
