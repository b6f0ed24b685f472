#include "lisp/LvCompiledBody.h"

#include "lisp/LispError.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvBuiltinArguments.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvIntegerArithmetic.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvListBuilder.h"
#include "lisp/LvStackGuard.h"
#include "lisp/LvText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zo::compiled {
namespace {

[[noreturn]] void HandBack() { throw THandBack{}; }

// The values a built-in's result or operand may be and evaluate to itself.
constexpr TLvTypeSet kValuesOfThemselves = TypeSet(TLvTag::Nil, TLvTag::T, TLvTag::Int, TLvTag::Real, TLvTag::Str);

bool IsTrue(TValue value) { return value.kind != TKind::kNil; }
TValue Truth(bool holds) { return holds ? kTrueValue : kNilValue; }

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

// An assignment keeps the value it would not change: a real that the new
// one is within 1e-6 of, an equal integer, nil.
bool KeepsValue(TValue old, TValue value) {
  if (old.kind != value.kind) return false;
  if (old.kind == TKind::kReal) return !(std::fabs(old.real - value.real) > 1e-6);
  return (old.kind == TKind::kNil || old.kind == TKind::kInt) && old.integer == value.integer;
}

bool IsNumber(TValue value) { return value.kind == TKind::kInt || value.kind == TKind::kReal; }

TValue ValueOf(const TLvCell* value) {
  if (value == nullptr) return kNilValue;
  // A string's name is its text.
  if (value->IsType(TLvTag::Str)) return Text(value);
  // A named value (a constant's) would pass its name on.
  if (!value->Name().empty()) HandBack();
  switch (value->Tag()) {
    case TLvTag::Nil:
      return kNilCellValue;
    case TLvTag::T:
      return kTrueValue;
    case TLvTag::Int:
      return Integer(value->IntValue());
    case TLvTag::Real:
      return Real(value->RealValue());
    case TLvTag::List:
    case TLvTag::ListChain:
    case TLvTag::Pair:
      return ListValue(value);
    default:
      HandBack();
  }
}

// Tested before the call: most applied built-ins have none.
bool HasValueShortcut(const TBody::TNode& node) {
  return node.shortcut == TShortcut::kStrlen || node.shortcut == TShortcut::kSubstr ||
         node.shortcut == TShortcut::kLength || node.shortcut == TShortcut::kCons || node.shortcut == TShortcut::kItoa;
}

bool IsTemporary(const TLvCell& cell) { return cell.PoolId() >= kFirstTempPoolId; }

// Whether a list has more than `most` cells, counted as a copy makes them.
bool HasMoreCellsThan(const TLvCell& list, std::size_t most) {
  std::vector<const TLvCell*> work{&list};
  for (std::size_t cells = 0; !work.empty();) {
    const TLvCell* cell = work.back();
    work.pop_back();
    if (++cells > most) return true;
    for (const TLvCell* part : {TLvCell::Car(cell), TLvCell::Cdr(cell)})
      if (part != nullptr) work.push_back(part);
  }
  return false;
}

// The cells of a value that a scope's reclaiming would take, each link
// counted as often as it is reached; none when they come to more than most.
std::optional<int> CellsReclaimed(const TLvCell& value, const TLvCellMemoryManager::TTempScope& scope, int most) {
  // An older cell links only older cells.
  const auto reclaimed = [&scope](const TLvCell* cell) { return cell != nullptr && !scope.Outlives(*cell); };
  std::vector<const TLvCell*> work{&value};
  int cells = 0;
  while (!work.empty()) {
    const TLvCell* link = work.back();
    work.pop_back();
    // Along a list's links in place; an element that links nothing is counted
    // where it is met.
    for (; reclaimed(link); link = TLvCell::Cdr(link)) {
      if (++cells > most) return std::nullopt;
      const TLvCell* element = TLvCell::Car(link);
      if (!reclaimed(element)) continue;
      if (TLvCell::Car(element) != nullptr || TLvCell::Cdr(element) != nullptr) {
        work.push_back(element);
      } else if (++cells > most) {
        return std::nullopt;
      }
    }
  }
  return cells;
}

// The decimal digits of an integer, as itoa writes them, held without a string.
struct TDigits {
  std::array<char, 12> text;
  std::size_t size;
  std::string_view View() const { return {text.data(), size}; }
};

TDigits DigitsOf(std::int32_t number) {
  TDigits digits;
  digits.size = static_cast<std::size_t>(
      std::to_chars(digits.text.data(), digits.text.data() + digits.text.size(), number).ptr - digits.text.data());
  return digits;
}

}  // namespace

// A value that outlives the temporaries about to go: a string, or a list
// among them, is copied out first (into cells of its own) and made anew
// after, as an interpreted call or loop copies what it keeps. A slot's own
// string is moved out, not copied: nothing else holds its cell.
class TRun::TKeptValue {
 public:
  explicit TKeptValue(TValue value) : value_(value) {
    if (value.kind == TKind::kText && value.integer == kOwnText)
      text_ = const_cast<TLvCell*>(value.text)->ReleaseStr();
    else if (value.kind == TKind::kText)
      text_ = value.text->Name();
    if (value.kind == TKind::kList && IsTemporary(*value.list)) {
      held_ = TLvCell::Create(TLvTag::Nil);
      CopyCell(nullptr, value.list, held_.get());
    }
  }

