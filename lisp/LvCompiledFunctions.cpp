#include "lisp/LvCompiledFunctions.h"

#include "lisp/LispError.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvStackGuard.h"
#include "lisp/LvText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace zo {

using compiled::Integer;
using compiled::kMaxParameters;
using compiled::kMaxSlots;
using compiled::kNilValue;
using compiled::kTrueValue;
using compiled::Real;
using compiled::TBody;
using compiled::TKind;
using compiled::TOp;
using compiled::TShortcut;
using compiled::TValue;

namespace {

// Raised where a body turns out not to be for compiled code.
struct TNotCompilable {};

[[noreturn]] void NotCompilable() { throw TNotCompilable{}; }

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
    {"while", TOp::kWhile, 2, kAny},
    {"repeat", TOp::kRepeat, 2, kAny},
    {"foreach", TOp::kForeach, 3, kAny},
    {"setq", TOp::kAssign, 2, kAny},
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

// Built-ins that compiled code applies to its operands: each evaluates
// every argument, assigns no variable, runs no rule text and answers from
// the values alone (eq and equal compare them, not cells). What a result may
// be: a number or truth, a string, a list (or nil), or any element of a list.
enum class TResult : std::uint8_t { kNumberOrTruth, kText, kList, kElement };

struct TAppliedBuiltin {
  std::string_view name;
  TResult result;
};

constexpr TResult kNumber = TResult::kNumberOrTruth;
constexpr TResult kText = TResult::kText;
constexpr TResult kList = TResult::kList;
constexpr TResult kElement = TResult::kElement;

constexpr TAppliedBuiltin kAppliedBuiltins[] = {
    {"strlen", kNumber},   {"substr", kText},   {"strcat", kText},   {"strcase", kText},  {"itoa", kText},
    {"rtos", kText},       {"atoi", kNumber},   {"atof", kNumber},   {"ascii", kNumber},  {"chr", kText},
    {"abs", kNumber},      {"fix", kNumber},    {"float", kNumber},  {"sqrt", kNumber},   {"max", kNumber},
    {"min", kNumber},      {"rem", kNumber},    {"/", kNumber},      {"eq", kNumber},     {"equal", kNumber},
    {"null", kNumber},     {"numberp", kNumber}, {"zerop", kNumber}, {"minusp", kNumber}, {"atom", kNumber},
    {"length", kNumber},   {"list", kList},     {"cons", kList},     {"append", kList},   {"reverse", kList},
    {"member", kList},     {"assoc", kList},    {"car", kElement},   {"cdr", kElement},   {"cadr", kElement},
    {"cddr", kElement},    {"caddr", kElement}, {"caar", kElement},  {"cdar", kElement},  {"last", kElement},
    {"nth", kElement},
};

// Applied built-ins whose handlers evaluate each of their arguments once,
// in order or after a check of their count, and read none of them as
// written: an applied built-in among their operands may be applied before
// them (kAppliedOperand).
constexpr std::string_view kEvaluatingEachArgument[] = {"list", "strcat", "substr", "itoa", "rtos",
                                                        "atoi", "atof",   "ascii",  "chr"};

// Whether a handler reads the argument at a 0-based position as written:
// strcase takes the truth of its indicator without evaluating it, so a form
// there is true whatever its value would be.
bool ReadAsWritten(std::string_view builtin, std::uint32_t position) { return builtin == "strcase" && position == 1; }

TShortcut ShortcutOf(std::string_view name) {
  if (name == "itoa") return TShortcut::kItoa;
  if (name == "strcat") return TShortcut::kStrcat;
  if (name == "list") return TShortcut::kList;
  if (name == "strlen") return TShortcut::kStrlen;
  if (name == "substr") return TShortcut::kSubstr;
  if (name == "length") return TShortcut::kLength;
  if (name == "cons") return TShortcut::kCons;
  return TShortcut::kNone;
}

// The entry of a table for the built-in that the head names; none for any other head.
template <typename TEntry, std::size_t kSize>
const TEntry* EntryForBuiltin(const TLvCell& head, const TEntry (&table)[kSize]) {
  const TLvBuiltin* builtin = head.Builtin();
  if (builtin == nullptr) return nullptr;
  for (const TEntry& entry : table)
    if (entry.name == builtin->name) return &entry;
  return nullptr;
}

// The "/" of a parameter list, which the local variables follow.
bool IsLocalsSeparator(const TLvCell& entry) { return entry.Name() == "/"; }

// The number of parameters of a function, its local variables not counted.
std::uint32_t ParameterCount(const TLvCell& function) {
  std::uint32_t count = 0;
  for (const TLvCell* entry = TLvCell::Car(&function); entry != nullptr; entry = TLvCell::Cdr(entry)) {
    const TLvCell* parameter = TLvCell::Car(entry);
    if (parameter != nullptr && IsLocalsSeparator(*parameter)) break;
    ++count;
  }
  return count;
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
    bool locals = false;
    for (const TLvCell* entry = TLvCell::Car(&function); entry != nullptr; entry = TLvCell::Cdr(entry)) {
      const TLvCell* parameter = TLvCell::Car(entry);
      if (!locals && parameter != nullptr && IsLocalsSeparator(*parameter)) {
        locals = true;
        continue;
      }
      if (parameter == nullptr || !IsLocalName(parameter->Name()) || parameters_.size() == kMaxSlots ||
          (!locals && parameters_.size() == kMaxParameters) || IsParameter(parameter->Name()))
        NotCompilable();
      parameters_.push_back(parameter->Name());
      body_.parameterNames.push_back(owner_.NameId(parameter->Name()));
      if (!locals) ++body_.parameterCount;
    }
    body_.slotCount = static_cast<std::uint32_t>(parameters_.size());
    const TLvCell* forms = TLvCell::Cdr(&function);
    body_.root = ListLength(forms) == 1 ? Form(TLvCell::Car(forms)) : Sequence(TOp::kProgn, forms);
    MarkHeldValues();
  }

