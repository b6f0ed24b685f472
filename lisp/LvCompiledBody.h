#pragma once
// The compiled body of a user function and the run that evaluates one. Its
// values are nil, t, integers, reals, strings and lists, which it hands to
// the built-ins it applies as argument forms that evaluate to them. Whenever
// a value would leave them, an operation would fail or warn or the stack
// runs low, the run raises THandBack after putting back every variable it
// assigned, so that the interpreter can repeat the call from its argument
// values and report whatever it reports.

#include "lisp/LvCellMemoryManager.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zo {

class TLvCell;

namespace compiled {

// A function with more parameters, or more parameters and local variables
// together, is left to the interpreter.
inline constexpr std::size_t kMaxParameters = 8;
inline constexpr std::size_t kMaxSlots = 16;

enum class TKind : std::uint8_t { kNil, kTrue, kInt, kReal, kText, kList };

// Without default values: a call's frame of slots is filled as far as its
// function uses them, and zeroing all of them cost every call.
struct TValue {
  TKind kind;
  std::int32_t integer;
  union {
    double real;
    // A string cell, or a list (or pair) cell, that nothing changes while
    // the run lasts: a constant of a body, an argument, a variable's value
    // or a built-in's result.
    const TLvCell* text;
    const TLvCell* list;
  };
};

// nil as the interpreter has it: no cell (an empty result, a variable not
// yet assigned), or a cell of nil (nil as written, not's answer, an element
// of a list), which = tells apart. The integer field marks the cell.
inline constexpr TValue kNilValue{TKind::kNil, 0, {}};
inline constexpr TValue kNilCellValue{TKind::kNil, 1, {}};
inline constexpr TValue kTrueValue{TKind::kTrue, 0, {}};
// A slot's string that only the slot holds: a cell the run made for it,
// which may grow in place. The integer field of a string marks it.
inline constexpr std::int32_t kOwnText = 1;
inline TValue Integer(std::int32_t value) { return {TKind::kInt, value, {}}; }
inline TValue Real(double value) { return {TKind::kReal, 0, {value}}; }
inline TValue Text(const TLvCell* cell) {
  TValue value{TKind::kText, 0, {}};
  value.text = cell;
  return value;
}
inline TValue ListValue(const TLvCell* cell) {
  TValue value{TKind::kList, 0, {}};
  value.list = cell;
  return value;
}

enum class TOp : std::uint8_t {
  kConstant,
  kParameter,
  kVariable,  // a variable bound outside the function: a caller's or a global
  kAssign,
  kIf,
  kCond,
  kAnd,
  kOr,
  kNot,
  kProgn,
  kWhile,
  kRepeat,
  kForeach,
  kAdd,
  kSubtract,
  kMultiply,
  kStep,
  // The six comparisons, in one run (IsComparison).
  kLess,
  kGreater,
  kLessOrEqual,
  kGreaterOrEqual,
  kEqual,
  kNotEqual,
  kCall,
  // A built-in of the applied set (LvCompiledFunctions.cpp), applied to its
  // operands: values, and forms handed over as written (kForm, kWritten).
  kBuiltin,
  // An operand of an applied built-in that its handler evaluates: another
  // applied built-in, built as a form of the operands' cells, whose values
  // may be lists; and a cell of the body as written (a constant, a quoted
  // form, a variable bound outside).
  kForm,
  kWritten,
  // An operand of an applied built-in that evaluates each of its arguments
  // once, reading none as written: another applied built-in, applied while
  // the arguments are built and handed over as its result.
  kAppliedOperand,
  // (setq s (strcat s ...)) onto a slot: the string only the slot holds
  // grows in place by its one operand, strcat of the rest.
  kGrowText,
  // A read of such a slot whose value may be held past its use (assigned,
  // passed on, put in a list): the slot's string is no longer its own.
  kParameterShared,
};

constexpr bool IsComparison(TOp op) { return op >= TOp::kLess && op <= TOp::kNotEqual; }

// Applied built-ins whose result a run makes itself when the operands are of
// the usual kinds (itoa of an integer, strcat of strings and of itoa's digits,
// list of values the run made), as their handlers would, sparing the argument
// list and the handler; any other operands go to the handler.
// strlen, substr, itoa and cons of a number onto a list are made so from
// values read without evaluating anything (parameters, constants), and length from
// a list a parameter holds or a list built-in gives, sparing the operands'
// cells too.
enum class TShortcut : std::uint8_t { kNone, kItoa, kStrcat, kList, kStrlen, kSubstr, kLength, kCons };

struct TBody {
  struct TNode {
    TOp op;
    // A constant's value; a parameter's, local variable's or foreach
    // variable's slot, a variable's name id or the step of 1+ and 1- in
    // integer.
    TValue constant = kNilValue;
    // The node's operands: count indexes of nodes from operands[first] on.
    // An assignment's are pairs of a parameter or variable node and a value.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    const TBody* callee = nullptr;
    // The built-in of kBuiltin, kForm and kAppliedOperand, and of a
    // comparison, which applies it to operands that are not both numbers;
    // whether its result may be a string or a list, and whether only its
    // truth is used.
    const TLvCell* builtin = nullptr;
    bool yieldsText = false;
    bool yieldsList = false;
    bool truthOnly = false;
    TShortcut shortcut = TShortcut::kNone;
    // append skips an argument written as nil but fails on one whose value
    // is nil: such a value goes back to the interpreter to report.
    bool valueOfNilFails = false;
    // kGrowText whose value may be held past its use, as kParameterShared's.
    bool valueHeld = false;
    // kWritten's cell.
    const TLvCell* written = nullptr;
  };
  std::vector<TNode> nodes;
  std::vector<std::uint32_t> operands;
  std::uint32_t root = 0;
  // The slots of a call: the parameters, then the local variables (nil
  // until assigned) and the variables of foreach loops.
  std::uint32_t parameterCount = 0;
  std::uint32_t slotCount = 0;
  // Name ids of the parameters and local variables, and of the variables
  // bound outside that the body or a function it calls reads or assigns
  // (sorted).
  std::vector<std::uint32_t> parameterNames;
  std::vector<std::uint32_t> outerNames;
  std::vector<const TBody*> callees;
  // Whether a run of the body leaves cells in the temporary pool (the
  // strings and lists its built-ins and callees make, the lists foreach
  // walks), which a call reclaims when it returns and a loop at each pass.
  bool makesTemporaries = false;
  // A call of the function handed back once: the interpreter takes its calls
  // from then on, or a recursion that ran out of stack would be tried again
  // at every level of its repetition.
  bool handsBack = false;
};

// Raised where compiled code hands its call back to the interpreter.
struct THandBack {};

// A variable bound outside, as one run finds it: a run finds every name
// once, since only the interpreter binds names and it waits for the run.
struct TOuterBinding {
  TLvCell* symbol = nullptr;
  std::uint64_t run = 0;
  // The value before the run's first assignment, to put back on hand-back.
  bool saved = false;
  TValue original = kNilValue;
};

class TRun {
 public:
  // names and bindings are indexed by name id; bindings outlive the run,
  // which tells its own from older ones by its number.
  TRun(TLvCellMemoryManager& cmm, const std::vector<std::string>& names, std::vector<TOuterBinding>& bindings,
       std::uint64_t number)
      : cmm_(cmm),
        names_(names),
        bindings_(bindings),
        number_(number) {}
  TRun(const TRun&) = delete;
  TRun& operator=(const TRun&) = delete;

