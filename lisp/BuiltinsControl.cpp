// Built-ins that bind variables, define functions, quote and evaluate forms,
// apply functions to lists and control the flow of evaluation.

#include "lisp/BuiltinHelpers.h"
#include "lisp/LispError.h"
#include "lisp/LvArgumentChecks.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvListBuilder.h"
#include "lisp/LvReader.h"
#include "lisp/LvText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zo {
namespace {

using namespace builtin_helpers;

constexpr TLvTypeSet kListLikeTypes = TypeSet(TLvTag::List, TLvTag::ListChain, TLvTag::Function);

// The message a call with too few arguments fails with.
enum class TooFewMessage { kInsufficient, kWrongCount };

void CheckAtLeast(const TLvBuiltinCall& call, int minimum, TooFewMessage message) {
  if (ListLength(call.arguments) >= minimum) return;
  if (message == TooFewMessage::kInsufficient) CheckArgCount(call.builtin.checkName, call.arguments, minimum);
  CheckArgCountIn(call.builtin.checkName, call.arguments, {});
}

// Evaluates a chain of forms in order; the value of the last one.
TLvCell* EvalEach(TLvCell* forms) {
  TLvCell* result = nullptr;
  for (TLvCell* link = forms; link != nullptr; link = TLvCell::Cdr(link))
    result = TLvCell::Eval(TLvCell::Car(link));
  return result;
}

// The statement a loop's pass evaluates, from the call of its form on: no
// evaluation around it but the loop's holds what it assigns, so an
// assignment there may write a list over the one its variable held when
// that was made during the loop. A call takes it (TakePassStatement), so
// that no form evaluated within finds it.
struct TPassStatement {
  const TLvCell* arguments = nullptr;  // the rest of the statement's form
  std::uint64_t loopBegan = 0;         // the serial of the first cell made in the loop
};
thread_local TPassStatement passStatement;

// The serial the cells a call may overwrite were made since, when the call
// is a loop's statement.
std::optional<std::uint64_t> TakePassStatement(const TLvBuiltinCall& call) {
  // Outside loops, where an if of every call of a recursion asks, there is none.
  if (passStatement.arguments == nullptr) return std::nullopt;
  const TPassStatement statement = std::exchange(passStatement, {});
  if (statement.arguments != call.arguments) return std::nullopt;
  return statement.loopBegan;
}

// A form evaluated as a statement of a pass of a loop that began at serial
// loopBegan.
TLvCell* EvalStatement(TLvCell* form, std::uint64_t loopBegan) {
  passStatement = {TLvCell::Cdr(form), loopBegan};
  return TLvCell::Eval(form);
}

// EvalEach for the body of a pass of such a loop, or for forms that stand
// where a statement does: progn's, or a cond clause's, when the call is one,
// which holds nothing while they run.
TLvCell* EvalStatements(TLvCell* forms, std::uint64_t loopBegan) {
  struct TRestore {
    TPassStatement outer = passStatement;
    ~TRestore() { passStatement = outer; }
  } restore;
  TLvCell* result = nullptr;
  for (TLvCell* link = forms; link != nullptr; link = TLvCell::Cdr(link))
    result = EvalStatement(TLvCell::Car(link), loopBegan);
  return result;
}

// The serial from which a loop's statements may write over what they
// assign: the loop's own beginning, or, when the loop is itself a statement
// of an enclosing loop's pass, that loop's beginning, as nothing else of the
// pass is running around it.
std::uint64_t StatementsWritableSince(std::optional<std::uint64_t> enclosingLoopBegan, std::uint64_t loopBegan) {
  return enclosingLoopBegan ? std::min(*enclosingLoopBegan, loopBegan) : loopBegan;
}

// Whether every cell of the value was made before the serial; false too past
// a bound on the cells looked at.
bool MadeBefore(const TLvCell* value, std::uint64_t serial) {
  constexpr std::size_t kMostCells = 64;
  // Each cell looked at adds at most one to the stack.
  std::array<const TLvCell*, kMostCells + 2> stack;
  std::size_t size = 0;
  stack[size++] = value;
  for (std::size_t looked = 0; size > 0;) {
    const TLvCell* cell = stack[--size];
    if (cell == nullptr) continue;
    if (++looked > kMostCells || cell->Serial() >= serial) return false;
    stack[size++] = TLvCell::Car(cell);
    stack[size++] = TLvCell::Cdr(cell);
  }
  return true;
}

bool NamesFunction(const TLvCell* cell) {
  return cell != nullptr && (cell->IsType(TLvTag::Function) || cell->IsType(TLvTag::FunctionRef));
}

// The innermost binding of the name, or a new global, bound to value; the
// symbol (none for an empty name). With writableSince, a list made since
// then may take the value in place (rule R2 of MEMORY.md).
TLvCell* BindVariable(TLvCellMemoryManager& cmm, const std::string& name, const TLvCell* value,
                      std::optional<std::uint64_t> writableSince = std::nullopt) {
  // A target without a name (a list, a number) binds nothing: each such
  // assignment made a new global that no name could find again.
  if (name.empty()) return nullptr;
  // Names are found in any case: only a new global needs its name upper-cased.
  TLvCell* symbol = cmm.FindVariable(name);
  if (symbol == nullptr) symbol = cmm.FindOrCreateGlobal(UpperAscii(name), TLvTag::Sym, true);
  // The symbol may lie below the loop's level (a global assigned in a
  // function or a foreach): a level above shares no part made since the
  // outermost loop running began but an argument bound to a parameter, and
  // a call made since the loop began has returned when a statement assigns.
  const bool overwritten = writableSince && symbol->OverwriteOwnList(*value, *writableSince);
  if (!overwritten) symbol->SetInnermostValue(value);
  if (TLvCellPool* pool = symbol->Pool()) pool->ForgetName(*symbol);
  return symbol;
}

bool AppliesBuiltin(const TLvCell& form) {
  const TLvCell* head = TLvCell::Car(&form);
  return form.IsType(TLvTag::List) && !form.HoldsValue() && head != nullptr && head->IsType(TLvTag::Builtin);
}

// Whether a form that applies a built-in applies list.
bool IsListForm(const TLvCell& form) { return TLvCell::Car(&form)->Name() == "LIST"; }

// (setq v (list a ...)) as a loop's statement: list's arguments run in turn,
// each value kept as it stood when read, then written over the elements of
// the list v holds when that has as many, made since writableSince
// (TLvCell::OverwriteOwnElements, rules R2 and R3 of MEMORY.md). That
// spares the new list of temporaries, its copy and, at the next pass, its
// free. Otherwise v is bound to the list as list makes it. Setq's value.
TLvCell* AssignList(const TLvBuiltinCall& call, const std::string& name, const TLvCell& listForm,
                    std::uint64_t writableSince) {
  TLvCellMemoryManager& cmm = call.CMM();
  std::array<TLvCell::TListElement, 16> kept;
  std::size_t count = 0;
  const TLvCell* rest = TLvCell::Cdr(&listForm);
  // A value not kept, already evaluated, goes into the list made instead.
  std::optional<TLvCell*> notKept;
  for (; rest != nullptr && count < kept.size(); rest = TLvCell::Cdr(rest)) {
    TLvCell* value = EvalListArgument(call.core, TLvCell::Car(rest));
    // A string that is no temporary could change before the write: copied now.
    if (value != nullptr && value->IsType(TLvTag::Str)) value = ListElementOf(cmm, value);
    if (!kept[count].Keep(value)) {
      notKept = value;
      rest = TLvCell::Cdr(rest);
      break;
    }
    ++count;
  }
  const std::span<const TLvCell::TListElement> elements(kept.data(), count);
  if (!notKept && rest == nullptr && !name.empty()) {
    TLvCell* symbol = cmm.FindVariable(name);
    if (symbol != nullptr && symbol->OverwriteOwnElements(elements, writableSince)) {
      if (TLvCellPool* pool = symbol->Pool()) pool->ForgetName(*symbol);
      return symbol->Value();
    }
  }
  TLvListBuilder list(cmm);
  for (const TLvCell::TListElement& element : elements) list.AppendCell(element.Cell(cmm));
  if (notKept) list.AppendCell(ListElementOf(cmm, *notKept));
  for (; rest != nullptr; rest = TLvCell::Cdr(rest))
    list.AppendCell(ListElementOf(cmm, EvalListArgument(call.core, TLvCell::Car(rest))));
  const TLvCell* symbol = BindVariable(cmm, name, list.List(), writableSince);
  return symbol != nullptr && symbol->Value() != nullptr ? symbol->Value() : list.List();
}

// (setq alias function): the alias gets copies of the function's parameter
// list and body, so that redefining either function leaves the other whole.
// Returns the source function.
TLvCell* SetFunctionAlias(TLvCellMemoryManager& cmm, const TLvCell& aliasName, const TLvCell& source) {
  cmm.ForgetMappedLambda();
  TLvCell* function = cmm.FindSymbol(source.Name(), TagBit(TLvTag::Function));
  TLvCell* alias = cmm.FindSymbol(aliasName.Name(), TagBit(TLvTag::Function));
  if (alias == nullptr) {
    const std::string key = UpperAscii(aliasName.Name());
    alias = cmm.NewFunctionCell(TLvTag::Function);
    alias->SetName(key);
    cmm.FunctionPool().ForgetName(*alias);
    cmm.FunctionPool().AddName(key, alias);
  }
  if (function == nullptr || alias == function) return function;
  for (TLvCell* old : {TLvCell::Car(alias), TLvCell::Cdr(alias)}) cmm.FunctionPool().FreeCell(old);
  alias->SetCar(nullptr);
  alias->SetCdr(nullptr);
  if (const TLvCell* parameters = TLvCell::Car(function)) {
    TLvCell* copy = cmm.NewFunctionCell(TLvTag::List);
    CopyCell(&cmm, parameters, copy);
    alias->SetCar(copy);
  }
  if (const TLvCell* body = TLvCell::Cdr(function)) {
    TLvCell* copy = cmm.NewFunctionCell(TLvTag::List);
    CopyCell(&cmm, body, copy);
    alias->SetCdr(copy);
  }
  return function;
}

TLvCell* Setq(const TLvBuiltinCall& call) {
  const std::optional<std::uint64_t> writableSince = TakePassStatement(call);
  TLvCellMemoryManager& cmm = call.CMM();
  if (ListLength(call.arguments) % 2 != 0) CheckOperand(call.builtin.checkName, call.arguments, 0);
  TLvCell* result = nullptr;
  for (TLvCell* link = call.arguments; link != nullptr; link = TLvCell::Cdr(TLvCell::Cdr(link))) {
    const TLvCell* name = TLvCell::Car(link);
    TLvCell* valueForm = TLvCell::Car(TLvCell::Cdr(link));
    if (name == nullptr || valueForm == nullptr) continue;
    if (valueForm->IsType(TLvTag::Nil)) {
      // A literal nil only clears an existing binding; it creates none.
      if (TLvCell* symbol = cmm.FindVariable(name->Name())) symbol->SetValue(TLvCell::SharedNil());
      result = TLvCell::SharedNil();
      continue;
    }
    if (NamesFunction(valueForm)) {
      result = SetFunctionAlias(cmm, *name, *valueForm);
      continue;
    }
    if (AppliesBuiltin(*valueForm)) {
      // A loop's statement applying list may write over the variable's list.
      if (writableSince && IsListForm(*valueForm)) {
        result = AssignList(call, name->Name(), *valueForm, *writableSince);
        continue;
      }
      if (TLvCell* grown = StrcatOntoItself(cmm, *name, *valueForm)) {
        result = grown;
        continue;
      }
    }
    TLvCell* value = TLvCell::Eval(valueForm);
    if (value == nullptr) value = TLvCell::SharedNil();
    const TLvCell* symbol = BindVariable(cmm, name->Name(), value, writableSince);
    // A list goes back as the variable holds it now, so that a function
    // returning it hands on that structure instead of a copy of it.
    const bool list = value->IsType(TLvTag::List) || value->IsType(TLvTag::Pair);
    result = list && symbol != nullptr && symbol->Value() != nullptr ? symbol->Value() : value;
  }
  return result;
}

// (set 'x value): the first argument evaluates to the symbol (or a reference
// to it) that receives the value; it is evaluated once to check it and once
// more to bind.
TLvCell* Set(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {2});
  TLvCell* target = FirstArgument(call);
  CheckArgType(call.builtin.checkName, TLvCell::Eval(target), call.arguments,
               TypeSet(TLvTag::Sym, TLvTag::Ref));
  TLvCell* value = TLvCell::Eval(SecondArgument(call));
  if (IsNil(value)) value = TLvCell::SharedNil();
  const TLvCell* symbol = TLvCell::Eval(target);
  BindVariable(call.CMM(), symbol != nullptr ? symbol->Name() : std::string(), value);
  return value;
}

