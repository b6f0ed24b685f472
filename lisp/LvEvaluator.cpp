// The evaluator: the value of a cell, the application of built-ins, host
// functions and user functions, and the definition of user functions.

#include "lisp/LispError.h"
#include "lisp/LvArgumentChecks.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvCompiledFunctions.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvStackGuard.h"
#include "lisp/LvText.h"

#include <array>
#include <memory>
#include <vector>

namespace zo {
namespace {

// Argument values are gathered in at most this many slots.
constexpr int kArgumentSlots = 101;

// A user function as data: a LIST of the temporary pool whose car is a copy
// of the parameter list and whose rest is a copy of the body.
TLvCell* FunctionAsList(TLvCellMemoryManager& manager, const TLvCell& function) {
  TLvCell* list = manager.NewTempCell(TLvTag::List);
  if (const TLvCell* parameters = TLvCell::Car(&function)) {
    TLvCell* copy = manager.NewTempCell(TLvTag::Nil);
    CopyCell(&manager, parameters, copy);
    list->SetCar(copy);
  }
  if (const TLvCell* body = TLvCell::Cdr(&function)) {
    TLvCell* copy = manager.NewTempCell(TLvTag::Nil);
    CopyCell(&manager, body, copy);
    list->SetCdr(copy);
  }
  return list;
}

bool IsLocalsSeparator(const TLvCell* entry) {
  return entry != nullptr && entry->Name().size() == 1 && entry->Name()[0] == '/';
}

}  // namespace

// Inlined into EvalList, not into Eval: Eval, inline in every caller, only
// dispatches, so that a number or a variable evaluated does not save and
// restore the registers of a list's application.
[[gnu::always_inline]] inline TLvCell* TLvCell::ApplyList(TLvCell* list) {
  CheckStackDepth();
  TLvCell* head = list->value_.links.car;
  if (head == nullptr) return nullptr;
  // Most lists apply a built-in: tested first, not through the switch's table.
  if (head->tag_ == TLvTag::Builtin) {
    const TLvBuiltin& builtin = *head->value_.builtin.builtin;
    return builtin.handler({*head->value_.builtin.core, builtin, list->value_.links.cdr});
  }
  switch (head->tag_) {
    case TLvTag::Int:
    case TLvTag::Real:
    case TLvTag::List:
      return list;
    case TLvTag::External:
      return (*head->value_.external)(list->value_.links.cdr);
    case TLvTag::Function:
    case TLvTag::FunctionRef:
      return list->manager_ != nullptr ? list->manager_->Core().ApplyUserFunction(list) : nullptr;
    default:
      RaiseUnknownFunction(list);
  }
}

// A list that is a form: applied, unless it only holds a value.
[[gnu::noinline]] TLvCell* TLvCell::EvalList(TLvCell* list) {
  if (list->Has(kValueHolder)) [[unlikely]]
    return list->value_.links.car;
  if (list->manager_ != nullptr && !list->manager_->Held()) return ApplyListOutsideEvaluation(list);
  return ApplyList(list);
}

[[gnu::noinline]] TLvCell* TLvCell::EvalListHeld(TLvCell* list) {
  if (list->Has(kValueHolder)) [[unlikely]]
    return list->value_.links.car;
  return ApplyList(list);
}

// On a cache line of its own: placed 16 bytes further, its lookup loops ran
// the host's formula texts (bench/lisp) a sixth slower.
[[gnu::noinline, gnu::aligned(64)]] TLvCell* TLvCell::EvalVariable(const TLvCell* cell) {
  if (cell->manager_ == nullptr) return nullptr;
  const TLvCell* symbol = cell->manager_->FindVariable(cell->name_);
  return symbol != nullptr ? symbol->Value() : nullptr;
}

TLvCell* TLvCell::EvalOtherTags(TLvCell* cell) {
  switch (cell->tag_) {
    case TLvTag::Command: {
      if (cell->manager_ == nullptr) return nullptr;
      TLvLispCore& core = cell->manager_->Core();
      if (core.OnCmd) core.OnCmd(cell->name_, cell);
      return SharedVoid();
    }
    case TLvTag::Function:
      return cell->manager_ != nullptr ? FunctionAsList(*cell->manager_, *cell) : nullptr;
    case TLvTag::FunctionRef: {
      // Resolved by name: the function it once stood for may have been redefined.
      if (cell->manager_ == nullptr) return nullptr;
      const TLvCell* function = cell->manager_->FindFunction(*cell);
      return function != nullptr ? FunctionAsList(*cell->manager_, *function) : nullptr;
    }
    default:
      return nullptr;
  }
}

[[gnu::noinline]] TLvCell* TLvCell::ApplyListOutsideEvaluation(TLvCell* list) {
  // Evaluated by the host outside an evaluation entry.
  TLvCellMemoryManager::THold hold(*list->manager_, TLvCellMemoryManager::THold::kEvaluation);
  return ApplyList(list);
}

void TLvCell::RaiseUnknownFunction(TLvCell* list) {
  RaiseLispError(FormatMessage("Funzione %s sconosciuta", {PrintString(list)}), list);
}

TLvCell* TLvCellMemoryManager::FindFunction(TLvCell& head) {
  if (!head.IsType(TLvTag::FunctionRef)) return FindSymbol(head.Name(), TagBit(TLvTag::Function));
  TLvCell::ResolvedFunction& resolved = head.value_.resolved;
  if (resolved.poolStamp == functionPool_.Stamp()) return resolved.function;
  // Lambdas taken back renamed only the functions that bear their name.
  if (OnlyLambdasTakenBackSince(resolved.poolStamp) && !SameName(head.Name(), kLambdaFunctionName))
    return resolved.function;
  TLvCell* function = FindSymbol(head.Name(), TagBit(TLvTag::Function));
  // A "$" name finds a global variable instead, which is not remembered.
  if (function != nullptr && function->PoolId() == kFunctionPoolId)
    resolved = {function, functionPool_.Stamp()};
  return function;
}

inline int TLvLispCore::ParameterCount(const TLvCell* parameters) {
  if (parameters == nullptr) return 0;
  if (parameters == lastParameterCount_.parameters && parameters->Serial() == lastParameterCount_.serial)
    return lastParameterCount_.count;
  int count = 0;
  for (const TLvCell* entry = parameters; entry != nullptr && !IsLocalsSeparator(TLvCell::Car(entry));
       entry = TLvCell::Cdr(entry))
    ++count;
  lastParameterCount_ = {parameters, parameters->Serial(), count};
  return count;
}

// form is a list: ApplyList read its head.
TLvCell* TLvLispCore::ApplyUserFunction(TLvCell* form) {
  TLvCell* head = form->value_.links.car;
  TLvCellMemoryManager& cmm = CMM();
  TLvCell* function = cmm.FindFunction(*head);
  if (function == nullptr) RaiseLispError(FormatMessage("Funzione %s sconosciuta", {head->Name()}), form);
  // From here on: the arguments may define the function anew.
  const TLvCellMemoryManager::TApplication application(cmm, *function);

  TLvCell* parameters = TLvCell::Car(function);
  const int count = ParameterCount(parameters);
  TLvCell* arguments = form->value_.links.cdr;
  if (count != ListLength(arguments))
    RaiseLispError(FormatMessage("%s:numero di argomenti errato", {function->Name()}), head);

  std::array<TLvCell*, 8> fewValues;
  std::unique_ptr<TLvCell*[]> manyValues;
  TLvCell** values = fewValues.data();
  if (count > static_cast<int>(fewValues.size())) {
    manyValues = std::make_unique<TLvCell*[]>(static_cast<std::size_t>(count));
    values = manyValues.get();
  }
  TLvCell* argument = arguments;
  for (int i = 0; i < count; ++i, argument = TLvCell::Cdr(argument)) {
    if (i == kArgumentSlots) throw ELispRangeError();
    values[i] = TLvCell::EvalHeld(TLvCell::Car(argument));
  }
  if (TLvCell* result = compiledFunctions_->TryApply(*function, {values, static_cast<std::size_t>(count)}))
    return result;

  TLvCellMemoryManager::TCallPass call(cmm);
  TLvCellPool& level = cmm.PushCallLevel();
  TLvCellMemoryManager::TTempScope temporaries(cmm);
  // The result is made once the body's temporaries have gone, from what the
  // call kept of its value.
  TLvCell* result = nullptr;
  TLvCell::TReturnedValue returned;
  bool kept = false;
  try {
    if (!level.RebindKept(parameters, {values, static_cast<std::size_t>(count)})) {
      TLvCell* entry = parameters;
      for (int i = 0; i < count; ++i, entry = TLvCell::Cdr(entry))
        BindParameter(level, TLvCell::Car(entry), values[i]);
      for (entry = TLvCell::Cdr(entry); entry != nullptr; entry = TLvCell::Cdr(entry)) {
        TLvCell* local = level.NewCell(TLvTag::Sym);
        if (const TLvCell* name = TLvCell::Car(entry)) {
          local->AssignName(name->name_);
          local->NoteName();
        }
      }
      level.IndexVariables();
    }
    TLvCell* value = nullptr;
    for (TLvCell* form = TLvCell::Cdr(function); form != nullptr; form = TLvCell::Cdr(form))
      value = TLvCell::EvalHeld(TLvCell::Car(form));
    // Past the memory budget, a call ends before its value is copied: on the
    // way back up a deep recursion no further step may come to stop it.
    if (TLvMemoryReserve::Exhausted()) [[unlikely]]
      throw ELispOutOfMemory();
    // A list that outlives the call, a global's or a caller's variable, is
    // handed back as it is, as evaluating the variable would: copying it
    // made a function that grows a global list quadratic.
    // A shared small integer is what the copy would give back.
    bool stays = false;
    if (OutlivesLevel(value, level.Id()) || (value != nullptr && value->IsShared() && value->IsType(TLvTag::Int))) {
      result = value;
    } else if (!(kept = returned.Keep(value)) && value->PoolId() >= kFirstTempPoolId) {
      if (temporaries.KeepResult(*value)) {
        result = value;
        stays = true;
      } else {
        // Any other temporary is kept in the function's level meanwhile.
        TLvCell* copy = level.NewCell(TLvTag::Nil);
        CopyCell(&cmm, value, copy);
        value = copy;
      }
    }
    if (!stays) temporaries.Reclaim();
    if (result == nullptr && !kept) {
      result = cmm.NewTempCell(TLvTag::Nil);
      TLvCell::CopyOutOfCall(*value, *result);
    }
  } catch (...) {
    try {
      cmm.PopHeap();
    } catch (const ELispException&) {
      // The error that ended the call is the one to report.
    }
    throw;
  }
  cmm.PopHeapAfterCopy(parameters);
  call.Returned(result);
  return kept ? returned.Result(cmm) : result;
}

// A new symbol of the function's level named after the parameter, bound to a
// copy of the value (what SetValue does for a symbol without a value).
void TLvLispCore::BindParameter(TLvCellPool& level, const TLvCell* parameter, const TLvCell* value) {
  TLvCell* symbol = level.NewCell(TLvTag::Sym);
  if (parameter != nullptr) {
    symbol->AssignName(parameter->name_);
    symbol->NoteName();
  }
  if (value == nullptr) return;
  TLvCell* copy = level.NewCell(TLvTag::Nil);
  TLvCell::CopyArgument(*value, *copy);
  if (value->IsType(TLvTag::Sym)) copy->MakeReference();
  copy->Set(TLvCell::kBoundValue, true);
  symbol->value_.links.car = copy;
}

// A lambda evaluated at every call of a rule defines the same function each
// time: kept, it costs a comparison instead of a copy, an emptied reader
// cache and compiled code dropped and made again.
TLvCell* TLvCellMemoryManager::SameDefinition(std::string_view key, std::string_view help,
                                              const TLvCell* parameters, const TLvCell* body) {
  const auto serial = [](const TLvCell* cell) { return cell != nullptr ? cell->Serial() : 0; };
  // No definition has changed since the same forms were last found to make
  // the function: only a variable of the name, which a definition frees,
  // may have come since.
  const TCopiedDefinition& last = lastSameDefinition_;
  if (last.function != nullptr && last.poolStamp == DefinitionsStamp() && last.parameters == parameters &&
      last.parametersSerial == serial(parameters) && last.body == body && last.bodySerial == serial(body) &&
      last.function->Name() == key && last.function->Help() == help && FindVariable(key) == nullptr)
    return const_cast<TLvCell*>(last.function);
  TLvCell* existing = FindSymbol(key, TagBit(TLvTag::Function));
  if (existing == nullptr || !existing->IsType(TLvTag::Function) || existing->PoolId() != kFunctionPoolId ||
      existing->Help() != help)
    return nullptr;
  // Defining the name frees whatever else it denotes.
  constexpr TLvTypeSet kOtherMeanings =
      TypeSet(TLvTag::Builtin, TLvTag::External, TLvTag::Type, TLvTag::Command, TLvTag::Sym);
  if (FindSymbol(key, kOtherMeanings) != nullptr) return nullptr;
  const TCopiedDefinition source{.poolStamp = DefinitionsStamp(),
                                 .function = existing,
                                 .functionSerial = existing->Serial(),
                                 .parameters = parameters,
                                 .parametersSerial = serial(parameters),
                                 .body = body,
                                 .bodySerial = serial(body)};
  if (source == lastSameDefinition_) return existing;
  const bool same = TLvCell::HoldsCopyOf(TLvCell::Car(existing), IsNil(parameters) ? nullptr : parameters) &&
                    TLvCell::HoldsCopyOf(TLvCell::Cdr(existing), IsNil(body) ? nullptr : body);
  if (!same) return nullptr;
  lastSameDefinition_ = source;
  return existing;
}

TLvCellMemoryManager::TFunctionCopy TLvCellMemoryManager::FunctionCopy(const TLvCell& copy,
                                                                       const TLvCell& source) const {
  const auto serial = [](const TLvCell* cell) { return cell != nullptr ? cell->Serial() : 0; };
  return {.definitionsStamp = DefinitionsStamp(),
          .copy = &copy,
          .copySerial = copy.Serial(),
          .source = &source,
          .sourceSerial = source.Serial(),
          .partSerials = {serial(TLvCell::Car(&copy)), serial(TLvCell::Cdr(&copy)), serial(TLvCell::Car(&source)),
                          serial(TLvCell::Cdr(&source))}};
}

TLvCell* TLvCellMemoryManager::DefineFunction(std::string_view name, std::string_view help,
                                              TLvCell* parameters, TLvCell* body) {
  THold hold(*this);
  const std::string key = UpperAscii(name);
  // A function handed back as it stands is no longer the mapping's alone.
  if (core_.RedefineDefunLock()) {
    if (TLvCell* existing = FindSymbol(key, TagBit(TLvTag::Function))) {
      ForgetMappedLambda();
      return existing;
    }
  }
  if (TLvCell* existing = SameDefinition(key, help, parameters, body)) {
    ForgetMappedLambda();
    return existing;
  }
  // Whatever the name denotes goes: a previous function, a built-in, a host
  // function, a type name, a variable.
  constexpr TLvTypeSet kDefinitions =
      TypeSet(TLvTag::Builtin, TLvTag::External, TLvTag::Type, TLvTag::Function, TLvTag::Command);
  for (const TLvTypeSet flags : {kDefinitions, TagBit(TLvTag::Sym)}) {
    TLvCell* previous = nullptr;
    while (TLvCell* cell = FindSymbol(key, flags)) {
      if (cell == previous) break;
      previous = cell;
      if (IsMappedLambda(*cell) && mappedLambda_.runs == 0 && !cell->Has(TLvCell::kReaderLinked)) {
        ForgetMappedLambda();
        functionPool_.DestroyUnreachable(cell, 0);
      } else {
        FreeCellAnywhere(cell);
      }
    }
  }

  TLvCell* function = functionPool_.NewCell(TLvTag::Function);
  function->SetName(key);
  if (!help.empty()) function->SetHelp(help);
  functionPool_.ForgetName(*function);
  functionPool_.RemoveName(key);
  functionPool_.AddName(key, function);
  if (!IsNil(parameters)) {
    TLvCell* copy = functionPool_.NewCell(TLvTag::List);
    CopyCell(this, parameters, copy);
    function->value_.links.car = copy;
  }
  if (!IsNil(body)) {
    TLvCell* copy = functionPool_.NewCell(TLvTag::List);
    CopyCell(this, body, copy);
    function->value_.links.cdr = copy;
  }
  ReferToNewDefinition(key);
  ResetReaderPool();
  return function;
}

void TLvCellMemoryManager::ReferToNewDefinition(const std::string& key) {
  // A reference is resolved by its name at every use, so those already
  // references need nothing.
  std::erase_if(tempFunctions_, [&key](TLvCell* cell) {
    if (!cell->IsType(TLvTag::Function) || cell->Has(TLvCell::kReleased)) return false;
    if (UpperAscii(cell->Name()) != key) return false;
    cell->tag_ = TLvTag::FunctionRef;
    cell->ClearValue();
    cell->AssignName(key);
    cell->Set(TLvCell::kTempFunction, false);
    return true;
  });
}

}  // namespace zo