 private:
  std::uint32_t Add(const TBody::TNode& node) {
    const auto operand = [&](std::uint32_t i) { return body_.operands[node.first + i]; };
    // A growth's value is the string it assigns, whatever tests it.
    for (std::uint32_t i = 0; i < node.count; ++i)
      if (TestsForTruth(node, i) && body_.nodes[operand(i)].op != TOp::kGrowText)
        body_.nodes[operand(i)].truthOnly = true;
    body_.nodes.push_back(node);
    bool effects = node.op == TOp::kAssign || node.op == TOp::kGrowText || node.op == TOp::kCall;
    if ((node.op == TOp::kBuiltin && (node.yieldsText || node.yieldsList)) || node.op == TOp::kForeach)
      body_.makesTemporaries = true;
    for (std::uint32_t i = 0; i < node.count; ++i) effects = effects || effects_[operand(i)];
    effects_.push_back(effects);
    bool variable = node.op == TOp::kParameter || node.op == TOp::kVariable || node.op == TOp::kGrowText;
    if ((node.op == TOp::kProgn || node.op == TOp::kAssign || node.op == TOp::kWhile || node.op == TOp::kRepeat ||
         node.op == TOp::kForeach) &&
        node.count > 0)
      variable = variablesValue_[operand(node.count - 1)];
    if (node.op == TOp::kIf) variable = variablesValue_[operand(1)] || (node.count == 3 && variablesValue_[operand(2)]);
    for (std::uint32_t i = 1; node.op == TOp::kCond && i < node.count; i += 2)
      variable = variable || variablesValue_[operand(i)];
    variablesValue_.push_back(variable);
    return static_cast<std::uint32_t>(body_.nodes.size() - 1);
  }

  // Whether a node uses an operand's value only as a truth: the test of if
  // and of a cond clause, and the operands of not, and and or (which answer
  // t or nil).
  static bool TestsForTruth(const TBody::TNode& node, std::uint32_t i) {
    switch (node.op) {
      case TOp::kIf:
      case TOp::kWhile:
        return i == 0;
      case TOp::kCond:
        return i % 2 == 0;
      case TOp::kNot:
      case TOp::kAnd:
      case TOp::kOr:
        return true;
      default:
        return false;
    }
  }

