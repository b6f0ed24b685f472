/*
 * Fetches a handler's arguments by position from the unevaluated chain and makes its usual
 * temporary results. CheckedArgumentAt evaluates what ArgumentAt finds before it checks the type,
 * so each call evaluates the argument anew.
 */
#include "lisp/LvBuiltinArguments.h"

#include "lisp/LispError.h"
#include "lisp/LvArgumentChecks.h"
#include "lisp/LvCellMemoryManager.h"

#include <utility>

namespace zo {

TLvCell* ArgumentAt(const TLvBuiltinCall& call, int index) {
  TLvCell* link = call.arguments;
  // The walk stops at the end of the chain: index 2 of a two-argument call throws.
  for (int i = 0; i < index && link != nullptr; ++i) link = TLvCell::Cdr(link);
  if (link == nullptr) throw ELispMissingArgument();
  return TLvCell::Car(link);
}

TLvCell* CheckedArgumentAt(const TLvBuiltinCall& call, int index, TLvTypeSet types) {
  TLvCell* value = TLvCell::Eval(ArgumentAt(call, index));
  CheckArgType(call.builtin.checkName, value, call.arguments, types);
  return value;
}

TLvCell* NewTempStr(TLvCellMemoryManager& cmm, std::string text) {
  TLvCell* cell = cmm.NewTempCell(TLvTag::Str);
  cell->TakeStr(std::move(text));
  return cell;
}

TLvCell* NewTempStr(const TLvBuiltinCall& call, std::string text) { return NewTempStr(call.CMM(), std::move(text)); }

TLvCell* NewTempInt(const TLvBuiltinCall& call, std::int32_t value) {
  TLvCell* cell = call.CMM().NewTempCell(TLvTag::Int);
  cell->SetInt(value);
  return cell;
}

}  // namespace zo