  // The value of the body applied to the arguments (one per parameter, in
  // a frame of kMaxSlots). Raises THandBack with the variables put back.
  TValue Apply(const TBody& body, TValue* arguments);

 private:
  // Constants and parameter reads, most of a body's nodes, are answered
  // where they are read; the rest cost a call of EvaluateNode.
  [[gnu::always_inline]] TValue Evaluate(const TBody& body, std::uint32_t index, TValue* frame) {
    const TBody::TNode& node = body.nodes[index];
    if (node.op == TOp::kParameter) return frame[node.constant.integer];
    if (node.op == TOp::kConstant) return node.constant;
    return EvaluateNode(body, node, frame);
  }
  TValue EvaluateNode(const TBody& body, const TBody::TNode& node, TValue* frame);
  // Inline in the arithmetic: out of line, it made fib over reals 3 % slower.
  [[gnu::always_inline]] TValue Operand(const TBody& body, const TBody::TNode& node, std::uint32_t i, TValue* frame) {
    return Evaluate(body, body.operands[node.first + i], frame);
  }
  // What EvaluateNode dispatches to. Those it would otherwise take in are
  // kept out of line, so that the dispatch needs no frame of its own.
  TValue If(const TBody& body, const TBody::TNode& node, TValue* frame);
  TValue Cond(const TBody& body, const TBody::TNode& node, TValue* frame);
  TValue And(const TBody& body, const TBody::TNode& node, TValue* frame);
  TValue Or(const TBody& body, const TBody::TNode& node, TValue* frame);
  TValue Not(const TBody& body, const TBody::TNode& node, TValue* frame);
  TValue Progn(const TBody& body, const TBody::TNode& node, TValue* frame);
  TValue Step(const TBody& body, const TBody::TNode& node, TValue* frame);
  TValue ParameterShared(const TBody::TNode& node, TValue* frame);
  template <bool (*Combine)(std::int32_t, std::int32_t, std::int32_t*), typename RealCombine>
  [[gnu::noinline]] TValue Fold(const TBody& body, const TBody::TNode& node, TValue* frame, RealCombine combineReals);
  [[gnu::noinline]] TValue Multiply(const TBody& body, const TBody::TNode& node, TValue* frame);
  template <typename Holds>
  [[gnu::noinline]] TValue Compare(const TBody& body, const TBody::TNode& node, TValue* frame, Holds holds);
  [[gnu::noinline]] TValue Call(const TBody& body, const TBody::TNode& node, TValue* frame);
  TValue While(const TBody& body, const TBody::TNode& node, TValue* frame);
  TValue Repeat(const TBody& body, const TBody::TNode& node, TValue* frame);
  TValue Foreach(const TBody& body, const TBody::TNode& node, TValue* frame);
  const TLvCell* EvaluatedList(const TBody& body, std::uint32_t index, TValue* frame);
  // The temporaries of a loop's passes, and when to drop those of the passes before.
  class TLoopTemporaries;
  void BeginPass(const TBody& body, TValue* frame, TLoopTemporaries& temporaries);
  // BeginPass once the passes have made enough since the last look: what the
  // slots hold is counted, and copied out when most of the rest is garbage.
  [[gnu::noinline]] void KeepHeldValues(const TBody& body, TValue* frame, TLoopTemporaries& temporaries);
  // A value that outlives the temporaries about to go: a string or list
  // among them is copied out first and made anew after.
  class TKeptValue;
  TValue CallReclaiming(const TBody& callee, TValue* arguments);
  TValue ApplyBuiltin(const TBody& body, const TBody::TNode& node, TValue* frame);
  TValue ApplyBuiltinTo(const TBody::TNode& node, std::span<const TValue> values);
  template <typename Application>
  TValue ApplyBuiltinToList(const TBody::TNode& node, Application application);
  TLvCell* AppliedResult(const TBody& body, const TBody::TNode& node, TValue* frame);
  TLvCell* ShortcutResult(TShortcut shortcut, std::span<TLvCell* const> cells);
  TLvCell* Strcat(const TBody& body, const TBody::TNode& node, TValue* frame);
  std::optional<std::int32_t> ItoaOfInteger(const TBody& body, const TBody::TNode& operand, TValue* frame);
  [[gnu::always_inline]] inline std::optional<TValue> ReadOperand(const TBody& body, const TBody::TNode& node,
                                                           std::uint32_t i, TValue* frame);
  std::optional<TValue> ValueShortcut(const TBody& body, const TBody::TNode& node, TValue* frame);
  std::optional<TValue> LengthShortcut(const TBody& body, const TBody::TNode& node, TValue* frame);
  std::optional<TValue> ConsShortcut(const TBody& body, const TBody::TNode& node, TValue* frame);
  std::optional<TValue> SubstrShortcut(const TBody& body, const TBody::TNode& node, TValue* frame);
  TLvCell* CallHandler(const TBody::TNode& node, TLvCell* arguments);
  TLvCell* ListOf(std::span<TLvCell* const> cells);
  TLvCell* ArgumentForm(const TBody& body, std::uint32_t index, TValue* frame);
  // The form of a kForm node: its built-in applied to its operands' forms.
  [[gnu::noinline]] TLvCell* FormOf(const TBody& body, const TBody::TNode& node, TValue* frame);
  // The argument form of a built-in's i-th operand.
  TLvCell* OperandForm(const TBody& body, const TBody::TNode& node, std::uint32_t i, TValue* frame);
  TLvCell* AppliedOperand(const TBody& body, const TBody::TNode& node, TValue* frame);
  TLvCell* CellOf(TValue value);
  // A new cell of an integer or real value.
  [[gnu::always_inline]] inline TLvCell* NumberCell(TValue number);
  TValue Assign(const TBody& body, const TBody::TNode& node, TValue* frame);
  TValue GrowText(const TBody& body, const TBody::TNode& node, TValue* frame);
  // The growth by strcat's value of the rest, evaluated.
  void GrowTextBy(const TBody& body, const TBody::TNode& node, TValue* frame);
  TLvCell* OuterSymbol(std::uint32_t name);
  TValue OuterValue(std::uint32_t name);
  void AssignOuter(std::uint32_t name, TValue value);
  void PutBackAssigned();

  TLvCellMemoryManager& cmm_;
  const std::vector<std::string>& names_;
  std::vector<TOuterBinding>& bindings_;
  std::uint64_t number_;
  std::vector<std::uint32_t> assigned_;  // name ids with a saved value
};

}  // namespace compiled
}  // namespace zo