  // A comparison and a call evaluate their operands before they use them,
  // and the value of a variable is the variable's own: an operand assigning
  // it after it is read changes what the interpreter uses, not what
  // compiled code read.
  void CheckOperandsReadTogether(const std::vector<std::uint32_t>& operands) const {
    bool assignsLater = false;
    for (auto operand = operands.rbegin(); operand != operands.rend(); ++operand) {
      if (assignsLater && variablesValue_[*operand]) NotCompilable();
      assignsLater = assignsLater || effects_[*operand];
    }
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
    // A sequence of one form is that form: a loop's pass then costs no step more.
    if (operands.size() == 1) return operands.front();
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
    // A string's name is its text.
    if (form != nullptr && form->IsType(TLvTag::Str)) return Add({TOp::kConstant, compiled::Text(form)});
    // A named constant would pass its name on with its value.
    if (form == nullptr || (!form->Name().empty() && !form->IsType(TLvTag::Sym) && !form->IsType(TLvTag::Ref)))
      NotCompilable();
    switch (form->Tag()) {
      case TLvTag::Int:
        return Add({TOp::kConstant, Integer(form->IntValue())});
      case TLvTag::Real:
        return Add({TOp::kConstant, Real(form->RealValue())});
      case TLvTag::Nil:
        return Add({TOp::kConstant, compiled::kNilCellValue});
      case TLvTag::T:
        return Add({TOp::kConstant, kTrueValue});
      case TLvTag::Sym:
      case TLvTag::Ref:
        return Variable(form->Name());
      case TLvTag::List:
        return Application(*form);
      default:
        NotCompilable();
    }
  }

  // A parameter, a local variable or a foreach variable (the innermost of
  // the name), or a variable of a caller or a global, which the run looks up
  // as the interpreter would.
  std::uint32_t Variable(std::string_view name) {
    if (const std::optional<std::int32_t> slot = Slot(name)) return Add({TOp::kParameter, Integer(*slot)});
    return Add({TOp::kVariable, Integer(static_cast<std::int32_t>(OuterName(name)))});
  }

  bool IsParameter(std::string_view name) const {
    return std::ranges::any_of(parameters_, [name](std::string_view parameter) { return SameName(parameter, name); });
  }

  // The id of a variable bound outside, noted among the body's outer names.
  std::uint32_t OuterName(std::string_view name) {
    if (!IsLocalName(name)) NotCompilable();
    const std::uint32_t id = owner_.NameId(name);
    std::vector<std::uint32_t>& outer = body_.outerNames;
    if (const auto at = std::ranges::lower_bound(outer, id); at == outer.end() || *at != id) outer.insert(at, id);
    return id;
  }

  std::uint32_t Application(const TLvCell& form) {
    TLvCell* head = TLvCell::Car(&form);
    const TLvCell* arguments = TLvCell::Cdr(&form);
    const auto count = static_cast<std::uint32_t>(ListLength(arguments));
    if (head == nullptr) NotCompilable();
    if (head->IsType(TLvTag::Function) || head->IsType(TLvTag::FunctionRef)) return UserCall(*head, arguments, count);
    if (const TAppliedBuiltin* applied = EntryForBuiltin(*head, kAppliedBuiltins))
      return Applied(TOp::kBuiltin, *head, *applied, arguments, count);
    if (IsQuote(*head)) return Quoted(*head, arguments, count);
    const TCompiledBuiltin* builtin = EntryForBuiltin(*head, kCompiledBuiltins);
    if (builtin == nullptr || count < builtin->fewestArguments || count > builtin->mostArguments) NotCompilable();
    if (builtin->op == TOp::kCond) return Cond(arguments);
    if (builtin->op == TOp::kProgn) return Sequence(TOp::kProgn, arguments);
    if (builtin->op == TOp::kAssign) return Assignment(arguments, count);
    if (builtin->op == TOp::kWhile || builtin->op == TOp::kRepeat) return Loop(builtin->op, arguments);
    if (builtin->op == TOp::kForeach) return Foreach(arguments);
    TBody::TNode node{builtin->op, Integer(builtin->step)};
    if (compiled::IsComparison(builtin->op)) node.builtin = head;
    std::vector<std::uint32_t> operands;
    for (const TLvCell* link = arguments; link != nullptr; link = TLvCell::Cdr(link))
      operands.push_back(Form(TLvCell::Car(link)));
    if (compiled::IsComparison(builtin->op)) CheckOperandsReadTogether(operands);
    // 1+ and 1- evaluate their argument for the check and again for the
    // value: twice when that can be seen.
    if (builtin->op == TOp::kStep && effects_[operands[0]]) operands.push_back(operands[0]);
    return WithOperands(node, operands);
  }

