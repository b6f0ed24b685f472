// zo-configure's re-evaluation commands.
//
//   attrs              a line per attribute of the loaded descriptor in table
//                      order: index, name, current value, check result and
//                      the allowed flags of its values as 0s and 1s, one
//                      blank between them (no flags field for an attribute
//                      without values)
//   set NAME VALUE     an attribute change as the attribute panel takes it:
//                      a measure must be a whole number within its minimum
//                      and maximum, a list value one of the attribute's
//                      codes and allowed by the last re-evaluation (run
//                      reeval after load, as the program does), a structure
//                      one of its codes when it has any, a text any text
//                      (the rest of the line, trimmed). The
//                      value is stored (with the rule variables "OLD_" NAME
//                      and NAME of a rule-based descriptor) and the
//                      configuration re-evaluated; nothing is printed. A
//                      refused value is kept out and the refusal printed:
//                        unknown attribute NAME
//                        unknown value VALUE
//                        value not allowed VALUE
//                        T12851: VALUE T70010             (not a whole number)
//                        T12851: VALUE T204010 MINIMUM    (below)
//                        T12851: VALUE T204011 MAXIMUM    (above)
//                      where Tn is text n in the --lang language and the
//                      limits are written "##0.##". A measure, structure
//                      or text given its current value again is left
//                      alone, without a re-evaluation.
//   reeval             re-evaluates the configuration; prints nothing
//   conferror          "1" or "0" for the last re-evaluation's error flag,
//                      then a blank and the last check message when there
//                      is one

#include "tools/zo-configure/ReevaluationCommands.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

#include "app/EnvironmentBlock.h"
#include "app/TokenCutters.h"
#include "app/TokenParsing.h"
#include "app/modules/Texts.h"
#include "config/ConfigEngine.h"
#include "config/LdsLookups.h"
#include "config/NumberPattern.h"
#include "config/ReevaluateConfiguration.h"
#include "platform/NumberParse.h"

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

std::optional<double> MeasureOf(std::string_view text) {
  try {
    return ParseRealText(text);
  } catch (const ENumberOverflow&) {
    return std::nullopt;
  }
}

// The refusal of a measure that is no whole number or lies outside its
// limits, empty when it is accepted.
std::string MeasureRefusal(const TDriverContext& context, int a, const std::string& value) {
  const TLdsTables& tables = context.Engine.Tables();
  const TLdsAttrib& attrib = tables.Attrib(a);
  const auto text = [&](int number) { return TextByIdInLanguage(context.Language + 1, number); };
  const std::string lead = text(kInputError) + ": " + value + " ";
  const std::optional<double> number = MeasureOf(value);
  if (!number || !IsAttribValueAccepted(tables, a, value)) return lead + text(kInvalidValue);
  const char decimal = EnvBlock().DecimalSeparator.empty() ? '.' : EnvBlock().DecimalSeparator[0];
  if (*number < attrib.MinValue)
    return lead + text(kBelowMinimum) + " " + FormatNumberPattern("##0.##", attrib.MinValue, decimal, ',');
  if (*number > attrib.MaxValue)
    return lead + text(kAboveMaximum) + " " + FormatNumberPattern("##0.##", attrib.MaxValue, decimal, ',');
  return {};
}

// The road of one change; the refusal, or empty when the value was taken.
std::string Set(const TDriverContext& context, std::string& arguments) {
  TConfigEngine& engine = context.Engine;
  TLdsTables& tables = engine.Tables();
  std::string name;
  TakeWord(name, arguments, false);
  const std::string value(TrimText(arguments));
  const int a = FindAttrib(tables, name);
  if (a == 0) return "unknown attribute " + name;
  const TLdsAttrib& attrib = tables.Attrib(a);
  switch (attrib.Kind) {
    case kAttribMisura:
      if (value == attrib.CurrentValue) return {};
      if (std::string refusal = MeasureRefusal(context, a, value); !refusal.empty()) return refusal;
      break;
    case kAttribStruttura:
    case kAttribTesto:
      if (value == attrib.CurrentValue) return {};
      break;
    default: {
      const std::int32_t j = FindAttribValue(tables, a, value);
      if (j < 1) return "unknown value " + value;
      if (!tables.AttribState(a).AllowedFlags[static_cast<std::size_t>(j - 1)]) return "value not allowed " + value;
    }
  }
  if (!SetAttribValue(engine, a, value)) return "unknown value " + value;
  ReevaluateConfiguration(engine);
  return {};
}

}  // namespace

void AddReevaluationCommands(TCommandTable& commands, const TDriverContext& context) {
  // The check messages name texts by number; they come from the text tables
  // of the run (none without --working).
  if (!context.Engine.TextById) context.Engine.TextById = [](std::int32_t number) { return TextById(number); };
  commands["attrs"] = [&context](std::string&) { Attrs(context); };
  commands["set"] = [&context](std::string& arguments) {
    const std::string refusal = Set(context, arguments);
    if (!refusal.empty()) std::cout << refusal << "\n";
  };
  commands["reeval"] = [&context](std::string&) { ReevaluateConfiguration(context.Engine); };
  commands["conferror"] = [&context](std::string&) {
    std::cout << (context.Engine.ConfErrorFlag ? "1" : "0");
    if (!context.Engine.LastCheckMessage.empty()) std::cout << " " << context.Engine.LastCheckMessage;
    std::cout << "\n";
  };
}

}  // namespace zo::tools
