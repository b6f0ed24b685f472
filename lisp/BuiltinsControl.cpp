// Built-ins that bind variables, define functions, quote forms and control
// the flow of evaluation.

#include "lisp/LispError.h"
#include "lisp/LvArgumentChecks.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvListBuilder.h"
#include "lisp/LvText.h"

#include <algorithm>
#include <vector>

namespace zo {
namespace {

// Passes of a while loop beyond which it is taken for a runaway.
constexpr int kMaxLoopPasses = 10000;

bool NamesFunction(const TLvCell* cell) {
  return cell != nullptr && (cell->IsType(TLvTag::Function) || cell->IsType(TLvTag::FunctionRef));
}

// (setq alias function): the alias gets copies of the function's parameter
// list and body. Returns the source function.
TLvCell* SetFunctionAlias(TLvCellMemoryManager& cmm, const TLvCell& aliasName, const TLvCell& source) {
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
  TLvCellMemoryManager& cmm = call.CMM();
  if (ListLength(call.arguments) % 2 != 0) CheckOperand(call.builtin.checkName, call.arguments, 0);
  TLvCell* result = nullptr;
  for (TLvCell* link = call.arguments; link != nullptr; link = TLvCell::Cdr(TLvCell::Cdr(link))) {
    const TLvCell* name = TLvCell::Car(link);
    TLvCell* valueForm = TLvCell::Car(TLvCell::Cdr(link));
    if (name == nullptr || valueForm == nullptr) continue;
    if (valueForm->IsType(TLvTag::Nil)) {
      if (TLvCell* symbol = cmm.FindSymbol(name->Name(), TagBit(TLvTag::Sym)))
        symbol->SetValue(TLvCell::SharedNil());
      result = TLvCell::SharedNil();
      continue;
    }
    if (NamesFunction(valueForm)) {
      result = SetFunctionAlias(cmm, *name, *valueForm);
      continue;
    }
    TLvCell* value = TLvCell::Eval(valueForm);
    if (value == nullptr) value = TLvCell::SharedNil();
    TLvCell* symbol = cmm.FindOrCreateGlobal(UpperAscii(name->Name()), TLvTag::Sym, true);
    symbol->SetValue(value);
    if (TLvCellPool* pool = symbol->Pool()) pool->ForgetName(*symbol);
    result = value;
  }
  return result;
}

TLvCell* Defun(const TLvBuiltinCall& call) {
  if (ListLength(call.arguments) < 3) CheckArgCountIn(call.builtin.checkName, call.arguments, {});
  TLvCell* nameCell = TLvCell::Car(call.arguments);
  nameCell->SetName(UpperAscii(nameCell->Name()));
  const std::string name = TLvCell::PrintString(nameCell);
  TLvCell* parameters = TLvCell::Car(TLvCell::Cdr(call.arguments));
  TLvCell* body = TLvCell::Cdr(TLvCell::Cdr(call.arguments));
  TLvCell* function = call.CMM().DefineFunction(name, "", parameters, body);
  if (!call.core.Context().empty()) call.core.AddDefinition(name + " " + call.core.Context());
  return function;
}

// An atom comes back itself; a list as a new list of copies of its elements
// in which symbols become references, so they are not looked up later.
TLvCell* Quote(const TLvBuiltinCall& call) {
  TLvCell* form = TLvCell::Car(call.arguments);
  if (form == nullptr || !(form->IsType(TLvTag::List) || form->IsType(TLvTag::ListChain))) return form;
  TLvCellMemoryManager& cmm = call.CMM();
  TLvListBuilder list(cmm);
  for (const TLvCell* link = form; link != nullptr; link = TLvCell::Cdr(link)) {
    const TLvCell* element = TLvCell::Car(link);
    if (element == nullptr) {
      list.AppendCell(nullptr);
      continue;
    }
    TLvCell* copy = cmm.NewTempCell(TLvTag::Nil);
    CopyCell(&cmm, element, copy);
    if (element->IsType(TLvTag::Sym)) copy->MakeReference();
    list.AppendCell(copy);
  }
  return list.List();
}

TLvCell* If(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {2, 3});
  TLvCell* branches = TLvCell::Cdr(call.arguments);
  if (!IsNil(TLvCell::Eval(TLvCell::Car(call.arguments)))) return TLvCell::Eval(TLvCell::Car(branches));
  TLvCell* otherwise = TLvCell::Cdr(branches);
  return otherwise != nullptr ? TLvCell::Eval(TLvCell::Car(otherwise)) : nullptr;
}

TLvCell* Progn(const TLvBuiltinCall& call) {
  TLvCell* result = nullptr;
  for (TLvCell* link = call.arguments; link != nullptr; link = TLvCell::Cdr(link)) {
    TLvCell* form = TLvCell::Car(link);
    if (form == nullptr) return TLvCell::SharedVoid();
    result = TLvCell::Eval(form);
  }
  return result;
}

TLvCell* While(const TLvBuiltinCall& call) {
  if (ListLength(call.arguments) < 2) CheckArgCount(call.builtin.checkName, call.arguments, 999);
  TLvCell* test = TLvCell::Car(call.arguments);
  CheckOperand(call.builtin.checkName, test,
               TypeSet(TLvTag::Nil, TLvTag::T, TLvTag::Sym, TLvTag::List, TLvTag::Function));
  TLvCell* result = nullptr;
  for (int passes = 0; !IsNil(TLvCell::Eval(test));) {
    ++passes;
    for (TLvCell* body = TLvCell::Cdr(call.arguments); body != nullptr; body = TLvCell::Cdr(body))
      result = TLvCell::Eval(TLvCell::Car(body));
    if (passes > kMaxLoopPasses) throw ELispError("Invalid loop counter");
  }
  return result;
}

// A form (function argument...) of the temporary pool.
TLvCell* CallForm(TLvCellMemoryManager& cmm, TLvCell* function, const std::vector<TLvCell*>& arguments) {
  TLvListBuilder form(cmm);
  form.AppendCell(function);
  for (TLvCell* argument : arguments) form.AppendCell(argument);
  return form.List();
}

// Applies f to one element of a single list, as mapcar does.
TLvCell* MapElement(TLvCellMemoryManager& cmm, TLvCell* function, TLvCell* element) {
  switch (function->Tag()) {
    case TLvTag::Builtin:
    case TLvTag::External: {
      TLvListBuilder arguments(cmm);
      arguments.AppendCell(element);
      if (function->IsType(TLvTag::Builtin)) {
        const TLvBuiltin& builtin = *function->Builtin();
        return builtin.handler({*function->BuiltinCore(), builtin, arguments.List()});
      }
      return (*function->ExternalFunction())(arguments.List());
    }
    case TLvTag::List:
      return TLvCell::Eval(CallForm(cmm, TLvCell::Eval(function), {element}));
    case TLvTag::Function:
    case TLvTag::FunctionRef:
      return TLvCell::Eval(CallForm(cmm, function, {element}));
    default:
      return TLvCell::SharedNil();
  }
}

TLvCell* Mapcar(const TLvBuiltinCall& call) {
  const std::string_view checkName = call.builtin.checkName;
  if (ListLength(call.arguments) < 2) CheckArgCountIn(checkName, call.arguments, {999});
  TLvCellMemoryManager& cmm = call.CMM();
  TLvCell* function = TLvCell::Eval(TLvCell::Car(call.arguments));
  CheckArgType(checkName, function, call.arguments,
               TypeSet(TLvTag::Ref, TLvTag::Builtin, TLvTag::External, TLvTag::List, TLvTag::Function,
                       TLvTag::FunctionRef));
  TLvListBuilder results(cmm);
  TLvCell* lists = TLvCell::Cdr(call.arguments);
  if (ListLength(lists) == 1) {
    TLvCell* list = TLvCell::Eval(TLvCell::Car(lists));
    if (list == nullptr || !(list->IsType(TLvTag::List) || list->IsType(TLvTag::ListChain)))
      return results.List();
    for (TLvCell* link = list; link != nullptr; link = TLvCell::Cdr(link))
      results.AppendCopy(MapElement(cmm, function, TLvCell::Car(link)));
    return results.List();
  }
  std::vector<TLvCell*> values;
  int count = -1;
  for (TLvCell* link = lists; link != nullptr; link = TLvCell::Cdr(link)) {
    TLvCell* value = TLvCell::Eval(TLvCell::Car(link));
    if (value == nullptr) return results.List();
    CheckArgType(checkName, value, call.arguments,
                 TypeSet(TLvTag::List, TLvTag::ListChain, TLvTag::Function));
    values.push_back(value);
    count = count < 0 ? ListLength(value) : std::min(count, ListLength(value));
  }
  for (int i = 0; i < count; ++i) {
    TLvCell* head = cmm.NewTempCell(TLvTag::Nil);
    CopyCell(&cmm, function, head);
    std::vector<TLvCell*> arguments;
    for (TLvCell* value : values) {
      TLvCell* argument = cmm.NewTempCell(TLvTag::Nil);
      CopyCell(&cmm, NthElement(call.core, i, value), argument);
      arguments.push_back(argument);
    }
    results.AppendCopy(TLvCell::Eval(CallForm(cmm, head, arguments)));
  }
  return results.List();
}

const TLvBuiltin kControlBuiltins[] = {
    {"setq", "(setq symbol value...", "SETQ", Setq},
    {"quote", "(quote arg1..argn)", "QUOTE", Quote},
    {"mapcar", "(mapcar operator|funnction list)", "MAPCAR", Mapcar},
    {"defun", "(defun funcname (arg1..argn / loc..locn) bodylist)", "DEFUN", Defun},
    {"if", "(if condition action alternative)", "IF", If},
    {"progn", "(progn arg1..argn)", "PROGN", Progn},
    {"while", "(while condition bodylist)", "WHILE", While},
};

}  // namespace

std::span<const TLvBuiltin> ControlBuiltins() { return kControlBuiltins; }

}  // namespace zo