  // A built-in of the applied set, applied to its value, handed over as a
  // form (kForm) or applied as its caller's arguments are built
  // (kAppliedOperand). Its operands may not assign or call: how often and in
  // which order its handler evaluates them is its own affair.
  std::uint32_t Applied(TOp op, const TLvCell& head, const TAppliedBuiltin& applied, const TLvCell* arguments,
                        std::uint32_t count) {
    if (count > kMaxParameters) NotCompilable();
    TBody::TNode node{op};
    node.builtin = &head;
    node.yieldsText = op == TOp::kBuiltin && (applied.result == kText || applied.result == kElement);
    node.yieldsList = applied.result == kList;
    node.shortcut = ShortcutOf(applied.name);
    node.valueOfNilFails = applied.name == "append";
    const TOp nested = std::ranges::find(kEvaluatingEachArgument, applied.name) != std::end(kEvaluatingEachArgument)
                           ? TOp::kAppliedOperand
                           : TOp::kForm;
    std::vector<std::uint32_t> operands;
    for (const TLvCell* link = arguments; link != nullptr; link = TLvCell::Cdr(link)) {
      const TLvCell* argument = TLvCell::Car(link);
      const bool written = argument != nullptr && argument->IsType(TLvTag::List) &&
                           ReadAsWritten(applied.name, static_cast<std::uint32_t>(operands.size()));
      // length checks its argument as written, which a form passes, then
      // counts its value: a list built-in's, applied as a value.
      const bool counted = node.shortcut == TShortcut::kLength && count == 1 && YieldsList(argument);
      operands.push_back(written ? Written(*argument) : Argument(argument, counted ? TOp::kBuiltin : nested));
      if (effects_[operands.back()]) NotCompilable();
    }
    return WithOperands(node, operands);
  }

  // Whether a form applies a built-in whose result is a list or nil.
  static bool YieldsList(const TLvCell* form) {
    if (form == nullptr || !form->IsType(TLvTag::List) || TLvCell::Car(form) == nullptr) return false;
    const TAppliedBuiltin* applied = EntryForBuiltin(*TLvCell::Car(form), kAppliedBuiltins);
    return applied != nullptr && applied->result == kList;
  }

  // An argument of an applied built-in as the interpreter hands it over:
  // constants, quoted forms and variables bound outside as written, other
  // applied built-ins as nested (kForm or kAppliedOperand); parameters and
  // every other form as values.
  std::uint32_t Argument(const TLvCell* form, TOp nested) {
    // Nested applied built-ins recurse through here, not through Form.
    CheckStackDepth();
    if (form == nullptr) NotCompilable();
    switch (form->Tag()) {
      case TLvTag::Int:
      case TLvTag::Real:
      case TLvTag::Nil:
      case TLvTag::T:
        // A named constant would pass its name on with its value.
        if (!form->Name().empty()) NotCompilable();
        return Written(*form);
      case TLvTag::Str:
        return Written(*form);
      case TLvTag::Sym:
      case TLvTag::Ref:
        if (IsParameter(form->Name())) return Form(form);
        OuterName(form->Name());
        return Written(*form);
      case TLvTag::List:
        break;
      default:
        NotCompilable();
    }
    const TLvCell* head = TLvCell::Car(form);
    if (head != nullptr) {
      if (const TAppliedBuiltin* applied = EntryForBuiltin(*head, kAppliedBuiltins))
        return Applied(nested, *head, *applied, TLvCell::Cdr(form),
                       static_cast<std::uint32_t>(ListLength(TLvCell::Cdr(form))));
      if (IsQuote(*head)) return Written(*form);
    }
    return Form(form);
  }

  static bool IsQuote(const TLvCell& head) {
    const TLvBuiltin* builtin = head.Builtin();
    return builtin != nullptr && builtin->name == "quote";
  }

  // A quoted datum as a value: quote's handler, applied to it as written.
  std::uint32_t Quoted(const TLvCell& head, const TLvCell* arguments, std::uint32_t count) {
    if (count != 1 || TLvCell::Car(arguments) == nullptr) NotCompilable();
    TBody::TNode node{TOp::kBuiltin};
    node.builtin = &head;
    node.yieldsText = true;
    node.yieldsList = true;
    return WithOperands(node, {Written(*TLvCell::Car(arguments))});
  }