  TValue Restore(TLvCellMemoryManager& cmm) {
    if (value_.kind == TKind::kText) {
      TLvCell* kept = cmm.NewTempCell(TLvTag::Nil);
      kept->TakeStr(std::move(text_));
      TValue restored = Text(kept);
      restored.integer = value_.integer;
      return restored;
    }
    if (held_ == nullptr) return value_;
    TLvCell* kept = cmm.NewTempCell(TLvTag::Nil);
    CopyCell(&cmm, held_.get(), kept);
    return ListValue(kept);
  }

 private:
  TValue value_;
  std::string text_;
  std::unique_ptr<TLvCell> held_;
};

// The strings and lists the function's slots hold outlive the pass that
// made them. A pass whose slots hold none of them drops the temporaries of
// the passes before; otherwise they wait until the passes since the last
// look have made more than twice the cells the slots hold, or outnumber
// them. Then, unless what the slots hold is most of what the passes made,
// it is copied out and made anew while the rest goes. A list a loop conses
// onto costs what each pass adds, not a copy of the whole list at each
// pass, and the garbage waiting stays within a few times what the slots
// hold.
class TRun::TLoopTemporaries {
 public:
  explicit TLoopTemporaries(TLvCellMemoryManager& cmm)
      : scope_(cmm), pool_(cmm.TempPool()), first_(pool_.Count()), mark_(first_) {}

  TLvCellMemoryManager::TTempScope& Scope() { return scope_; }
  // Whether the passes since the last copy have made enough to copy what
  // the slots hold; counts this pass.
  bool CopyDue() {
    constexpr int kFewCells = 256;
    constexpr int kFewPasses = 8;
    const int made = pool_.Count() - mark_;
    return ++passes_ > std::max(kept_, kFewPasses) || made > 2 * kept_ + kFewCells || made < 0;
  }
  // The most cells a copy of what the slots hold may make: what the copy
  // before made and what the passes since made. A copy that makes more
  // copies again what several links share.
  int MostCellsKept() const { return kept_ + std::max(pool_.Count() - mark_, 0) + kSharedAllowance; }
  // After the temporaries went (Reclaim) and what the slots hold was made
  // anew from a count of cells before.
  void Copied(int before) {
    mark_ = pool_.Count();
    kept_ = std::max(mark_ - before, 0);
    passes_ = 0;
  }
  void Dropped() {
    mark_ = pool_.Count();
    kept_ = 0;
    passes_ = 0;
  }
  // What the slots hold was counted, and not copied.
  void Held(int cells) {
    mark_ = pool_.Count();
    kept_ = cells;
    passes_ = 0;
  }
  int Count() const { return pool_.Count(); }
  int MadeSinceLoopBegan() const { return std::max(pool_.Count() - first_, 0); }

 private:
  // Links that share a small list may make it more than once, as before.
  static constexpr int kSharedAllowance = 32;
  TLvCellMemoryManager::TTempScope scope_;
  const TLvCellPool& pool_;
  int first_;
  int mark_;
  int kept_ = 0;
  int passes_ = 0;
};

TValue TRun::Apply(const TBody& body, TValue* arguments) {
  try {
    return Evaluate(body, body.root, arguments);
  } catch (const THandBack&) {
    PutBackAssigned();
    throw;
  } catch (const ELispStackOverflow&) {
    PutBackAssigned();
    throw THandBack{};
  }
}

// + and - as the interpreter folds them: integers while both operands are
// integers (an integer result that does not fit is the interpreter's), reals
// from the first real on, the integral-result rule at the end.
template <bool (*Combine)(std::int32_t, std::int32_t, std::int32_t*), typename RealCombine>
TValue TRun::Fold(const TBody& body, const TBody::TNode& node, TValue* frame, RealCombine combineReals) {
  TValue result = Number(Operand(body, node, 0, frame));
  for (std::uint32_t i = 1; i < node.count; ++i) {
    const TValue operand = Number(Operand(body, node, i, frame));
    if (result.kind == TKind::kInt && operand.kind == TKind::kInt) {
      if (Combine(result.integer, operand.integer, &result.integer)) HandBack();
    } else {
      result = CheckedReal(combineReals(RealOf(result), RealOf(operand)));
    }
  }
  return IntegralResult(result);
}

// * multiplies in floating point, with the integral-result rule at the end.
TValue TRun::Multiply(const TBody& body, const TBody::TNode& node, TValue* frame) {
  const TValue first = Number(Operand(body, node, 0, frame));
  if (node.count == 1) return IntegralResult(first);
  double product = RealOf(first);
  for (std::uint32_t i = 1; i < node.count; ++i) {
    product *= RealOf(Number(Operand(body, node, i, frame)));
    if (std::isinf(product)) HandBack();
  }
  return IntegralResult(Real(product));
}