// The name a defun defines: its first argument printed in upper case. The
// cell itself is left as it is: it may be the rule's own data, in a defun
// form the rule built.
std::string DefinedName(const TLvCell& nameCell) {
  switch (nameCell.Tag()) {
    case TLvTag::Str: {
      const std::unique_ptr<TLvCell> upper = TLvCell::Create(TLvTag::Str);
      upper->SetStr(UpperAscii(nameCell.Name()));
      return TLvCell::PrintString(upper.get());
    }
    case TLvTag::Builtin:
    case TLvTag::External:
    case TLvTag::Command:
    case TLvTag::Function:
      return UpperAscii(TLvCell::PrintString(&nameCell));
    default:
      // Symbols print their names in upper case; other cells print no name.
      return TLvCell::PrintString(&nameCell);
  }
}

TLvCell* Defun(const TLvBuiltinCall& call) {
  CheckAtLeast(call, 3, TooFewMessage::kWrongCount);
  const TLvCell* nameCell = FirstArgument(call);
  if (nameCell == nullptr) throw ELispMissingArgument();
  const std::string name = DefinedName(*nameCell);
  TLvCell* function =
      call.CMM().DefineFunction(name, "", SecondArgument(call), TLvCell::Cdr(TLvCell::Cdr(call.arguments)));
  if (!call.core.Context().empty()) call.core.AddDefinition(name + " " + call.core.Context());
  return function;
}

