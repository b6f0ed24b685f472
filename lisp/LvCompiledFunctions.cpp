#include "lisp/LvCompiledFunctions.h"

#include "lisp/LispError.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvIntegerArithmetic.h"
#include "lisp/LvStackGuard.h"
#include "lisp/LvText.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace zo {
namespace {

// A function with more parameters is left to the interpreter.
constexpr std::size_t kMaxParameters = 8;

enum class TKind : std::uint8_t { kNil, kTrue, kInt, kReal };

struct TValue {
  TKind kind;
  std::int32_t integer;
  double real = 0.0;
};

constexpr TValue kNilValue{TKind::kNil, 0};
constexpr TValue kTrueValue{TKind::kTrue, 0};

enum class TOp : std::uint8_t {
  kConstant,
  kParameter,
  kIf,
  kCond,
  kAnd,
  kOr,
  kNot,
  kProgn,
  kAdd,
  kSubtract,
  kMultiply,
  kStep,
  kLess,
  kGreater,
  kLessOrEqual,
  kGreaterOrEqual,
  kEqual,
  kNotEqual,
  kCall,
};

// Raised where compiled code hands its call back to the interpreter.
struct THandBack {};
// Raised where a body turns out not to be for compiled code.
struct TNotCompilable {};

[[noreturn]] void HandBack() { throw THandBack{}; }
[[noreturn]] void NotCompilable() { throw TNotCompilable{}; }

}  // namespace

struct TLvCompiledFunctions::TBody {
  struct TNode {
    TOp op;
    // A constant's value; a parameter's slot or the step of 1+ and 1- in integer.
    TValue constant = kNilValue;
    // The node's operands: count indexes of nodes from operands[first] on.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    const TBody* callee = nullptr;
  };
  std::vector<TNode> nodes;
  std::vector<std::uint32_t> operands;
  std::uint32_t root = 0;
  // A call of the function handed back once: the interpreter takes its calls
  // from then on, or a recursion that ran out of stack would be tried again
  // at every level of its repetition.
  bool handsBack = false;
};