// Numbers compare as reals, exactly as integers too; anything else the
// built-in compares.
template <typename Holds>
TValue TRun::Compare(const TBody& body, const TBody::TNode& node, TValue* frame, Holds holds) {
  const std::array<TValue, 2> values{Operand(body, node, 0, frame), Operand(body, node, 1, frame)};
  const TValue a = values[0];
  const TValue b = values[1];
  if (!IsNumber(a) || !IsNumber(b)) return ApplyBuiltinTo(node, values);
  if (a.kind == TKind::kInt && b.kind == TKind::kInt) return Truth(holds(a.integer, b.integer));
  return Truth(holds(RealOf(a), RealOf(b)));
}

// A call answers nil as a cell of nil, as an interpreted call copies its
// value out.
TValue TRun::Call(const TBody& body, const TBody::TNode& node, TValue* frame) {
  std::array<TValue, kMaxSlots> slots;  // only the callee's slots are set and read
  for (std::uint32_t i = 0; i < node.count; ++i) slots[i] = Operand(body, node, i, frame);
  for (std::uint32_t i = node.count; i < node.callee->slotCount; ++i) slots[i] = kNilValue;
  const TValue value = node.callee->makesTemporaries ? CallReclaiming(*node.callee, slots.data())
                                                     : Evaluate(*node.callee, node.callee->root, slots.data());
  return value.kind == TKind::kNil ? kNilCellValue : value;
}

// while and repeat as the interpreter runs them: the value of the last
// pass, each pass beginning by dropping the temporaries of the passes
// before that nothing holds (BeginPass), and a while of too many passes
// taken for a runaway.
TValue TRun::While(const TBody& body, const TBody::TNode& node, TValue* frame) {
  TLoopTemporaries temporaries(cmm_);
  TValue value = kNilValue;
  for (int passes = 0; IsTrue(Operand(body, node, 0, frame));) {
    ++passes;
    BeginPass(body, frame, temporaries);
    value = Operand(body, node, 1, frame);
    if (passes > kMaxLoopPasses) HandBack();
  }
  return value;
}

TValue TRun::Repeat(const TBody& body, const TBody::TNode& node, TValue* frame) {
  const TValue passes = Operand(body, node, 0, frame);
  // Any other count is for the interpreter to convert.
  if (passes.kind != TKind::kInt) HandBack();
  TLoopTemporaries temporaries(cmm_);
  TValue value = kNilValue;
  for (std::int32_t pass = 0; pass < passes.integer; ++pass) {
    BeginPass(body, frame, temporaries);
    value = Operand(body, node, 1, frame);
  }
  return value;
}

// foreach: the list is the interpreter's value of its form, made before the
// passes begin so that their reclaiming leaves it; each element in turn is
// the variable's value.
TValue TRun::Foreach(const TBody& body, const TBody::TNode& node, TValue* frame) {
  const TLvCell* link = EvaluatedList(body, body.operands[node.first], frame);
  const int length = ListLength(link);
  TLoopTemporaries temporaries(cmm_);
  TValue& variable = frame[node.constant.integer];
  TValue value = kNilValue;
  for (int pass = 0; pass < length && link != nullptr; ++pass, link = TLvCell::Cdr(link)) {
    BeginPass(body, frame, temporaries);
    // An empty element is bound as a cell of nil.
    const TLvCell* element = TLvCell::Car(link);
    variable = element != nullptr ? ValueOf(element) : kNilCellValue;
    value = Operand(body, node, 1, frame);
  }
  return value;
}

// A list, or nil; whatever else the form gives, raises or warns of is the
// interpreter's.
const TLvCell* TRun::EvaluatedList(const TBody& body, std::uint32_t index, TValue* frame) {
  const TLvCell* list = nullptr;
  try {
    TLvLispCore::TQuietWarnings quiet(cmm_.Core());
    list = TLvCell::Eval(ArgumentForm(body, index, frame));
    if (quiet.Dropped()) HandBack();
  } catch (...) {
    HandBack();
  }
  if (list != nullptr && !list->IsType(TLvTag::List) && !list->IsType(TLvTag::ListChain) && !list->IsType(TLvTag::Nil))
    HandBack();
  return list;
}

namespace {

// Whether a slot's string or list is among the temporaries of the passes:
// one the passes did not make, a parameter's for one, stays as it is, as a
// copy of it would cost a scan of a string its length at every pass.
[[gnu::always_inline]] inline bool KeptFromPasses(TValue value, const TLvCellMemoryManager::TTempScope& temporaries) {
  if (value.kind == TKind::kText) return !temporaries.Outlives(*value.text);
  return value.kind == TKind::kList && !temporaries.Outlives(*value.list);
}

}  // namespace

void TRun::BeginPass(const TBody& body, TValue* frame, TLoopTemporaries& passes) {
  if (!body.makesTemporaries) return;
  const TLvCellMemoryManager::TTempScope& temporaries = passes.Scope();
  // Most passes keep nothing: their slots hold numbers, or strings made before.
  if (std::none_of(frame, frame + body.slotCount, [&](TValue value) { return KeptFromPasses(value, temporaries); })) {
    passes.Scope().Reclaim();
    passes.Dropped();
    return;
  }
  if (passes.CopyDue()) KeepHeldValues(body, frame, passes);
}