// Every lambda defines the one function LAMBDAREF anew.
TLvCell* Lambda(const TLvBuiltinCall& call) {
  return call.CMM().DefineFunction("LAMBDAREF", "", FirstArgument(call), TLvCell::Cdr(call.arguments));
}

// An atom comes back itself; a list as a new list of copies of its elements
// in which symbols become references, so they are not looked up later.
TLvCell* Quote(const TLvBuiltinCall& call) {
  TLvCell* form = FirstArgument(call);
  if (form == nullptr || !(form->IsType(TLvTag::List) || form->IsType(TLvTag::ListChain))) return form;
  TLvCellMemoryManager& cmm = call.CMM();
  TLvListBuilder list(cmm);
  for (const TLvCell* link = form; link != nullptr; link = TLvCell::Cdr(link)) {
    const TLvCell* element = TLvCell::Car(link);
    if (element == nullptr) {
      list.AppendCell(nullptr);
      continue;
    }
    TLvCell* copy = CopyToTemp(cmm, element);
    if (element->IsType(TLvTag::Sym)) copy->MakeReference();
    list.AppendCell(copy);
  }
  return list.List();
}

// The value of the value, copied.
TLvCell* Eval(const TLvBuiltinCall& call) {
  const auto [form] = ArgumentLinks<1>(call.arguments);
  if (form == nullptr) CheckArgCount(call.builtin.checkName, call.arguments, 1);
  const TLvCell* value = TLvCell::Eval(TLvCell::Eval(TLvCell::Car(form)));
  // nil and T carry nothing a copy would protect.
  if (IsNil(value)) return TLvCell::SharedNil();
  if (value->IsType(TLvTag::T)) return TLvCell::SharedTrue();
  return CopyToTemp(call.CMM(), value);
}

