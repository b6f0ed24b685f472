#include "lisp/LvArgumentChecks.h"

#include "lisp/LispError.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvText.h"

#include <algorithm>

namespace zo {
namespace {

std::string Printed(const TLvCell* cell) { return TLvCell::PrintString(cell); }

bool CountAllowed(const TLvCell* arguments, std::initializer_list<int> counts) {
  return std::find(counts.begin(), counts.end(), ListLength(arguments)) != counts.end();
}

}  // namespace

bool PassesTypeTest(const TLvCell* value, TLvTypeSet types) {
  if ((types & kAnyTag) != 0) return true;
  if (value == nullptr) return (types & TagBit(TLvTag::Nil)) != 0;
  return InTypeSet(value->Tag(), types);
}

void RaiseLispError(const std::string& message, TLvCell* cell) {
  if (TLvLispCore* core = TLvLispCore::Current()) core->Warning(message);
  throw ELispError(message, cell);
}

void CheckArgCount(std::string_view checkName, TLvCell* arguments, int count) {
  const int length = ListLength(arguments);
  if (length < count)
    RaiseLispError(FormatMessage("%s:argomenti \"%s\" insufficienti.", {checkName, Printed(arguments)}),
                   arguments);
  if (length > count)
    RaiseLispError(FormatMessage("%s:Troppi argomenti \"%s\"", {checkName, Printed(arguments)}), arguments);
}

void CheckArgCountIn(std::string_view checkName, TLvCell* arguments, std::initializer_list<int> counts) {
  if (!CountAllowed(arguments, counts))
    RaiseLispError(FormatMessage("%s:numero di argomenti errato : \"%s\"", {checkName, Printed(arguments)}),
                   arguments);
}

void CheckArgCountAndType(std::string_view checkName, const TLvCell* value, const TLvCell* arguments,
                          TLvTypeSet types, std::initializer_list<int> counts) {
  if (!CountAllowed(arguments, counts))
    RaiseLispError(FormatMessage("%s:numero di argomenti errato", {checkName}), nullptr);
  if (!PassesTypeTest(value, types))
    RaiseLispError(
        FormatMessage("%s:Operando %s non valido in %s", {checkName, Printed(value), Printed(arguments)}),
        nullptr);
}

void CheckOperand(std::string_view checkName, const TLvCell* value, TLvTypeSet types) {
  if (!PassesTypeTest(value, types))
    RaiseLispError(FormatMessage("%s:Operando %s non valido", {checkName, Printed(value)}), nullptr);
}

void CheckArgType(std::string_view checkName, const TLvCell* value, const TLvCell* context,
                  TLvTypeSet types) {
  if (PassesTypeTest(value, types)) return;
  if (context == nullptr)
    RaiseLispError(FormatMessage("%s:Operando %s non valido", {checkName, Printed(value)}), nullptr);
  if (context->IsType(TLvTag::Sym))
    RaiseLispError(FormatMessage("%s:Operando %s non valido in %s : %s",
                                 {checkName, Printed(value), Printed(context), Printed(context->Value())}),
                   nullptr);
  RaiseLispError(
      FormatMessage("%s:Operando %s non valido in %s", {checkName, Printed(value), Printed(context)}),
      nullptr);
}

}  // namespace zo
