// zo-configure's re-evaluation commands.
//
//   attrs              a line per attribute of the loaded descriptor in table
//                      order: index, name, current value, check result and
//                      the allowed flags of its values as 0s and 1s, one
//                      blank between them (no flags field for an attribute
//                      without values)
//   set NAME VALUE     an attribute change as every host makes it: the value
//                      (the rest of the line after NAME and one blank, as
//                      written) must be taken by the attribute
//                      (CheckValueTaken: one of its values for a list, a
//                      whole number within its limits for a measure, any
//                      text for a text, allowed by the configuration as it
//                      stands). The value is stored (with the rule
//                      variables "OLD_" NAME and NAME of a rule-based
//                      descriptor) and the configuration re-evaluated;
//                      nothing is printed. A refused value is kept out and
//                      the refusal printed:
//                        unknown attribute NAME
//                        unknown value VALUE
//                        value not allowed VALUE
//                        T12851: VALUE T70010             (not a whole number)
//                        T12851: VALUE T204010 MINIMUM    (below)
//                        T12851: VALUE T204011 MAXIMUM    (above)
//                        refused VALUE: REASON            (blanks around it,
//                                                          "[", not text...)
//                      where Tn is text n in the --lang language and the
//                      limits are written "##0.##"; a value the rules then
//                      replace is told as
//                        replaced VALUE by CURRENT
//                      A measure, structure or text given its current value
//                      again is left alone, without a re-evaluation. A
//                      refused or replaced value fails the command: the
//                      configuration does not hold the value given.
//   reeval             re-evaluates the configuration; prints nothing (a
//                      rule that reports an error fails it, as it fails
//                      any command it runs in)
//   conferror          "1" or "0" for the last re-evaluation's error flag,
//                      then a blank and the last check message when there
//                      is one; a flag set is the configuration's state, not
//                      a failure of the command

#include "tools/zo-configure/ReevaluationCommands.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "app/EnvironmentBlock.h"
#include "app/modules/Texts.h"
#include "config/ConfigEngine.h"
#include "config/LdsLookups.h"
#include "config/NumberPattern.h"
#include "config/ReevaluateConfiguration.h"
#include "config/ValueAcceptance.h"

namespace zo::tools {
namespace {

constexpr int kInputError = 12851;
constexpr int kInvalidValue = 70010;
constexpr int kBelowMinimum = 204010;
constexpr int kAboveMaximum = 204011;

void Attrs(const TDriverContext& context) {
  const TLdsTables& tables = context.Engine.Tables();
  for (int a = 1; a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; ++a) {
    const TLdsAttrib& attrib = tables.Attrib(a);
    std::cout << a << " " << attrib.Name << " " << attrib.CurrentValue << " " << attrib.CheckResult;
    const int count = std::min(attrib.ValueCount, kLdsMaxAttribValues);
    if (count > 0) std::cout << " ";
    for (int j = 1; j <= count; ++j) std::cout << (tables.AttribState(a).AllowedFlags[j - 1] ? '1' : '0');
    std::cout << "\n";
  }
}

// The refusal of a measure that is no whole number or lies outside its
// limits.
std::string MeasureRefusal(const TDriverContext& context, int a, const std::string& value, TValueRefusal refusal) {
  const TLdsAttrib& attrib = context.Engine.Tables().Attrib(a);
  const auto text = [&](int number) { return TextByIdInLanguage(context.Language + 1, number); };
  const std::string lead = text(kInputError) + ": " + value + " ";
  const char decimal = EnvBlock().DecimalSeparator.empty() ? '.' : EnvBlock().DecimalSeparator[0];
  if (refusal == TValueRefusal::BelowMinimum)
    return lead + text(kBelowMinimum) + " " + FormatNumberPattern("##0.##", attrib.MinValue, decimal, ',');
  if (refusal == TValueRefusal::AboveMaximum)
    return lead + text(kAboveMaximum) + " " + FormatNumberPattern("##0.##", attrib.MaxValue, decimal, ',');
  return lead + text(kInvalidValue);
}

std::string Refusal(const TDriverContext& context, int a, const std::string& value, const TValueVerdict& verdict) {
  switch (verdict.Refusal) {
    case TValueRefusal::NotOneOfItsValues:
    case TValueRefusal::Reserved: return "unknown value " + value;
    case TValueRefusal::NotAvailable:
    case TValueRefusal::NotInCatalogue:
    case TValueRefusal::NotAllowed: return "value not allowed " + value;
    default: break;
  }
  if (context.Engine.Tables().Attrib(a).Kind == kAttribMisura) return MeasureRefusal(context, a, value, verdict.Refusal);
  return "refused " + value + ": " + ValueRefusalText(context.Engine, a, verdict);
}

// The road of one change; the refusal or the replacement, or empty when the
// value was taken and the rules left it in place.
std::string Set(const TDriverContext& context, std::string_view arguments) {
  TConfigEngine& engine = context.Engine;
  const std::size_t start = arguments.find_first_not_of(' ');
  arguments.remove_prefix(start == std::string_view::npos ? arguments.size() : start);
  const std::size_t blank = arguments.find(' ');
  const std::string name(arguments.substr(0, blank));
  const std::string value(blank == std::string_view::npos ? std::string_view() : arguments.substr(blank + 1));
  const int a = FindAttrib(engine.Tables(), name);
  if (a == 0) return "unknown attribute " + name;
  const TLdsAttrib& attrib = engine.Tables().Attrib(a);
  // A measure, structure or text given its value again changes nothing.
  if (value == attrib.CurrentValue && (attrib.Kind == kAttribMisura || attrib.Kind == kAttribStruttura ||
                                       attrib.Kind == kAttribTesto))
    return {};
  if (const TValueVerdict verdict = SetAttribValue(engine, a, value); !verdict)
    return Refusal(context, a, value, verdict);
  ReevaluateConfiguration(engine);
  if (attrib.CurrentValue != StoredValueForm(engine.Tables(), a, value))
    return "replaced " + value + " by " + attrib.CurrentValue;
  return {};
}

}  // namespace

void AddReevaluationCommands(TCommandTable& commands, const TDriverContext& context) {
  // The check messages name texts by number; they come from the text tables
  // of the run (none without --working).
  if (!context.Engine.TextById) context.Engine.TextById = [](std::int32_t number) { return TextById(number); };
  commands["attrs"] = [&context](std::string&) {
    Attrs(context);
    return TCommandResult::Done;
  };
  commands["set"] = [&context](std::string& arguments) {
    const std::string refusal = Set(context, arguments);
    if (!refusal.empty()) std::cout << refusal << "\n";
    return DoneIf(refusal.empty());
  };
  commands["reeval"] = [&context](std::string&) {
    ReevaluateConfiguration(context.Engine);
    return TCommandResult::Done;
  };
  commands["conferror"] = [&context](std::string&) {
    std::cout << (context.Engine.ConfErrorFlag ? "1" : "0");
    if (!context.Engine.LastCheckMessage.empty()) std::cout << " " << context.Engine.LastCheckMessage;
    std::cout << "\n";
    return TCommandResult::Done;
  };
}

}  // namespace zo::tools