  std::uint32_t Written(const TLvCell& form) {
    TBody::TNode node{TOp::kWritten};
    node.written = &form;
    return Add(node);
  }

  // A loop's test or count, then its forms as one sequence. The test or
  // count is checked as written: any other is an error for the interpreter.
  std::uint32_t Loop(TOp op, const TLvCell* arguments) {
    const TLvCell* head = TLvCell::Car(arguments);
    const TLvTypeSet written = op == TOp::kWhile ? TypeSet(TLvTag::Nil, TLvTag::T, TLvTag::Sym, TLvTag::List)
                                                 : TypeSet(TLvTag::Int, TLvTag::Sym, TLvTag::List);
    if (head == nullptr || !InTypeSet(head->Tag(), written)) NotCompilable();
    return WithOperands({op}, {Form(head), Sequence(TOp::kProgn, TLvCell::Cdr(arguments))});
  }

  // foreach: its variable takes a slot of its own while the body runs, and
  // counts among the parameters: a callee would see it. The variable, the
  // list and the first form of the body are checked as written.
  std::uint32_t Foreach(const TLvCell* arguments) {
    const TLvCell* variable = TLvCell::Car(arguments);
    const TLvCell* list = TLvCell::Car(TLvCell::Cdr(arguments));
    const TLvCell* forms = TLvCell::Cdr(TLvCell::Cdr(arguments));
    const TLvCell* first = TLvCell::Car(forms);
    if (variable == nullptr || !variable->IsType(TLvTag::Sym) || !IsLocalName(variable->Name()) || list == nullptr ||
        first == nullptr || !first->IsType(TLvTag::List) || parameters_.size() == kMaxSlots)
      NotCompilable();
    if (!list->IsType(TLvTag::Sym) && !list->IsType(TLvTag::List)) NotCompilable();
    const std::uint32_t listOperand = Argument(list, TOp::kForm);
    const auto slot = static_cast<std::int32_t>(parameters_.size());
    parameters_.push_back(variable->Name());
    body_.parameterNames.push_back(owner_.NameId(variable->Name()));
    body_.slotCount = std::max(body_.slotCount, static_cast<std::uint32_t>(parameters_.size()));
    const std::uint32_t sequence = Sequence(TOp::kProgn, forms);
    parameters_.pop_back();
    return WithOperands({TOp::kForeach, Integer(slot)}, {listOperand, sequence});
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

  // The slot of a parameter, local or foreach variable (the innermost of
  // the name); none for a variable bound outside.
  std::optional<std::int32_t> Slot(std::string_view name) const {
    for (std::size_t slot = parameters_.size(); slot-- > 0;)
      if (SameName(parameters_[slot], name)) return static_cast<std::int32_t>(slot);
    return std::nullopt;
  }

  // (setq s (strcat s a ...)) with s a slot: kGrowText, whose operand is
  // strcat of a ...; none for any other assignment.
  std::optional<std::uint32_t> GrownText(const TLvCell& target, const TLvCell& value) {
    const std::optional<std::int32_t> slot = Slot(target.Name());
    const TLvCell* head = TLvCell::Car(&value);
    const TLvCell* first = TLvCell::Car(TLvCell::Cdr(&value));
    const TLvCell* rest = TLvCell::Cdr(TLvCell::Cdr(&value));
    const auto isName = [](const TLvCell& cell) { return cell.IsType(TLvTag::Sym) || cell.IsType(TLvTag::Ref); };
    if (!slot || !isName(target) || !value.IsType(TLvTag::List) || head == nullptr || first == nullptr ||
        rest == nullptr || !isName(*first) || Slot(first->Name()) != slot)
      return std::nullopt;
    const TAppliedBuiltin* applied = EntryForBuiltin(*head, kAppliedBuiltins);
    if (applied == nullptr || applied->name != "strcat") return std::nullopt;
    const std::uint32_t added =
        Applied(TOp::kBuiltin, *head, *applied, rest, static_cast<std::uint32_t>(ListLength(rest)));
    TBody::TNode node{TOp::kGrowText, Integer(*slot)};
    node.builtin = head;
    node.yieldsText = true;
    return WithOperands(node, {added});
  }

  // Whether a node's i-th operand's value may be held past its use, when
  // the node's own value may be (held): assigned, passed to a callee or
  // handed to a built-in that may keep it in its result. strcat makes a
  // string of its own; a body's value is copied out by its caller.
  static bool OperandHeld(const TBody::TNode& node, std::uint32_t i, bool held) {
    switch (node.op) {
      case TOp::kProgn:
        return held && i + 1 == node.count;
      case TOp::kIf:
        return held && i > 0;
      case TOp::kCond:
        return held && i % 2 == 1;
      case TOp::kWhile:
      case TOp::kRepeat:
      case TOp::kForeach:
        return held && i == 1;
      case TOp::kAssign:
      case TOp::kCall:
        return true;
      case TOp::kBuiltin:
      case TOp::kForm:
      case TOp::kAppliedOperand:
        return (node.yieldsText || node.yieldsList) && node.shortcut != TShortcut::kStrcat;
      default:
        return false;
    }
  }

  // A slot whose string grows in place must be the only holder of it: each
  // read of the slot whose value may be held becomes kParameterShared, and
  // so does a growth whose value may be.
  void MarkHeldValues() {
    std::array<bool, kMaxSlots> grown{};
    bool any = false;
    for (const TBody::TNode& node : body_.nodes)
      if (node.op == TOp::kGrowText) any = grown[static_cast<std::size_t>(node.constant.integer)] = true;
    if (!any) return;
    std::vector<std::pair<std::uint32_t, bool>> work{{body_.root, false}};
    while (!work.empty()) {
      const auto [index, held] = work.back();
      work.pop_back();
      TBody::TNode& node = body_.nodes[index];
      if (node.op == TOp::kParameter && held && grown[static_cast<std::size_t>(node.constant.integer)])
        node.op = TOp::kParameterShared;
      if (node.op == TOp::kGrowText) node.valueHeld = held;
      for (std::uint32_t i = 0; i < node.count; ++i) {
        // An assignment's targets are not read.
        if (node.op == TOp::kAssign && i % 2 == 0) continue;
        work.emplace_back(body_.operands[node.first + i], OperandHeld(node, i, held));
      }
    }
  }

  // setq of parameters and variables; a literal nil, which only clears a
  // binding, and a function name, which makes an alias, are the interpreter's.
  std::uint32_t Assignment(const TLvCell* arguments, std::uint32_t count) {
    if (count % 2 != 0) NotCompilable();
    if (count == 2 && TLvCell::Car(arguments) != nullptr && TLvCell::Car(TLvCell::Cdr(arguments)) != nullptr)
      if (const std::optional<std::uint32_t> grown =
              GrownText(*TLvCell::Car(arguments), *TLvCell::Car(TLvCell::Cdr(arguments))))
        return *grown;
    std::vector<std::uint32_t> operands;
    for (const TLvCell* link = arguments; link != nullptr; link = TLvCell::Cdr(TLvCell::Cdr(link))) {
      const TLvCell* target = TLvCell::Car(link);
      const TLvCell* value = TLvCell::Car(TLvCell::Cdr(link));
      if (target == nullptr || !(target->IsType(TLvTag::Sym) || target->IsType(TLvTag::Ref)) || value == nullptr ||
          value->IsType(TLvTag::Nil))
        NotCompilable();
      operands.push_back(Variable(target->Name()));
      operands.push_back(Form(value));
    }
    return WithOperands({TOp::kAssign}, operands);
  }

  std::uint32_t UserCall(TLvCell& head, const TLvCell* arguments, std::uint32_t count) {
    TLvCell* callee = owner_.cmm_.FindFunction(head);
    if (callee == nullptr || !callee->IsType(TLvTag::Function) || callee->PoolId() != kFunctionPoolId ||
        ParameterCount(*callee) != count)
      NotCompilable();
    TBody::TNode node{TOp::kCall};
    if (SameName(callee->Name(), TLvCellMemoryManager::kLambdaFunctionName)) owner_.callsALambda_ = true;
    node.callee = owner_.CompileCallee(*callee);
    if (node.callee == nullptr) NotCompilable();
    body_.callees.push_back(node.callee);
    std::vector<std::uint32_t> operands;
    for (const TLvCell* link = arguments; link != nullptr; link = TLvCell::Cdr(link))
      operands.push_back(Form(TLvCell::Car(link)));
    CheckOperandsReadTogether(operands);
    return WithOperands(node, operands);
  }

  TLvCompiledFunctions& owner_;
  TBody& body_;
  std::vector<std::string_view> parameters_;
  // By node: whether evaluating it may assign a variable (a setq or a call),
  // and whether its value may be a variable's own.
  std::vector<bool> effects_;
  std::vector<bool> variablesValue_;
};

TLvCompiledFunctions::TLvCompiledFunctions(TLvCellMemoryManager& cmm)
    : cmm_(cmm), functionPool_(cmm.FunctionPool()) {}

TLvCompiledFunctions::~TLvCompiledFunctions() = default;

TLvCell* TLvCompiledFunctions::TryApplySlowly(TLvCell& function, std::span<TLvCell* const> values) {
  if (values.size() > kMaxParameters) return nullptr;
  // The body first: a function the interpreter runs is known at once.
  TBody* body = Compiled(function);
  if (body == nullptr || body->handsBack) return nullptr;
  if (values.size() != body->parameterCount) return nullptr;
  std::array<TValue, kMaxSlots> arguments;  // only the body's slots are set and read
  for (std::size_t i = values.size(); i < body->slotCount; ++i) arguments[i] = kNilValue;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TLvCell* value = values[i];
    if (value == nullptr) return nullptr;
    // A string's name is its text; any other named value passes its name on.
    if (value->IsType(TLvTag::Str)) {
      arguments[i] = compiled::Text(value);
    } else if (!value->Name().empty()) {
      return nullptr;
    } else if (value->IsType(TLvTag::Int)) {
      arguments[i] = Integer(value->IntValue());
    } else if (value->IsType(TLvTag::Real)) {
      arguments[i] = Real(value->RealValue());
    } else if (value->IsType(TLvTag::List) || value->IsType(TLvTag::ListChain) || value->IsType(TLvTag::Pair)) {
      arguments[i] = compiled::ListValue(value);
    } else {
      return nullptr;
    }
  }
  TValue value = kNilValue;
  try {
    compiled::TRun run(cmm_, names_, outerBindings_, ++runs_);
    value = run.Apply(*body, arguments.data());
  } catch (const compiled::THandBack&) {
    body->handsBack = true;
    return nullptr;
  }
  // A list, made by the run or held by the caller, is handed back as it is,
  // as an interpreted call hands back a list that outlives it.
  if (value.kind == TKind::kList) return const_cast<TLvCell*>(value.list);
  if (value.kind == TKind::kInt)
    if (TLvCell* shared = TLvCell::SharedSmallInt(value.integer)) return shared;
  TLvCell* result = cmm_.NewTempCell(TLvTag::Nil);
  if (value.kind == TKind::kInt) result->SetInt(value.integer);
  if (value.kind == TKind::kReal) result->SetReal(value.real);
  if (value.kind == TKind::kTrue) result->SetTrue();
  if (value.kind == TKind::kText) CopyCell(&cmm_, value.text, result);
  return result;
}

