// Built-ins that print through the core's print event and manage memory.

#include "lisp/LvBuiltin.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"

namespace zo {
namespace {

// The text form of the first argument's value; the shared cells print nothing.
TLvCell* Princ(const TLvBuiltinCall& call) {
  if (call.arguments != nullptr) {
    if (const TLvCell* value = TLvCell::Eval(TLvCell::Car(call.arguments))) value->PrintToHost();
  }
  return call.CMM().NewTempCell(TLvTag::Void);
}

// The value in double quotes followed by the line-end marker.
TLvCell* Print(const TLvBuiltinCall& call) {
  if (call.arguments != nullptr) {
    if (const TLvCell* value = TLvCell::Eval(TLvCell::Car(call.arguments))) value->PrintQuotedToHost();
  }
  return call.CMM().NewTempCell(TLvTag::Void);
}

TLvCell* Terpri(const TLvBuiltinCall& call) {
  call.core.Print("\\n");
  return call.CMM().NewTempCell(TLvTag::Void);
}

TLvCell* Gc(const TLvBuiltinCall& call) {
  call.CMM().Collect();
  return TLvCell::SharedNil();
}

const TLvBuiltin kSystemBuiltins[] = {
    {"princ", "(princ arg)", "PRINC", Princ},
    {"print", "(print arg)", "PRINT", Print},
    {"terpri", "", "TERPRI", Terpri},
    {"gc", "", "GC", Gc},
};

}  // namespace

std::span<const TLvBuiltin> SystemBuiltins() { return kSystemBuiltins; }

}  // namespace zo