void TRun::KeepHeldValues(const TBody& body, TValue* frame, TLoopTemporaries& passes) {
  TLvCellMemoryManager::TTempScope& temporaries = passes.Scope();
  const auto keeps = [&](TValue value) { return KeptFromPasses(value, temporaries); };
  // Most of what the passes made may be what the slots hold (a list consed
  // onto): then a copy would free too little to pay for itself.
  // Links reaching a cell more often than the passes made cells share it:
  // the copy below tells whether that is too much to copy.
  const int made = passes.MadeSinceLoopBegan();
  std::optional<int> held = 0;
  for (std::uint32_t i = 0; i < body.slotCount && held; ++i) {
    const TValue value = frame[i];
    if (!keeps(value)) continue;
    const std::optional<int> cells =
        CellsReclaimed(value.kind == TKind::kText ? *value.text : *value.list, temporaries, made - *held);
    held = cells ? std::optional<int>(*held + *cells) : std::nullopt;
  }
  if (held && 2 * *held >= made) {
    passes.Held(*held);
    return;
  }
  std::array<std::optional<TKeptValue>, kMaxSlots> kept;
  for (std::uint32_t i = 0; i < body.slotCount; ++i) {
    if (!keeps(frame[i])) continue;
    if (frame[i].kind == TKind::kList && HasMoreCellsThan(*frame[i].list, static_cast<std::size_t>(passes.MostCellsKept())))
      HandBack();
    kept[i].emplace(frame[i]);
  }
  temporaries.Reclaim();
  const int before = passes.Count();
  for (std::uint32_t i = 0; i < body.slotCount; ++i)
    if (kept[i]) frame[i] = kept[i]->Restore(cmm_);
  passes.Copied(before);
}

// The strings and lists a call's built-ins made go when it returns, as an
// interpreted call's temporaries do: a recursion would otherwise keep them
// all until the run ends. A string or list the call answers is made again
// after them.
TValue TRun::CallReclaiming(const TBody& callee, TValue* arguments) {
  TLvCellMemoryManager::TTempScope temporaries(cmm_);
  const TValue value = Evaluate(callee, callee.root, arguments);
  if (value.kind != TKind::kText && value.kind != TKind::kList) {
    temporaries.Reclaim();
    return value;
  }
  if (value.kind == TKind::kList && IsTemporary(*value.list) && temporaries.KeepResult(*value.list)) return value;
  TKeptValue kept(value);
  temporaries.Reclaim();
  // The callee's own string, read as its value, is the caller's to share.
  TValue restored = kept.Restore(cmm_);
  if (restored.kind == TKind::kText) restored.integer = 0;
  return restored;
}

TValue TRun::ApplyBuiltin(const TBody& body, const TBody::TNode& node, TValue* frame) {
  if (HasValueShortcut(node))
    if (const std::optional<TValue> value = ValueShortcut(body, node, frame))
      return node.truthOnly ? kTrueValue : *value;
  return ApplyBuiltinToList(node, [&] { return AppliedResult(body, node, frame); });
}

std::optional<TValue> TRun::ReadOperand(const TBody& body, const TBody::TNode& node, std::uint32_t i,
                                        TValue* frame) {
  const std::uint32_t index = body.operands[node.first + i];
  const TBody::TNode& operand = body.nodes[index];
  if (operand.op == TOp::kParameter || operand.op == TOp::kParameterShared || operand.op == TOp::kConstant)
    return Evaluate(body, index, frame);
  if (operand.op != TOp::kWritten) return std::nullopt;
  if (operand.written->IsType(TLvTag::Str)) return Text(operand.written);
  if (operand.written->IsType(TLvTag::Int)) return Integer(operand.written->IntValue());
  return std::nullopt;
}

// strlen of a string; substr of a string from a position of 1 on (0 is the
// handler's error), for a count or to the end; length of a list: the results
// their handlers give. Any other operands go to the handlers.
std::optional<TValue> TRun::ValueShortcut(const TBody& body, const TBody::TNode& node, TValue* frame) {
  switch (node.shortcut) {
    case TShortcut::kLength:
      return LengthShortcut(body, node, frame);
    case TShortcut::kItoa: {
      const std::optional<TValue> number = node.count == 1 ? ReadOperand(body, node, 0, frame) : std::nullopt;
      if (!number || number->kind != TKind::kInt) return std::nullopt;
      return Text(NewTempStr(cmm_, std::to_string(number->integer)));
    }
    case TShortcut::kCons:
      return ConsShortcut(body, node, frame);
    case TShortcut::kStrlen: {
      const std::optional<TValue> text = node.count == 1 ? ReadOperand(body, node, 0, frame) : std::nullopt;
      if (!text || text->kind != TKind::kText) return std::nullopt;
      return Integer(static_cast<std::int32_t>(text->text->TextLength()));
    }
    case TShortcut::kSubstr:
      return SubstrShortcut(body, node, frame);
    case TShortcut::kNone:
    case TShortcut::kStrcat:
    case TShortcut::kList:
      break;
  }
  return std::nullopt;
}

std::optional<TValue> TRun::LengthShortcut(const TBody& body, const TBody::TNode& node, TValue* frame) {
  if (node.count != 1) return std::nullopt;
  const std::uint32_t index = body.operands[node.first];
  const TOp op = body.nodes[index].op;
  if (op != TOp::kBuiltin && op != TOp::kParameter && op != TOp::kParameterShared) return std::nullopt;
  const TValue list = Evaluate(body, index, frame);
  // A list built-in's nil is counted as its form's; a parameter's goes
  // to the handler, which checks the cell it is handed.
  if (list.kind == TKind::kList) return Integer(ListLength(list.list));
  if (op != TOp::kBuiltin) return std::nullopt;
  if (list.kind != TKind::kNil) HandBack();
  return Integer(0);
}