TLvCompiledFunctions::TFunctionVersion TLvCompiledFunctions::VersionOf(const TLvCell& function) {
  const auto serial = [](const TLvCell* cell) { return cell != nullptr ? cell->Serial() : 0; };
  return {function.Serial(), serial(TLvCell::Car(&function)), serial(TLvCell::Cdr(&function))};
}

TLvCompiledFunctions::TBody* TLvCompiledFunctions::Compiled(TLvCell& function) {
  if (functionPoolStamp_ != functionPool_.Stamp()) {
    // Lambdas taken back in turn leave every body standing that calls none.
    if (callsALambda_ || !cmm_.OnlyLambdasTakenBackSince(functionPoolStamp_)) DropStale();
    // Looking the functions up may renew the stamp without changing one.
    functionPoolStamp_ = functionPool_.Stamp();
  }
  if (&function == lastFunction_) return lastBody_;
  lastFunction_ = &function;
  if (const auto found = bodies_.find(&function); found != bodies_.end()) return lastBody_ = found->second.body.get();
  attempt_.clear();
  TBody* body = nullptr;
  try {
    body = CompileCallee(function);
  } catch (const TNotCompilable&) {
  } catch (const ELispStackOverflow&) {
  }
  if (body != nullptr && !CompleteOuterNames()) body = nullptr;
  if (body != nullptr) CompleteTemporaries();
  if (body == nullptr) {
    for (const TLvCell* started : attempt_) bodies_.erase(started);
    bodies_[&function] = {function.Name(), VersionOf(function), nullptr};
  }
  functionPoolStamp_ = functionPool_.Stamp();
  return lastBody_ = body;
}