namespace {

using TBody = TLvCompiledFunctions::TBody;

bool IsTrue(TValue value) { return value.kind != TKind::kNil; }
TValue Truth(bool holds) { return holds ? kTrueValue : kNilValue; }
TValue Integer(std::int32_t value) { return {TKind::kInt, value}; }
TValue Real(double value) { return {TKind::kReal, 0, value}; }

// An integer or real operand; anything else is the interpreter's to report.
TValue Number(TValue value) {
  if (value.kind != TKind::kInt && value.kind != TKind::kReal) HandBack();
  return value;
}
double RealOf(TValue value) { return value.kind == TKind::kInt ? value.integer : value.real; }

// A real result that overflowed is a fault the interpreter reports.
TValue CheckedReal(double value) {
  if (std::isinf(value)) HandBack();
  return Real(value);
}

// A real result of + - * that is whole and within range becomes an integer.
TValue IntegralResult(TValue value) {
  if (value.kind != TKind::kReal) return value;
  const std::optional<std::int32_t> whole = WholeInteger(value.real);
  return whole ? Integer(*whole) : value;
}

TValue Evaluate(const TBody& body, std::uint32_t index, const TValue* frame);

// + and - as the interpreter folds them: integers while both operands are
// integers (an integer result that does not fit is the interpreter's), reals
// from the first real on, the integral-result rule at the end.
template <bool (*Combine)(std::int32_t, std::int32_t, std::int32_t*), typename RealCombine>
TValue Fold(const TBody& body, const TBody::TNode& node, const TValue* frame, RealCombine combineReals) {
  TValue result = Number(Evaluate(body, body.operands[node.first], frame));
  for (std::uint32_t i = 1; i < node.count; ++i) {
    const TValue operand = Number(Evaluate(body, body.operands[node.first + i], frame));
    if (result.kind == TKind::kInt && operand.kind == TKind::kInt) {
      if (Combine(result.integer, operand.integer, &result.integer)) HandBack();
    } else {
      result = CheckedReal(combineReals(RealOf(result), RealOf(operand)));
    }
  }
  return IntegralResult(result);
}

// * multiplies in floating point, with the integral-result rule at the end.
TValue Multiply(const TBody& body, const TBody::TNode& node, const TValue* frame) {
  const TValue first = Number(Evaluate(body, body.operands[node.first], frame));
  if (node.count == 1) return IntegralResult(first);
  double product = RealOf(first);
  for (std::uint32_t i = 1; i < node.count; ++i) {
    product *= RealOf(Number(Evaluate(body, body.operands[node.first + i], frame)));
    if (std::isinf(product)) HandBack();
  }
  return IntegralResult(Real(product));
}

// Numbers compare as reals, exactly as integers too.
template <typename Holds>
TValue Compare(const TBody& body, const TBody::TNode& node, const TValue* frame, Holds holds) {
  const TValue a = Number(Evaluate(body, body.operands[node.first], frame));
  const TValue b = Number(Evaluate(body, body.operands[node.first + 1], frame));
  if (a.kind == TKind::kInt && b.kind == TKind::kInt) return Truth(holds(a.integer, b.integer));
  return Truth(holds(RealOf(a), RealOf(b)));
}

TValue Call(const TBody& body, const TBody::TNode& node, const TValue* frame) {
  std::array<TValue, kMaxParameters> arguments;  // only the first count are set and read
  for (std::uint32_t i = 0; i < node.count; ++i)
    arguments[i] = Evaluate(body, body.operands[node.first + i], frame);
  return Evaluate(*node.callee, node.callee->root, arguments.data());
}

TValue Evaluate(const TBody& body, std::uint32_t index, const TValue* frame) {
  const TBody::TNode& node = body.nodes[index];
  if (node.op == TOp::kConstant) return node.constant;
  if (node.op == TOp::kParameter) return frame[node.constant.integer];
  // A runaway recursion stops here, to be repeated by the interpreter.
  CheckStackDepth();
  const auto operand = [&](std::uint32_t i) { return Evaluate(body, body.operands[node.first + i], frame); };
  switch (node.op) {
    case TOp::kIf:
      if (IsTrue(operand(0))) return operand(1);
      return node.count == 3 ? operand(2) : kNilValue;
    case TOp::kCond:
      for (std::uint32_t i = 0; i < node.count; i += 2)
        if (IsTrue(operand(i))) return operand(i + 1);
      return kNilValue;
    case TOp::kAnd:
      for (std::uint32_t i = 0; i < node.count; ++i)
        if (!IsTrue(operand(i))) return kNilValue;
      return kTrueValue;
    case TOp::kOr:
      for (std::uint32_t i = 0; i < node.count; ++i)
        if (IsTrue(operand(i))) return kTrueValue;
      return kNilValue;
    case TOp::kNot:
      return Truth(!IsTrue(operand(0)));
    case TOp::kProgn: {
      TValue value = kNilValue;
      for (std::uint32_t i = 0; i < node.count; ++i) value = operand(i);
      return value;
    }
    case TOp::kAdd:
      return Fold<AddOverflows>(body, node, frame, [](double a, double b) { return a + b; });
    case TOp::kSubtract:
      return Fold<SubtractOverflows>(body, node, frame, [](double a, double b) { return a - b; });
    case TOp::kMultiply:
      return Multiply(body, node, frame);
    case TOp::kStep: {
      // 1+ and 1- keep a real a real, whole or not.
      const TValue value = Number(operand(0));
      if (value.kind == TKind::kReal) return CheckedReal(value.real + node.constant.integer);
      std::int32_t stepped = 0;
      if (AddOverflows(value.integer, node.constant.integer, &stepped)) HandBack();
      return Integer(stepped);
    }
    case TOp::kLess:
      return Compare(body, node, frame, [](auto a, auto b) { return a < b; });
    case TOp::kGreater:
      return Compare(body, node, frame, [](auto a, auto b) { return a > b; });
    case TOp::kLessOrEqual:
      return Compare(body, node, frame, [](auto a, auto b) { return a <= b; });
    case TOp::kGreaterOrEqual:
      return Compare(body, node, frame, [](auto a, auto b) { return a >= b; });
    case TOp::kEqual:
      return Compare(body, node, frame, [](auto a, auto b) { return a == b; });
    case TOp::kNotEqual:
      return Compare(body, node, frame, [](auto a, auto b) { return a != b; });
    case TOp::kCall:
      return Call(body, node, frame);
    case TOp::kConstant:
    case TOp::kParameter:
      break;
  }
  HandBack();
}

// How a built-in of the compiled set is compiled: its operation and the
// argument counts it takes without raising an error.
struct TCompiledBuiltin {
  std::string_view name;
  TOp op;
  std::uint32_t fewestArguments;
  std::uint32_t mostArguments;
  std::int32_t step = 0;
};

constexpr std::uint32_t kAny = 0xFFFFFFFF;

constexpr TCompiledBuiltin kCompiledBuiltins[] = {
    {"if", TOp::kIf, 2, 3},
    {"cond", TOp::kCond, 0, kAny},
    {"and", TOp::kAnd, 0, kAny},
    {"or", TOp::kOr, 0, kAny},
    {"not", TOp::kNot, 1, 1},
    {"progn", TOp::kProgn, 0, kAny},
    {"+", TOp::kAdd, 1, kAny},
    {"-", TOp::kSubtract, 1, kAny},
    {"*", TOp::kMultiply, 1, kAny},
    {"1+", TOp::kStep, 1, 1, 1},
    {"1-", TOp::kStep, 1, 1, -1},
    {"<", TOp::kLess, 2, 2},
    {">", TOp::kGreater, 2, 2},
    {"<=", TOp::kLessOrEqual, 2, 2},
    {">=", TOp::kGreaterOrEqual, 2, 2},
    {"=", TOp::kEqual, 2, 2},
    {"/=", TOp::kNotEqual, 2, 2},
};

const TCompiledBuiltin* FindCompiledBuiltin(const TLvCell& head) {
  const TLvBuiltin* builtin = head.Builtin();
  if (builtin == nullptr) return nullptr;
  for (const TCompiledBuiltin& entry : kCompiledBuiltins)
    if (entry.name == builtin->name) return &entry;
  return nullptr;
}

// The names the interpreter looks up in the running function's own level:
// others ("$" globals, NIL, T, numbers and signs) it looks up elsewhere.
bool IsLocalName(std::string_view name) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return !name.empty() && letter(name.front()) && name.back() != '$' && !SameName(name, "T") &&
         !SameName(name, "NIL");
}

}  // namespace