// A form (function argument...) of the temporary pool.
TLvCell* CallForm(TLvCellMemoryManager& cmm, TLvCell* function, const std::vector<TLvCell*>& arguments) {
  TLvListBuilder form(cmm);
  form.AppendCell(function);
  for (TLvCell* argument : arguments) form.AppendCell(argument);
  return form.List();
}

// A left fold: (apply '+ '(1 2 3)) computes (+ (+ 1 2) 3). A user function,
// quoted by name ('f reads as a reference to it), is called as a form would be.
TLvCell* Apply(const TLvBuiltinCall& call) {
  const std::string_view checkName = call.builtin.checkName;
  CheckArgCountIn(checkName, call.arguments, {2});
  TLvCell* function = TLvCell::Eval(FirstArgument(call));
  CheckArgType(checkName, function, call.arguments,
               TypeSet(TLvTag::Builtin, TLvTag::External, TLvTag::Function, TLvTag::FunctionRef));
  TLvCell* list = TLvCell::Eval(SecondArgument(call));
  CheckArgType(checkName, list, call.arguments, kListLikeTypes);
  if (TLvCell::Car(list) == nullptr) return nullptr;
  TLvCellMemoryManager& cmm = call.CMM();
  TLvCell* result = TLvCell::Eval(CallForm(cmm, function, {CopyToTemp(cmm, TLvCell::Car(list))}));
  for (TLvCell* link = TLvCell::Cdr(list); link != nullptr; link = TLvCell::Cdr(link))
    result = TLvCell::Eval(
        CallForm(cmm, function, {CopyToTemp(cmm, result), CopyToTemp(cmm, TLvCell::Car(link))}));
  return result;
}

bool IsLambdaForm(const TLvCell* form) {
  const TLvCell* head = TLvCell::Car(form);
  return form != nullptr && form->IsType(TLvTag::List) && head != nullptr && head->IsType(TLvTag::Builtin) &&
         head->Name() == "LAMBDA";
}

// (quote (lambda ...)) in the body of a user function: a form that never
// changes, whose value is the same copy each time.
bool IsQuotedLambdaOfAFunction(const TLvCell& form) {
  const TLvCell* head = TLvCell::Car(&form);
  const TLvCell* rest = TLvCell::Cdr(&form);
  return form.PoolId() == kFunctionPoolId && form.IsType(TLvTag::List) && head != nullptr &&
         head->Builtin() != nullptr && head->Builtin()->name == "quote" && TLvCell::Cdr(rest) == nullptr &&
         IsLambdaForm(TLvCell::Car(rest));
}