void TLvCompiledFunctions::DropStale() {
  std::vector<std::unique_ptr<TBody>> dropped;
  const auto drop = [&dropped](auto entry, auto& bodies) {
    dropped.push_back(std::move(entry->second.body));
    return bodies.erase(entry);
  };
  // A lambda's function set aside keeps a body that calls nothing, for when
  // it is named again; its callers, which found it by its name, go.
  std::vector<const TBody*> setAside;
  for (auto entry = bodies_.begin(); entry != bodies_.end();) {
    const TLvCell* cell = cmm_.FunctionPool().FindSymbol(entry->second.name, TagBit(TLvTag::Function));
    const bool current = cell == entry->first && VersionOf(*cell) == entry->second.version;
    const TBody* body = entry->second.body.get();
    const bool keptAside = !current && cmm_.IsSetAside(entry->first) &&
                           VersionOf(*entry->first) == entry->second.version &&
                           (body == nullptr || body->callees.empty());
    if (keptAside && body != nullptr) setAside.push_back(body);
    entry = current || keptAside ? std::next(entry) : drop(entry, bodies_);
  }
  const auto callsDropped = [&dropped, &setAside](const TBody* body) {
    return body != nullptr && std::ranges::any_of(body->callees, [&](const TBody* callee) {
             return std::ranges::find(setAside, callee) != setAside.end() ||
                    std::ranges::any_of(dropped, [callee](const auto& gone) { return gone.get() == callee; });
           });
  };
  // Callers of a body that went or was set aside go, and their callers in turn.
  for (bool more = !dropped.empty() || !setAside.empty(); more;) {
    const std::size_t before = dropped.size();
    for (auto entry = bodies_.begin(); entry != bodies_.end();)
      entry = callsDropped(entry->second.body.get()) ? drop(entry, bodies_) : std::next(entry);
    more = dropped.size() != before;
  }
  if (!dropped.empty()) {
    lastFunction_ = nullptr;
    lastBody_ = nullptr;
  }
}