class TLvCompiledFunctions::TCompiler {
 public:
  TCompiler(TLvCompiledFunctions& owner, TBody& body) : owner_(owner), body_(body) {}

  void Compile(const TLvCell& function) {
    for (const TLvCell* entry = TLvCell::Car(&function); entry != nullptr; entry = TLvCell::Cdr(entry)) {
      const TLvCell* parameter = TLvCell::Car(entry);
      // Local variables, after "/", are for bodies that assign them.
      if (parameter == nullptr || !IsLocalName(parameter->Name()) || parameters_.size() == kMaxParameters)
        NotCompilable();
      for (const std::string_view other : parameters_)
        if (SameName(other, parameter->Name())) NotCompilable();
      parameters_.push_back(parameter->Name());
    }
    const TLvCell* forms = TLvCell::Cdr(&function);
    body_.root = ListLength(forms) == 1 ? Form(TLvCell::Car(forms)) : Sequence(TOp::kProgn, forms);
  }

 private:
  std::uint32_t Add(const TBody::TNode& node) {
    body_.nodes.push_back(node);
    return static_cast<std::uint32_t>(body_.nodes.size() - 1);
  }

  // A node whose operands are the forms of a sequence (a body, a progn, a
  // clause). A string or real constant before the last form evaluates to
  // itself and is dropped: a documentation string keeps no body from
  // being compiled.
  std::uint32_t Sequence(TOp op, const TLvCell* chain) {
    std::vector<std::uint32_t> operands;
    for (const TLvCell* link = chain; link != nullptr; link = TLvCell::Cdr(link)) {
      const TLvCell* form = TLvCell::Car(link);
      const bool dropped =
          TLvCell::Cdr(link) != nullptr && form != nullptr && (form->IsType(TLvTag::Str) || form->IsType(TLvTag::Real));
      if (!dropped) operands.push_back(Form(form));
    }
    return WithOperands({op}, operands);
  }