// The function that the quoted lambda written at site defined last, when
// defining it again would change nothing: no definition has changed since,
// so the name still denotes that function and nothing else of its pools,
// and no variable of the name, which a definition would free, is bound.
TLvCell* FunctionDefinedBefore(TLvCellMemoryManager& cmm, const TLvCell& site) {
  const TLvCellMemoryManager::TQuotedLambda& last = cmm.LastQuotedLambda();
  if (&site != last.form || site.Serial() != last.formSerial || cmm.DefinitionsStamp() != last.definitionsStamp)
    return nullptr;
  return cmm.FindVariable(last.function->Name()) == nullptr ? last.function : nullptr;
}

// The function that mapcar applies to one element after another. A quoted
// form is evaluated for every element; a lambda form defines the same
// function each time, so it is defined again only when the user functions
// have changed since (the body may define a lambda of its own). A quoted
// lambda of a function's body is evaluated only when it is defined: not at
// all when it defined the function before and would define it as it stands.
class TMappedFunction {
 public:
  // site: mapcar's first argument as written; function: its value, or none
  // for a quoted lambda of a function's body.
  TMappedFunction(TLvCellMemoryManager& cmm, TLvCell* site, TLvCell* function)
      : cmm_(cmm), site_(site), function_(function), lambda_(function == nullptr || IsLambdaForm(function)) {}

  // (f element), evaluated. One call form serves every element: a call
  // never keeps its form, which is the mapping's own.
  TLvCell* Apply(TLvCell* element) {
    TLvCell* function = nullptr;
    if (lambda_) {
      function = Defined();
    } else {
      switch (function_->Tag()) {
        case TLvTag::Builtin:
        case TLvTag::External:
        case TLvTag::Function:
        case TLvTag::FunctionRef:
          function = function_;
          break;
        case TLvTag::List:
          function = TLvCell::Eval(function_);
          break;
        default:
          return TLvCell::SharedNil();
      }
    }
    if (form_ == nullptr) {
      TLvListBuilder form(cmm_);
      form.AppendCell(nullptr);
      form.AppendCell(nullptr);
      form_ = form.List();
    }
    form_->SetCar(function);
    TLvCell::Cdr(form_)->SetCar(element);
    return TLvCell::Eval(form_);
  }

 private:
  TLvCell* Defined() {
    if (defined_ != nullptr && cmm_.FunctionPool().Stamp() == stamp_) return defined_;
    defined_ = function_ == nullptr ? FunctionDefinedBefore(cmm_, *site_) : nullptr;
    if (defined_ == nullptr) defined_ = Define();
    stamp_ = cmm_.FunctionPool().Stamp();
    return defined_;
  }

  // The lambda evaluated, which defines its function; a quoted lambda of a
  // function's body is noted with what it defined.
  TLvCell* Define() {
    if (function_ != nullptr) return TLvCell::Eval(function_);
    if (TLvCell* before = cmm_.TakeBackQuotedLambda(*site_)) return before;
    // The definition takes the name whether or not the last one was set aside.
    static_cast<void>(cmm_.SetAsideQuotedLambda());
    // The quoted copy serves only the definition, which copies it again: it
    // goes at once, so that a recursion that maps lambdas keeps no copy per
    // call until it returns.
    TLvCellMemoryManager::TTempScope copy(cmm_);
    const std::uint64_t firstSerial = TLvCellMemoryManager::NextSerial();
    TLvCell* defined = TLvCell::Eval(TLvCell::Eval(site_));
    if (defined == nullptr || !defined->IsType(TLvTag::Function)) return defined;
    cmm_.LastQuotedLambda() = {site_, site_->Serial(), cmm_.DefinitionsStamp(), defined};
    if (defined->PoolId() == kFunctionPoolId) {
      copy.Reclaim();
      if (defined->Serial() >= firstSerial) cmm_.NoteMappedLambda(*defined);
    }
    return defined;
  }

  TLvCellMemoryManager& cmm_;
  TLvCell* site_;
  TLvCell* function_;
  bool lambda_;
  TLvCell* defined_ = nullptr;
  std::uint64_t stamp_ = 0;
  TLvCell* form_ = nullptr;
};