TLvCompiledFunctions::TBody* TLvCompiledFunctions::CompileCallee(TLvCell& function) {
  if (const auto found = bodies_.find(&function); found != bodies_.end()) return found->second.body.get();
  // Entered before its body is compiled, so that a recursive call finds it.
  TBody& body = *(bodies_[&function] = {function.Name(), VersionOf(function), std::make_unique<TBody>()}).body;
  attempt_.push_back(&function);
  TCompiler(*this, body).Compile(function);
  return &body;
}

std::uint32_t TLvCompiledFunctions::NameId(std::string_view name) {
  std::string key = UpperAscii(name);
  if (const auto found = nameIds_.find(key); found != nameIds_.end()) return found->second;
  const auto id = static_cast<std::uint32_t>(names_.size());
  names_.push_back(key);
  outerBindings_.emplace_back();
  nameIds_.emplace(std::move(key), id);
  return id;
}

void TLvCompiledFunctions::CompleteTemporaries() {
  for (bool grew = true; grew;) {
    grew = false;
    for (const TLvCell* function : attempt_) {
      TBody& body = *bodies_.at(function).body;
      if (body.makesTemporaries) continue;
      body.makesTemporaries = std::ranges::any_of(body.callees, [](const TBody* callee) { return callee->makesTemporaries; });
      grew = grew || body.makesTemporaries;
    }
  }
}

bool TLvCompiledFunctions::CompleteOuterNames() {
  for (bool grew = true; grew;) {
    grew = false;
    for (const TLvCell* function : attempt_) {
      TBody& body = *bodies_.at(function).body;
      for (const TBody* callee : body.callees) {
        if (callee == &body) continue;
        for (const std::uint32_t name : callee->outerNames) {
          if (std::ranges::find(body.parameterNames, name) != body.parameterNames.end()) return false;
          std::vector<std::uint32_t>& outer = body.outerNames;
          if (const auto at = std::ranges::lower_bound(outer, name); at == outer.end() || *at != name) {
            outer.insert(at, name);
            grew = true;
          }
        }
      }
    }
  }
  return true;
}

}  // namespace zo
