/*
 * Gives the built-in handlers their arguments by position and makes their result cells in the
 * current configuration core.
 */
#include "config/ConfBuiltinArgs.h"

#include "config/ConfBuiltins.h"
#include "lisp/LvLispCore.h"

namespace zo::conf_args {

// Position 2 takes two Cdr steps, then Car; the walk stops early when the list runs out.
TLvCell* At(TLvCell* arguments, int index) {
  TLvCell* rest = arguments;
  for (int i = 0; i < index && rest != nullptr; ++i) rest = TLvCell::Cdr(rest);
  return TLvCell::Car(rest);
}

// Evaluates the argument itself, so a built-in that checks and then reads one evaluates it twice.
void Check(std::string_view name, TLvCell* arguments, int index, TLvTypeSet types) {
  CheckArgType(name, TLvCell::Eval(At(arguments, index)), arguments, types);
}

TLvCell* Value(TLvCell* arguments, int index) { return TLvCell::Eval(At(arguments, index)); }
std::string Text(TLvCell* arguments, int index) { return TLvCell::AsText(Value(arguments, index)); }
double Float(TLvCell* arguments, int index) { return TLvCell::AsFloat(Value(arguments, index)); }
std::int32_t Integer(TLvCell* arguments, int index) { return TLvCell::AsInteger(Value(arguments, index)); }

// Needs a registered core: the pointer is dereferenced without a test.
TLvCellMemoryManager& Cmm() { return ConfBuiltinCore()->CMM(); }

TLvCell* NewStr(std::string_view text) {
  TLvCell* cell = Cmm().NewTempCell(TLvTag::Str);
  cell->SetStr(text);
  return cell;
}

TLvCell* NewInt(std::int32_t value) {
  TLvCell* cell = Cmm().NewTempCell(TLvTag::Int);
  cell->SetInt(value);
  return cell;
}

TLvCell* NewReal(double value) {
  TLvCell* cell = Cmm().NewTempCell(TLvTag::Real);
  cell->SetReal(value);
  return cell;
}

}  // namespace zo::conf_args