std::optional<TValue> TRun::ConsShortcut(const TBody& body, const TBody::TNode& node, TValue* frame) {
  if (node.count != 2) return std::nullopt;
  const std::optional<TValue> element = ReadOperand(body, node, 0, frame);
  const std::optional<TValue> rest = ReadOperand(body, node, 1, frame);
  // A number in front of a list: the handler's cell of a copy of the
  // number, whose rest is the list itself.
  if (!element || !rest || !IsNumber(*element) || rest->kind != TKind::kList || !rest->list->IsType(TLvTag::List))
    return std::nullopt;
  TLvCell* list = cmm_.NewTempCell(TLvTag::List);
  list->SetCar(NumberCell(*element));
  list->SetCdr(const_cast<TLvCell*>(rest->list));
  return ListValue(list);
}

std::optional<TValue> TRun::SubstrShortcut(const TBody& body, const TBody::TNode& node, TValue* frame) {
  if (node.count < 2 || node.count > 3) return std::nullopt;
  const std::optional<TValue> text = ReadOperand(body, node, 0, frame);
  const std::optional<TValue> start = ReadOperand(body, node, 1, frame);
  const std::optional<TValue> count = node.count == 3 ? ReadOperand(body, node, 2, frame) : Integer(0);
  if (!text || !start || !count || text->kind != TKind::kText || start->kind != TKind::kInt ||
      start->integer == 0 || count->kind != TKind::kInt)
    return std::nullopt;
  const auto first = static_cast<std::size_t>(std::max(start->integer, 1) - 1);
  const std::size_t units =
      node.count == 3 ? static_cast<std::size_t>(std::max(count->integer, 0))
                      : static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
  TLvCell* result = cmm_.NewTempCell(TLvTag::Str);
  result->TakeStr(units == 0 ? std::string() : text->text->TextPart(first, units));
  return Text(result);
}

TValue TRun::ApplyBuiltinTo(const TBody::TNode& node, std::span<const TValue> values) {
  return ApplyBuiltinToList(node, [&] {
    TLvCell* arguments = nullptr;
    if (!values.empty()) {
      TLvListBuilder list(cmm_);
      for (const TValue value : values) list.AppendCell(CellOf(value));
      arguments = list.List();
    }
    return CallHandler(node, arguments);
  });
}

// The built-in's handler gets its argument forms as the interpreter would
// hand them over, but for values, each of which evaluates to itself.
// Whatever it raises or warns of is the interpreter's to report, so its
// warnings are dropped here; its temporaries go at once, but for a string
// result, kept in a cell made before them.
template <typename Application>
TValue TRun::ApplyBuiltinToList(const TBody::TNode& node, Application application) {
  TLvCell* kept = node.yieldsText ? cmm_.NewTempCell(TLvTag::Nil) : nullptr;
  TLvCellMemoryManager::TTempScope temporaries(cmm_);
  const TLvCell* result = nullptr;
  try {
    TLvLispCore::TQuietWarnings quiet(cmm_.Core());
    result = application();
    if (quiet.Dropped()) HandBack();
  } catch (...) {
    HandBack();
  }
  TValue value = kNilValue;
  if (node.truthOnly) {
    value = Truth(!IsNil(result));
  } else if (result != nullptr && result->IsType(TLvTag::Str)) {
    if (kept == nullptr) HandBack();
    CopyCell(&cmm_, result, kept);
    value = Text(kept);
  } else {
    value = ValueOf(result);
  }
  // A list stays among the temporaries, as an interpreted result does, until
  // the call or the pass that made it ends.
  if (value.kind != TKind::kList) temporaries.Reclaim();
  return value;
}

// The operands' cells, built in order as the handler's argument list would
// hold them, then the result the shortcut makes of them or the handler's.
TLvCell* TRun::AppliedResult(const TBody& body, const TBody::TNode& node, TValue* frame) {
  if (HasValueShortcut(node))
    if (const std::optional<TValue> value = ValueShortcut(body, node, frame)) return CellOf(*value);
  if (node.shortcut == TShortcut::kStrcat && node.count > 0) return Strcat(body, node, frame);
  std::array<TLvCell*, kMaxParameters> cells{};
  if (node.count > cells.size()) HandBack();  // the compiler applies none with more
  for (std::uint32_t i = 0; i < node.count; ++i) cells[i] = OperandForm(body, node, i, frame);
  const std::span<TLvCell* const> arguments(cells.data(), node.count);
  if (TLvCell* result = ShortcutResult(node.shortcut, arguments)) return result;
  return CallHandler(node, ListOf(arguments));
}