// A result of a call is taken into the result list as it is when it is a
// temporary (temporaries never change once made), else copied: the results
// that are one list, as a function handing back its argument gives for the
// candidates that share a list, share its one copy.
void AppendResult(TLvCellMemoryManager& cmm, TLvListBuilder& results, TLvCell* result,
                  TLvCell::TSharedCopies& copies) {
  if (result == nullptr || (result->PoolId() >= kFirstTempPoolId && result->Manager() == &cmm)) {
    results.AppendCell(result);
  } else {
    results.AppendCell(copies.TempCopy(cmm, *result));
  }
}

TLvCell* Mapcar(const TLvBuiltinCall& call) {
  const std::string_view checkName = call.builtin.checkName;
  CheckAtLeast(call, 2, TooFewMessage::kWrongCount);
  TLvCellMemoryManager& cmm = call.CMM();
  TLvCell* site = FirstArgument(call);
  TLvCell* lists = TLvCell::Cdr(call.arguments);
  const bool oneList = ListLength(lists) == 1;
  // A quoted lambda of a function's body evaluates to a list, which passes.
  const bool deferred = oneList && site != nullptr && IsQuotedLambdaOfAFunction(*site);
  TLvCell* function = nullptr;
  if (!deferred) {
    function = TLvCell::Eval(site);
    CheckArgType(checkName, function, call.arguments,
                 TypeSet(TLvTag::Ref, TLvTag::Builtin, TLvTag::External, TLvTag::List, TLvTag::Function,
                         TLvTag::FunctionRef));
  }
  TLvListBuilder results(cmm);
  TLvCell::TSharedCopies copies;
  if (oneList) {
    TLvCell* list = TLvCell::Eval(TLvCell::Car(lists));
    if (list == nullptr || !(list->IsType(TLvTag::List) || list->IsType(TLvTag::ListChain)))
      return results.List();
    TMappedFunction mapped(cmm, site, function);
    for (TLvCell* link = list; link != nullptr; link = TLvCell::Cdr(link))
      AppendResult(cmm, results, mapped.Apply(TLvCell::Car(link)), copies);
    return results.List();
  }
  // Several lists: (f e1 e2 ...) for each position the shortest list has.
  std::vector<TLvCell*> positions;
  int count = -1;
  for (TLvCell* link = lists; link != nullptr; link = TLvCell::Cdr(link)) {
    TLvCell* value = TLvCell::Eval(TLvCell::Car(link));
    if (value == nullptr) return results.List();
    CheckArgType(checkName, value, call.arguments, kListLikeTypes);
    positions.push_back(value);
    count = count < 0 ? ListLength(value) : std::min(count, ListLength(value));
  }
  for (int i = 0; i < count; ++i) {
    std::vector<TLvCell*> arguments;
    for (TLvCell*& position : positions) {
      arguments.push_back(CopyToTemp(cmm, TLvCell::Car(position)));
      position = TLvCell::Cdr(position);
    }
    AppendResult(cmm, results, TLvCell::Eval(CallForm(cmm, CopyToTemp(cmm, function), arguments)), copies);
  }
  return results.List();
}

// The first form of the value's text, read but not evaluated.
TLvCell* Read(const TLvBuiltinCall& call) {
  const std::string text = TLvCell::AsText(TLvCell::Eval(FirstArgument(call)));
  std::string_view rest = text;
  std::string form;
  ReadFormText(rest, form);
  if (form.empty()) return nullptr;
  TLvCell* chain = TLvLispCore::ReadForm(call.CMM(), form);
  return CopyToTemp(call.CMM(), TLvCell::Car(chain));
}

TLvCell* And(const TLvBuiltinCall& call) {
  for (TLvCell* link = call.arguments; link != nullptr; link = TLvCell::Cdr(link))
    if (IsNil(TLvCell::Eval(TLvCell::Car(link)))) return nullptr;
  return TLvCell::SharedTrue();
}

TLvCell* Or(const TLvBuiltinCall& call) {
  for (TLvCell* link = call.arguments; link != nullptr; link = TLvCell::Cdr(link))
    if (!IsNil(TLvCell::Eval(TLvCell::Car(link)))) return TLvCell::SharedTrue();
  return nullptr;
}

TLvCell* Not(const TLvBuiltinCall& call) {
  CheckArgCount(call.builtin.checkName, call.arguments, 1);
  return IsNil(TLvCell::Eval(FirstArgument(call))) ? TLvCell::SharedTrue() : TLvCell::SharedNil();
}

