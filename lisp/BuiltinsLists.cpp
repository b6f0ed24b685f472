// Built-ins that take lists apart, build them and look values up in them.

#include "lisp/LispError.h"
#include "lisp/LvArgumentChecks.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvListBuilder.h"

namespace zo {
namespace {

TLvCell* Car(const TLvBuiltinCall& call) { return TLvCell::Car(TLvCell::Eval(TLvCell::Car(call.arguments))); }

TLvCell* Cdr(const TLvBuiltinCall& call) { return TLvCell::Cdr(TLvCell::Eval(TLvCell::Car(call.arguments))); }

// Each element is a copy of its argument's value; an argument that fails
// is reported as a warning and leaves its element nil.
TLvCell* List(const TLvBuiltinCall& call) {
  TLvCellMemoryManager& cmm = call.CMM();
  TLvListBuilder list(cmm);
  for (TLvCell* link = call.arguments; link != nullptr; link = TLvCell::Cdr(link)) {
    TLvCell* element = cmm.NewTempCell(TLvTag::Nil);
    list.AppendCell(element);
    TLvCell* argument = TLvCell::Car(link);
    try {
      CopyCell(&cmm, TLvCell::Eval(argument), element);
    } catch (const ELispException&) {
      call.core.Warning("Copylist " + (argument != nullptr ? argument->Name() : std::string()) +
                        " errore nella copia ...controllare...");
    }
  }
  return list.List();
}

TLvCell* Assoc(const TLvBuiltinCall& call) {
  CheckArgCount(call.builtin.checkName, call.arguments, 2);
  const TLvCell* key = TLvCell::Eval(TLvCell::Car(call.arguments));
  TLvCell* listAsWritten = TLvCell::Car(TLvCell::Cdr(call.arguments));
  TLvCell* link = TLvCell::Eval(listAsWritten);
  if (link == nullptr) return nullptr;
  do {
    TLvCell* element = TLvCell::Car(link);
    CheckArgType(call.builtin.checkName, element, listAsWritten,
                 TypeSet(TLvTag::Pair, TLvTag::List, TLvTag::ListChain));
    if (CellsEqual(call.CMM(), key, TLvCell::Car(element), nullptr) != nullptr) return element;
    link = TLvCell::Cdr(link);
  } while (link != nullptr);
  return nullptr;
}

const TLvBuiltin kListBuiltins[] = {
    {"car", "(car arg)", "CAR", Car},
    {"cdr", "(cdr arg)", "CDR", Cdr},
    {"list", "(list arg1..argn)", "LIST", List},
    {"assoc", "(assoc arg1 assoclist)", "ASSOC", Assoc},
};

}  // namespace

std::span<const TLvBuiltin> ListBuiltins() { return kListBuiltins; }

TLvCell* NthElement(TLvLispCore& core, int index, TLvCell* list) {
  if (index >= ListLength(list)) {
    TLvCell* offending = core.CMM().NewTempCell(TLvTag::Int);
    offending->SetInt(index);
    core.Warning("NTH : Indice fuori range");
    throw ELispError("NTH : Indice fuori range", offending);
  }
  TLvCell* link = list;
  for (int i = 0; i < index; ++i) link = TLvCell::Cdr(link);
  return TLvCell::Car(link);
}

}  // namespace zo