  std::uint32_t WithOperands(TBody::TNode node, const std::vector<std::uint32_t>& operands) {
    node.first = static_cast<std::uint32_t>(body_.operands.size());
    node.count = static_cast<std::uint32_t>(operands.size());
    body_.operands.insert(body_.operands.end(), operands.begin(), operands.end());
    return Add(node);
  }

  std::uint32_t Form(const TLvCell* form) {
    CheckStackDepth();
    // A named constant would pass its name on with its value.
    if (form == nullptr || (!form->Name().empty() && !form->IsType(TLvTag::Sym) && !form->IsType(TLvTag::Ref)))
      NotCompilable();
    switch (form->Tag()) {
      case TLvTag::Int:
        return Add({TOp::kConstant, Integer(form->IntValue())});
      case TLvTag::Real:
        return Add({TOp::kConstant, Real(form->RealValue())});
      case TLvTag::Nil:
        return Add({TOp::kConstant, kNilValue});
      case TLvTag::T:
        return Add({TOp::kConstant, kTrueValue});
      case TLvTag::Sym:
      case TLvTag::Ref:
        return Parameter(form->Name());
      case TLvTag::List:
        return Application(*form);
      default:
        NotCompilable();
    }
  }

  std::uint32_t Parameter(std::string_view name) {
    for (std::size_t slot = 0; slot < parameters_.size(); ++slot)
      if (SameName(parameters_[slot], name)) return Add({TOp::kParameter, Integer(static_cast<std::int32_t>(slot))});
    // A variable of a caller or a global: the interpreter's lookup decides.
    NotCompilable();
  }

  std::uint32_t Application(const TLvCell& form) {
    TLvCell* head = TLvCell::Car(&form);
    const TLvCell* arguments = TLvCell::Cdr(&form);
    const auto count = static_cast<std::uint32_t>(ListLength(arguments));
    if (head == nullptr) NotCompilable();
    if (head->IsType(TLvTag::Function) || head->IsType(TLvTag::FunctionRef)) return UserCall(*head, arguments, count);
    const TCompiledBuiltin* builtin = FindCompiledBuiltin(*head);
    if (builtin == nullptr || count < builtin->fewestArguments || count > builtin->mostArguments) NotCompilable();
    if (builtin->op == TOp::kCond) return Cond(arguments);
    if (builtin->op == TOp::kProgn) return Sequence(TOp::kProgn, arguments);
    TBody::TNode node{builtin->op, Integer(builtin->step)};
    std::vector<std::uint32_t> operands;
    for (const TLvCell* link = arguments; link != nullptr; link = TLvCell::Cdr(link))
      operands.push_back(Form(TLvCell::Car(link)));
    return WithOperands(node, operands);
  }

  // A clause's test, then its forms as one sequence (none give nil).
  std::uint32_t Cond(const TLvCell* clauses) {
    std::vector<std::uint32_t> operands;
    for (const TLvCell* link = clauses; link != nullptr; link = TLvCell::Cdr(link)) {
      const TLvCell* clause = TLvCell::Car(link);
      if (clause == nullptr || !clause->IsType(TLvTag::List)) NotCompilable();
      operands.push_back(Form(TLvCell::Car(clause)));
      operands.push_back(Sequence(TOp::kProgn, TLvCell::Cdr(clause)));
    }
    return WithOperands({TOp::kCond}, operands);
  }