// strcat as its shortcut makes it, but an operand that is itoa of an integer
// puts its digits straight into the text, sparing a string cell that would
// be garbage at once. Should the shortcut not apply, the digits get their
// cell and the handler its argument list as usual.
TLvCell* TRun::Strcat(const TBody& body, const TBody::TNode& node, TValue* frame) {
  std::array<TLvCell*, kMaxParameters> cells;
  // Digits of a size 0 for an operand of a cell (none for nil): itoa writes at least one.
  std::array<TDigits, kMaxParameters> digits;
  if (node.count > cells.size()) HandBack();  // the compiler applies none with more
  bool texts = true;
  for (std::uint32_t i = 0; i < node.count; ++i) {
    const TBody::TNode& operand = body.nodes[body.operands[node.first + i]];
    if (const std::optional<std::int32_t> number = ItoaOfInteger(body, operand, frame)) {
      digits[i] = DigitsOf(*number);
      continue;
    }
    digits[i].size = 0;
    cells[i] = OperandForm(body, node, i, frame);
    texts = texts && IsStrcatText(cells[i]);
  }
  if (texts) {
    std::string text;
    for (std::uint32_t i = 0; i < node.count; ++i)
      AppendStrcatPiece(text, digits[i].size > 0 ? digits[i].View() : cells[i]->Name());
    return NewTempStr(cmm_, std::move(text));
  }
  for (std::uint32_t i = 0; i < node.count; ++i)
    if (digits[i].size > 0) cells[i] = NewTempStr(cmm_, std::string(digits[i].View()));
  return CallHandler(node, ListOf(std::span<TLvCell* const>(cells.data(), node.count)));
}

// The integer of an operand (itoa n) whose n reads as one; none for any other operand.
std::optional<std::int32_t> TRun::ItoaOfInteger(const TBody& body, const TBody::TNode& operand, TValue* frame) {
  if (operand.op != TOp::kAppliedOperand || operand.shortcut != TShortcut::kItoa || operand.count != 1)
    return std::nullopt;
  const std::optional<TValue> number = ReadOperand(body, operand, 0, frame);
  if (!number || number->kind != TKind::kInt) return std::nullopt;
  return number->integer;
}

TLvCell* TRun::ShortcutResult(TShortcut shortcut, std::span<TLvCell* const> cells) {
  switch (shortcut) {
    case TShortcut::kItoa:
      if (cells.size() == 1 && cells[0] != nullptr && cells[0]->IsType(TLvTag::Int))
        return NewTempStr(cmm_, std::to_string(cells[0]->IntValue()));
      return nullptr;
    case TShortcut::kList: {
      // list takes a temporary value that evaluates to itself as it is.
      const auto heldAsItIs = [this](const TLvCell* cell) {
        return cell != nullptr && InTypeSet(cell->Tag(), kValuesOfThemselves) && cell->PoolId() >= kFirstTempPoolId &&
               cell->Manager() == &cmm_;
      };
      if (cells.empty() || !std::ranges::all_of(cells, heldAsItIs)) return nullptr;
      return ListOf(cells);
    }
    case TShortcut::kStrcat:  // Strcat's
    case TShortcut::kStrlen:
    case TShortcut::kSubstr:
    case TShortcut::kLength:
    case TShortcut::kCons:
    case TShortcut::kNone:
      break;
  }
  return nullptr;
}

TLvCell* TRun::CallHandler(const TBody::TNode& node, TLvCell* arguments) {
  const TLvBuiltin& builtin = *node.builtin->Builtin();
  return builtin.handler({cmm_.Core(), builtin, arguments});
}

TLvCell* TRun::ListOf(std::span<TLvCell* const> cells) {
  if (cells.empty()) return nullptr;
  TLvListBuilder list(cmm_);
  for (TLvCell* cell : cells) list.AppendCell(cell);
  return list.List();
}

TLvCell* TRun::ArgumentForm(const TBody& body, std::uint32_t index, TValue* frame) {
  const TBody::TNode& node = body.nodes[index];
  if (node.op == TOp::kWritten) return const_cast<TLvCell*>(node.written);
  if (node.op == TOp::kAppliedOperand) return AppliedOperand(body, node, frame);
  if (node.op != TOp::kForm) return CellOf(Evaluate(body, index, frame));
  return FormOf(body, node, frame);
}

TLvCell* TRun::FormOf(const TBody& body, const TBody::TNode& node, TValue* frame) {
  CheckStackDepth();
  TLvListBuilder form(cmm_);
  form.AppendCell(const_cast<TLvCell*>(node.builtin));
  for (std::uint32_t i = 0; i < node.count; ++i) form.AppendCell(OperandForm(body, node, i, frame));
  return form.List();
}

TLvCell* TRun::OperandForm(const TBody& body, const TBody::TNode& node, std::uint32_t i, TValue* frame) {
  const std::uint32_t operand = body.operands[node.first + i];
  TLvCell* form = ArgumentForm(body, operand, frame);
  // A value handed over as a cell of nil would pass for nil as written.
  if (node.valueOfNilFails && body.nodes[operand].op != TOp::kWritten && IsNil(form)) HandBack();
  return form;
}

// The handler gets the operands as a form would hand them over; its result
// goes on as a form that evaluates to it: itself when it evaluates to
// itself, else a list holding it. The form spared is a cell, and the
// evaluation of it a dispatch, for every nested call of a rule's strings.
TLvCell* TRun::AppliedOperand(const TBody& body, const TBody::TNode& node, TValue* frame) {
  CheckStackDepth();
  TLvCell* result = AppliedResult(body, node, frame);
  if (result != nullptr && InTypeSet(result->Tag(), kValuesOfThemselves)) return result;
  TLvCell* holder = cmm_.NewTempCell(TLvTag::List);
  holder->HoldValue(result);
  return holder;
}