// An if, cond or progn that is a loop's statement evaluates its branch as one:
// its test has been used by then, so an assignment there may write in place.
TLvCell* If(const TLvBuiltinCall& call) {
  const std::optional<std::uint64_t> loopBegan = TakePassStatement(call);
  const auto [test, then, otherwise] = ArgumentLinks<3>(call.arguments);
  if (then == nullptr) CheckArgCountIn(call.builtin.checkName, call.arguments, {2, 3});
  TLvCell* branch = !IsNil(TLvCell::EvalHeld(TLvCell::Car(test))) ? then : otherwise;
  if (branch == nullptr) return nullptr;
  if (loopBegan) [[unlikely]]
    return EvalStatement(TLvCell::Car(branch), *loopBegan);
  return TLvCell::EvalHeld(TLvCell::Car(branch));
}

// The forms after the first true test; a clause of a test alone gives nil.
TLvCell* Cond(const TLvBuiltinCall& call) {
  const std::optional<std::uint64_t> loopBegan = TakePassStatement(call);
  for (TLvCell* link = call.arguments; link != nullptr; link = TLvCell::Cdr(link)) {
    TLvCell* clause = TLvCell::Car(link);
    if (IsNil(TLvCell::Eval(TLvCell::Car(clause)))) continue;
    return loopBegan ? EvalStatements(TLvCell::Cdr(clause), *loopBegan) : EvalEach(TLvCell::Cdr(clause));
  }
  return nullptr;
}

TLvCell* Progn(const TLvBuiltinCall& call) {
  const std::optional<std::uint64_t> loopBegan = TakePassStatement(call);
  TLvCell* result = nullptr;
  for (TLvCell* link = call.arguments; link != nullptr; link = TLvCell::Cdr(link)) {
    TLvCell* form = TLvCell::Car(link);
    if (form == nullptr) return TLvCell::SharedVoid();
    result = loopBegan ? EvalStatement(form, *loopBegan) : TLvCell::Eval(form);
  }
  return result;
}

// A heap level of a loop's own, closed however the loop ends.
class TLoopLevel {
 public:
  explicit TLoopLevel(TLvCellMemoryManager& cmm) : cmm_(cmm) { cmm_.PushHeap(); }
  ~TLoopLevel() {
    if (open_) {
      try {
        cmm_.PopHeap();
      } catch (const ELispException&) {
        // The error that ended the loop is the one to report.
      }
    }
  }
  TLoopLevel(const TLoopLevel&) = delete;
  TLoopLevel& operator=(const TLoopLevel&) = delete;

  // Closes the level once the loop's result has been copied out of it.
  void CloseAfterCopy() {
    open_ = false;
    cmm_.PopHeapAfterCopy();
  }

 private:
  TLvCellMemoryManager& cmm_;
  bool open_ = true;
};

// (foreach v list body...): v is bound in a level of the loop's own to each
// element in turn; the list is evaluated and measured once.
TLvCell* Foreach(const TLvBuiltinCall& call) {
  const std::string_view checkName = call.builtin.checkName;
  CheckAtLeast(call, 3, TooFewMessage::kInsufficient);
  TLvCell* variable = FirstArgument(call);
  CheckOperand(checkName, variable, TagBit(TLvTag::Sym));
  TLvCell* listForm = SecondArgument(call);
  CheckOperand(checkName, listForm, TagBit(TLvTag::Sym) | kListLikeTypes);
  TLvCell* body = TLvCell::Cdr(TLvCell::Cdr(call.arguments));
  CheckOperand(checkName, TLvCell::Car(body), TypeSet(TLvTag::List, TLvTag::ListChain));

  TLvCellMemoryManager& cmm = call.CMM();
  std::optional<std::uint64_t> enclosingLoopBegan = TakePassStatement(call);
  TLoopLevel level(cmm);
  const int loopLevel = cmm.TopLevel().Id();
  TLvCell* link = TLvCell::Eval(listForm);
  const int length = ListLength(link);
  // The list walked is held by the loop: no statement may write over it.
  if (enclosingLoopBegan && !MadeBefore(link, *enclosingLoopBegan)) enclosingLoopBegan.reset();
  TLvCell* symbol = cmm.FindOrCreateLocal(variable->Name(), TLvTag::Sym, true);
  TLvCell* result = nullptr;
  const std::uint64_t variableBegan = TLvCellMemoryManager::NextSerial();
  // Each pass drops the temporaries of the one before, its value included,
  // and the values its assignments let go of.
  const std::uint64_t loopBegan = StatementsWritableSince(enclosingLoopBegan, variableBegan);
  TLvCellMemoryManager::TLoopPasses loop(cmm);
  for (int pass = 0; pass < length && link != nullptr; ++pass, link = TLvCell::Cdr(link)) {
    loop.Reclaim();
    const TLvCell* element = TLvCell::Car(link);
    // The variable is the only one of its name in the top level, the loop's own.
    symbol->SetInnermostValue(element != nullptr ? element : TLvCell::SharedNil());
    result = EvalStatements(body, loopBegan);
  }
  // A list that outlives the loop, a global's for one, goes back as it is.
  if (result != nullptr && !result->IsShared() && !OutlivesLevel(result, loopLevel))
    result = CopyToTemp(cmm, result);
  level.CloseAfterCopy();
  return result;
}