  std::uint32_t UserCall(TLvCell& head, const TLvCell* arguments, std::uint32_t count) {
    TLvCell* callee = owner_.cmm_.FindFunction(head);
    if (callee == nullptr || !callee->IsType(TLvTag::Function) || callee->PoolId() != kFunctionPoolId ||
        ListLength(TLvCell::Car(callee)) != static_cast<int>(count))
      NotCompilable();
    TBody::TNode node{TOp::kCall};
    node.callee = owner_.CompileCallee(*callee);
    if (node.callee == nullptr) NotCompilable();
    std::vector<std::uint32_t> operands;
    for (const TLvCell* link = arguments; link != nullptr; link = TLvCell::Cdr(link))
      operands.push_back(Form(TLvCell::Car(link)));
    return WithOperands(node, operands);
  }

  TLvCompiledFunctions& owner_;
  TBody& body_;
  std::vector<std::string_view> parameters_;
};

TLvCompiledFunctions::TLvCompiledFunctions(TLvCellMemoryManager& cmm) : cmm_(cmm) {}

TLvCompiledFunctions::~TLvCompiledFunctions() = default;

TLvCell* TLvCompiledFunctions::TryApply(TLvCell& function, std::span<TLvCell* const> values) {
  if (values.size() > kMaxParameters) return nullptr;
  // The body first: a function the interpreter runs is known at once.
  TBody* body = Compiled(function);
  if (body == nullptr || body->handsBack) return nullptr;
  std::array<TValue, kMaxParameters> arguments;  // only the first values.size() are set and read
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TLvCell* value = values[i];
    if (value == nullptr || !value->Name().empty()) return nullptr;
    if (value->IsType(TLvTag::Int)) {
      arguments[i] = Integer(value->IntValue());
    } else if (value->IsType(TLvTag::Real)) {
      arguments[i] = Real(value->RealValue());
    } else {
      return nullptr;
    }
  }
  TValue value = kNilValue;
  try {
    value = Evaluate(*body, body->root, arguments.data());
  } catch (const THandBack&) {
    body->handsBack = true;
    return nullptr;
  } catch (const ELispStackOverflow&) {
    body->handsBack = true;
    return nullptr;
  }
  TLvCell* result = cmm_.NewTempCell(TLvTag::Nil);
  if (value.kind == TKind::kInt) result->SetInt(value.integer);
  if (value.kind == TKind::kReal) result->SetReal(value.real);
  if (value.kind == TKind::kTrue) result->SetTrue();
  return result;
}

TLvCompiledFunctions::TBody* TLvCompiledFunctions::Compiled(TLvCell& function) {
  if (functionPoolStamp_ != cmm_.FunctionPool().Stamp()) {
    bodies_.clear();
    lastFunction_ = nullptr;
  }
  if (&function == lastFunction_) return lastBody_;
  lastFunction_ = &function;
  if (const auto found = bodies_.find(&function); found != bodies_.end()) return lastBody_ = found->second.get();
  attempt_.clear();
  TBody* body = nullptr;
  try {
    body = CompileCallee(function);
  } catch (const TNotCompilable&) {
  } catch (const ELispStackOverflow&) {
  }
  if (body == nullptr) {
    for (const TLvCell* started : attempt_) bodies_.erase(started);
    bodies_[&function] = nullptr;
  }
  // Looking callees up may renew the pool's stamp without changing a function.
  functionPoolStamp_ = cmm_.FunctionPool().Stamp();
  return lastBody_ = body;
}

TLvCompiledFunctions::TBody* TLvCompiledFunctions::CompileCallee(TLvCell& function) {
  if (const auto found = bodies_.find(&function); found != bodies_.end()) return found->second.get();
  // Entered before its body is compiled, so that a recursive call finds it.
  TBody& body = *(bodies_[&function] = std::make_unique<TBody>());
  attempt_.push_back(&function);
  TCompiler(*this, body).Compile(function);
  return &body;
}

}  // namespace zo