TLvCell* TRun::NumberCell(TValue number) {
  TLvCell* cell = nullptr;
  if (number.kind == TKind::kInt) {
    (cell = cmm_.NewTempCell(TLvTag::Int))->SetInt(number.integer);
  } else {
    (cell = cmm_.NewTempCell(TLvTag::Real))->SetReal(number.real);
  }
  return cell;
}

TLvCell* TRun::CellOf(TValue value) {
  TLvCell* cell = nullptr;
  switch (value.kind) {
    case TKind::kNil:
      return value.integer != 0 ? TLvCell::SharedNil() : nullptr;
    case TKind::kTrue:
      return TLvCell::SharedTrue();
    case TKind::kText:
      return const_cast<TLvCell*>(value.text);
    case TKind::kInt:
    case TKind::kReal:
      return NumberCell(value);
    case TKind::kList:
      (cell = cmm_.NewTempCell(TLvTag::List))->HoldValue(const_cast<TLvCell*>(value.list));
      return cell;
  }
  return cell;
}

// setq: each value in turn goes to its parameter or variable; the last is
// the value of the whole. An empty result is assigned as a cell of nil, as
// the interpreter binds it.
TValue TRun::Assign(const TBody& body, const TBody::TNode& node, TValue* frame) {
  TValue value = kNilValue;
  for (std::uint32_t i = 0; i < node.count; i += 2) {
    const TBody::TNode& target = body.nodes[body.operands[node.first + i]];
    value = Operand(body, node, i + 1, frame);
    if (value.kind == TKind::kNil) value = kNilCellValue;
    // Only a growth marks a slot's string as its own.
    if (value.kind == TKind::kText) value.integer = 0;
    if (target.op == TOp::kParameter) {
      TValue& slot = frame[target.constant.integer];
      if (!KeepsValue(slot, value)) slot = value;
    } else {
      AssignOuter(static_cast<std::uint32_t>(target.constant.integer), value);
    }
  }
  return value;
}

// The slot's string grows by the text strcat gives of the rest: copied
// into a cell of the slot's own the first time, in place after, as the
// interpreter grows a string only its variable holds. Other operands are
// strcat's, with the slot's value first.
TValue TRun::GrowText(const TBody& body, const TBody::TNode& node, TValue* frame) {
  TValue& slot = frame[node.constant.integer];
  const TBody::TNode& rest = body.nodes[body.operands[node.first]];
  const auto writtenText = [&](std::uint32_t operand) {
    const TBody::TNode& part = body.nodes[operand];
    return part.op == TOp::kWritten && IsStrcatText(part.written);
  };
  // Strings as written, the usual rest, are appended as they stand.
  if (slot.kind == TKind::kText && slot.integer == kOwnText && IsStrcatText(slot.text) &&
      std::all_of(&body.operands[rest.first], &body.operands[rest.first] + rest.count, writtenText)) {
    for (std::uint32_t i = 0; i < rest.count; ++i)
      const_cast<TLvCell*>(slot.text)->AppendStr(body.nodes[body.operands[rest.first + i]].written->Name());
  } else {
    GrowTextBy(body, node, frame);
  }
  if (node.valueHeld) slot.integer = 0;
  TValue value = slot;
  value.integer = 0;
  return value;
}

void TRun::GrowTextBy(const TBody& body, const TBody::TNode& node, TValue* frame) {
  // First, as a read of the slot among the rest may take the string from it.
  const TValue added = Operand(body, node, 0, frame);
  TValue& slot = frame[node.constant.integer];
  if (slot.kind == TKind::kText && added.kind == TKind::kText && IsStrcatText(slot.text)) {
    if (slot.integer != kOwnText) {
      TLvCell* own = cmm_.NewTempCell(TLvTag::Nil);
      own->SetStr(slot.text->Name());
      slot = Text(own);
      slot.integer = kOwnText;
    }
    const_cast<TLvCell*>(slot.text)->AppendStr(added.text->Name());
  } else {
    const std::array<TValue, 2> values{slot, added};
    slot = ApplyBuiltinTo(node, values);
  }
}

TLvCell* TRun::OuterSymbol(std::uint32_t name) {
  TOuterBinding& binding = bindings_[name];
  if (binding.run != number_) binding = {cmm_.FindVariable(names_[name]), number_};
  return binding.symbol;
}

TValue TRun::OuterValue(std::uint32_t name) {
  const TLvCell* symbol = OuterSymbol(name);
  return ValueOf(symbol != nullptr ? symbol->Value() : nullptr);
}

