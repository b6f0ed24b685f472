/*
 * Turns a failed argument check into an Italian message and an exception. The inline checks call
 * the Fail functions only once a test has failed; each of these builds its text from the check
 * name and the printed cells and ends in RaiseLispError. That function warns through the current
 * core, if there is one, and then throws, so control does not come back to the check.
 */
#include "lisp/LvArgumentChecks.h"

#include "lisp/LispError.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvText.h"

namespace zo {
namespace {

std::string Printed(const TLvCell* cell) { return TLvCell::PrintString(cell); }

}  // namespace

void RaiseLispError(const std::string& message, TLvCell* cell) {
  if (TLvLispCore* core = TLvLispCore::Current()) core->Warning(message);
  throw ELispError(message, cell);
}

namespace argument_checks {

void FailArgCount(std::string_view checkName, TLvCell* arguments, int count) {
  // The length is taken again to choose the wording: with a count of 3, two arguments are too few
  // and four are too many.
  if (ListLength(arguments) < count)
    RaiseLispError(FormatMessage("%s:argomenti \"%s\" insufficienti.", {checkName, Printed(arguments)}),
                   arguments);
  RaiseLispError(FormatMessage("%s:Troppi argomenti \"%s\"", {checkName, Printed(arguments)}), arguments);
}

void FailArgCountIn(std::string_view checkName, TLvCell* arguments) {
  RaiseLispError(FormatMessage("%s:numero di argomenti errato : \"%s\"", {checkName, Printed(arguments)}),
                 arguments);
}

void FailArgCountAndType(std::string_view checkName, const TLvCell* value, const TLvCell* arguments,
                         bool countAllowed) {
  // A wrong count is reported before the operand, even when the operand's type fails as well.
  if (!countAllowed) RaiseLispError(FormatMessage("%s:numero di argomenti errato", {checkName}), nullptr);
  RaiseLispError(
      FormatMessage("%s:Operando %s non valido in %s", {checkName, Printed(value), Printed(arguments)}),
      nullptr);
}

void FailOperand(std::string_view checkName, const TLvCell* value) {
  RaiseLispError(FormatMessage("%s:Operando %s non valido", {checkName, Printed(value)}), nullptr);
}

void FailArgType(std::string_view checkName, const TLvCell* value, const TLvCell* context) {
  if (context == nullptr)
    RaiseLispError(FormatMessage("%s:Operando %s non valido", {checkName, Printed(value)}), nullptr);
  // A symbol's printed form does not show what it holds, so its value follows after a colon.
  if (context->IsType(TLvTag::Sym))
    RaiseLispError(FormatMessage("%s:Operando %s non valido in %s : %s",
                                 {checkName, Printed(value), Printed(context), Printed(context->Value())}),
                   nullptr);
  RaiseLispError(
      FormatMessage("%s:Operando %s non valido in %s", {checkName, Printed(value), Printed(context)}),
      nullptr);
}

}  // namespace argument_checks
}  // namespace zo