// (repeat n body...): the count is evaluated once; a REAL rounds.
TLvCell* Repeat(const TLvBuiltinCall& call) {
  const std::optional<std::uint64_t> enclosingLoopBegan = TakePassStatement(call);
  const std::string_view checkName = call.builtin.checkName;
  CheckAtLeast(call, 2, TooFewMessage::kInsufficient);
  TLvCell* count = FirstArgument(call);
  CheckOperand(checkName, count, TypeSet(TLvTag::Int, TLvTag::Sym, TLvTag::List, TLvTag::Function));
  const int passes = TLvCell::AsInteger(TLvCell::Eval(count));
  TLvCell* body = TLvCell::Cdr(call.arguments);
  TLvCell* result = nullptr;
  // Each pass drops the temporaries of the one before, its value included,
  // and the values its assignments let go of.
  const std::uint64_t loopBegan =
      StatementsWritableSince(enclosingLoopBegan, TLvCellMemoryManager::NextSerial());
  TLvCellMemoryManager::TLoopPasses loop(call.CMM());
  for (int pass = 0; pass < passes; ++pass) {
    loop.Reclaim();
    result = EvalStatements(body, loopBegan);
  }
  return result;
}

TLvCell* While(const TLvBuiltinCall& call) {
  const std::optional<std::uint64_t> enclosingLoopBegan = TakePassStatement(call);
  CheckAtLeast(call, 2, TooFewMessage::kInsufficient);
  TLvCell* test = FirstArgument(call);
  CheckOperand(call.builtin.checkName, test,
               TypeSet(TLvTag::Nil, TLvTag::T, TLvTag::Sym, TLvTag::List, TLvTag::Function));
  TLvCell* body = TLvCell::Cdr(call.arguments);
  TLvCell* result = nullptr;
  // Each pass drops the temporaries of the one before, its value included,
  // and the values its assignments let go of.
  const std::uint64_t loopBegan =
      StatementsWritableSince(enclosingLoopBegan, TLvCellMemoryManager::NextSerial());
  TLvCellMemoryManager::TLoopPasses loop(call.CMM());
  for (int passes = 0; !IsNil(TLvCell::Eval(test));) {
    ++passes;
    loop.Reclaim();
    result = EvalStatements(body, loopBegan);
    if (passes > kMaxLoopPasses) throw ELispError("Invalid loop counter");
  }
  return result;
}

// quit and exit end the rule being evaluated, never the program.
[[noreturn]] void RaiseQuit(const std::string& message) {
  if (TLvLispCore* core = TLvLispCore::Current()) core->Warning(message);
  throw ELispQuit(message);
}

TLvCell* Quit(const TLvBuiltinCall&) { RaiseQuit("Quit."); }
TLvCell* Exit(const TLvBuiltinCall&) { RaiseQuit("Exit."); }

const TLvBuiltin kControlBuiltins[] = {
    {"set", "(set symbolstring symbolvalue ...)", "SET", Set},
    {"setq", "(setq symbol value...", "SETQ", Setq},
    {"quote", "(quote arg1..argn)", "QUOTE", Quote},
    {"mapcar", "(mapcar operator|funnction list)", "MAPCAR", Mapcar},
    {"eval", "(eval arg)", "EVAL", Eval},
    {"apply", "(apply function list)", "APPLY", Apply},
    {"read", "(read arg)", "READ", Read},
    {"lambda", "", "LAMBDA", Lambda},
    {"defun", "(defun funcname (arg1..argn / loc..locn) bodylist)", "DEFUN", Defun},
    {"and", "(and cond1..condn)", "AND", And},
    {"or", "(or cond1..condn)", "OR", Or},
    {"not", "(not condition)", "NOT", Not},
    {"if", "(if condition action alternative)", "IF", If},
    {"cond", "(cond (cond1 action1)..(condn actionn))", "COND", Cond},
    {"progn", "(progn arg1..argn)", "PROGN", Progn},
    {"foreach", "(foreach listelem list bodylist)", "FOREACH", Foreach},
    {"repeat", "(repeat number bodylist)", "REPEAT", Repeat},
    {"while", "(while condition bodylist)", "WHILE", While},
    {"quit", "", "QUIT", Quit},
    {"exit", "", "EXIT", Exit},
};

}  // namespace

std::span<const TLvBuiltin> ControlBuiltins() { return kControlBuiltins; }

}  // namespace zo