// Only a number that stays of its kind is assigned here, in place, as the
// interpreter assigns it: a form around the run that read the variable's
// value cell sees the new number (rule R1 of MEMORY.md). Making a global is
// the interpreter's to do.
void TRun::AssignOuter(std::uint32_t name, TValue value) {
  TLvCell* symbol = OuterSymbol(name);
  TLvCell* cell = symbol != nullptr ? symbol->Value() : nullptr;
  if (cell == nullptr) HandBack();
  const TValue old = ValueOf(cell);
  if (KeepsValue(old, value)) return;
  if (old.kind != value.kind || (old.kind != TKind::kInt && old.kind != TKind::kReal)) HandBack();
  TOuterBinding& binding = bindings_[name];
  if (!binding.saved) {
    binding.saved = true;
    binding.original = old;
    assigned_.push_back(name);
  }
  if (value.kind == TKind::kInt) {
    cell->SetInt(value.integer);
  } else {
    cell->SetReal(value.real);
  }
}

void TRun::PutBackAssigned() {
  for (const std::uint32_t name : assigned_) {
    TOuterBinding& binding = bindings_[name];
    TLvCell* cell = binding.symbol->Value();
    if (binding.original.kind == TKind::kInt) {
      cell->SetInt(binding.original.integer);
    } else {
      cell->SetReal(binding.original.real);
    }
    binding.saved = false;
  }
  assigned_.clear();
}

// Each case is a call of its own: the dispatch then needs no frame and
// passes the node straight on.
TValue TRun::EvaluateNode(const TBody& body, const TBody::TNode& node, TValue* frame) {
  // A runaway recursion stops here, to be repeated by the interpreter.
  CheckStackDepth();
  switch (node.op) {
    case TOp::kVariable:
      return OuterValue(static_cast<std::uint32_t>(node.constant.integer));
    case TOp::kAssign:
      return Assign(body, node, frame);
    case TOp::kIf:
      return If(body, node, frame);
    case TOp::kCond:
      return Cond(body, node, frame);
    case TOp::kAnd:
      return And(body, node, frame);
    case TOp::kOr:
      return Or(body, node, frame);
    case TOp::kNot:
      return Not(body, node, frame);
    case TOp::kProgn:
      return Progn(body, node, frame);
    case TOp::kWhile:
      return While(body, node, frame);
    case TOp::kRepeat:
      return Repeat(body, node, frame);
    case TOp::kForeach:
      return Foreach(body, node, frame);
    case TOp::kAdd:
      return Fold<AddOverflows>(body, node, frame, [](double a, double b) { return a + b; });
    case TOp::kSubtract:
      return Fold<SubtractOverflows>(body, node, frame, [](double a, double b) { return a - b; });
    case TOp::kMultiply:
      return Multiply(body, node, frame);
    case TOp::kStep:
      return Step(body, node, frame);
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
    case TOp::kBuiltin:
      return ApplyBuiltin(body, node, frame);
    case TOp::kGrowText:
      return GrowText(body, node, frame);
    case TOp::kParameterShared:
      return ParameterShared(node, frame);
    case TOp::kConstant:
    case TOp::kParameter:
    case TOp::kForm:
    case TOp::kWritten:
    case TOp::kAppliedOperand:
      break;
  }
  HandBack();
}

TValue TRun::If(const TBody& body, const TBody::TNode& node, TValue* frame) {
  if (IsTrue(Operand(body, node, 0, frame))) return Operand(body, node, 1, frame);
  return node.count == 3 ? Operand(body, node, 2, frame) : kNilValue;
}

TValue TRun::Cond(const TBody& body, const TBody::TNode& node, TValue* frame) {
  for (std::uint32_t i = 0; i < node.count; i += 2)
    if (IsTrue(Operand(body, node, i, frame))) return Operand(body, node, i + 1, frame);
  return kNilValue;
}

TValue TRun::And(const TBody& body, const TBody::TNode& node, TValue* frame) {
  for (std::uint32_t i = 0; i < node.count; ++i)
    if (!IsTrue(Operand(body, node, i, frame))) return kNilValue;
  return kTrueValue;
}

TValue TRun::Or(const TBody& body, const TBody::TNode& node, TValue* frame) {
  for (std::uint32_t i = 0; i < node.count; ++i)
    if (IsTrue(Operand(body, node, i, frame))) return kTrueValue;
  return kNilValue;
}

TValue TRun::Not(const TBody& body, const TBody::TNode& node, TValue* frame) {
  return IsTrue(Operand(body, node, 0, frame)) ? kNilCellValue : kTrueValue;
}

TValue TRun::Progn(const TBody& body, const TBody::TNode& node, TValue* frame) {
  TValue value = kNilValue;
  for (std::uint32_t i = 0; i < node.count; ++i) value = Operand(body, node, i, frame);
  return value;
}

// 1+ and 1- keep a real a real, whole or not. A second operand is the
// argument evaluated again, for the value.
TValue TRun::Step(const TBody& body, const TBody::TNode& node, TValue* frame) {
  TValue value = Number(Operand(body, node, 0, frame));
  if (node.count == 2) value = Number(Operand(body, node, 1, frame));
  if (value.kind == TKind::kReal) return CheckedReal(value.real + node.constant.integer);
  std::int32_t stepped = 0;
  if (AddOverflows(value.integer, node.constant.integer, &stepped)) HandBack();
  return Integer(stepped);
}

TValue TRun::ParameterShared(const TBody::TNode& node, TValue* frame) {
  TValue& slot = frame[node.constant.integer];
  if (slot.kind == TKind::kText) slot.integer = 0;
  return slot;
}

}  // namespace zo::compiled
