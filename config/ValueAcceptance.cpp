/*
 * Judges whether an attribute may take a value and words the refusal. CheckValueForm looks only at
 * the text and the attribute's own definition; CheckHeldValue adds the questions that depend on
 * the whole configuration, and CheckValueTaken lets the current value through before asking it.
 * Rules may change values while they answer, so TCurrentValuesKept records and restores them
 * around those questions. The verdict carries the first reason met, which ValueRefusalText turns
 * into words.
 */
#include "config/ValueAcceptance.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "app/EnvironmentBlock.h"
#include "app/TokenCutters.h"
#include "config/CatalogueChecks.h"
#include "config/LdsAvailability.h"
#include "config/LdsLookups.h"
#include "config/NumberPattern.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

// What an attribute keeps of a value (CurrentValue is cut there).
constexpr std::size_t kMaxValueLength = 255;

// NextAttrib is one past the last attribute in use. Attribute 0 fails the test, which lets callers
// treat it as none.
bool InUse(const TLdsTables& tables, int a) { return a > 0 && a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; }

bool IsModuleList(const TLdsAttrib& attrib) { return attrib.Name == "MODINI" || attrib.Name == "MODINT"; }

// Text that survives the trip through the document's UTF-16 unchanged and
// holds no control character that XML cannot carry (tabs and line breaks it can).
bool IsPlainText(std::string_view text) {
  // Without the cast, a signed char would make the bytes of accented UTF-8 letters negative and so
  // count them as control characters.
  const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r'; };
  if (std::any_of(text.begin(), text.end(), control)) return false;
  return Utf16ToUtf8(Utf8ToUtf16(text)) == text;
}

// A measure is a whole number as the panel's edit reads it: an optional
// sign and digits, within the range of a 32-bit integer.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The limit applies to the digits without their sign, so the range is -2147483647 to 2147483647.
  // Reading into 64 bits lets 2147483648 be compared; a number too long even for that fails in
  // from_chars.
  if (error != std::errc() || end != digits.data() + digits.size() || value > 2147483647) return std::nullopt;
  return text.front() == '-' ? -value : value;
}

bool IsListValue(const TLdsTables& tables, int a, std::string_view text) {
  const int count = std::min(tables.Attrib(a).ValueCount, kLdsMaxAttribValues);
  for (int j = 1; j <= count; ++j) {
    std::string value;
    std::uint8_t flag = 0;
    // The flag is not looked at, since only membership matters for the form; whether the value is
    // allowed now is CheckHeldValue's question.
    if (GetAttribValue(tables, a, j, value, flag) && value == text) return true;
  }
  return false;
}

// The current values of every attribute, put back when the guard ends: a
// rule asked about a value may set its attribute's default, and a question
// changes nothing.
class TCurrentValuesKept {
 public:
  explicit TCurrentValuesKept(TConfigEngine& engine) : engine_(engine) {
    const TLdsTables& tables = engine.Tables();
    for (int a = 1; InUse(tables, a); ++a) values_.push_back(tables.Attrib(a).CurrentValue);
  }
  ~TCurrentValuesKept() {
    for (std::size_t i = 0; i < values_.size(); ++i) {
      const int a = static_cast<int>(i) + 1;
      // Only values that differ are stored again, so an undisturbed configuration sees no
      // StoreAttribValue call.
      if (engine_.Tables().Attrib(a).CurrentValue != values_[i]) StoreAttribValue(engine_, a, values_[i]);
    }
  }
  TCurrentValuesKept(const TCurrentValuesKept&) = delete;
  TCurrentValuesKept& operator=(const TCurrentValuesKept&) = delete;

 private:
  TConfigEngine& engine_;
  std::vector<std::string> values_;
};

TValueVerdict Refused(TValueRefusal refusal, int condition = 0) { return {refusal, condition}; }

std::string Limit(double value) {
  const TEnvironmentBlock& env = EnvBlock();
  return FormatNumberPattern("##0.##", value, env.DecimalSeparator.empty() ? '.' : env.DecimalSeparator.front(), ',');
}

}  // namespace

// The order of the tests decides which reason is given: "[" followed by 300 letters is refused as
// Separator, not TooLong. The attribute number comes first because Attrib(a) is read right after.
TValueVerdict CheckValueForm(const TLdsTables& tables, int a, std::string_view text) {
  if (!InUse(tables, a)) return Refused(TValueRefusal::NoAttribute);
  const TLdsAttrib& attrib = tables.Attrib(a);
  if (!IsPlainText(text)) return Refused(TValueRefusal::NotText);
  // "[" ends every field of the saved configuration, "%" a module list's value.
  if (text.find('[') != std::string_view::npos || (IsModuleList(attrib) && text.find('%') != std::string_view::npos))
    return Refused(TValueRefusal::Separator);
  // A document's reader trims them: such a value would not come back.
  if (TrimText(text).size() != text.size()) return Refused(TValueRefusal::Blanks);
  if (Utf8Length(text) > kMaxValueLength) return Refused(TValueRefusal::TooLong);
  if (text == "N_A") return Refused(TValueRefusal::Reserved);
  if (attrib.Kind == kAttribMisura) {
    const std::optional<std::int64_t> number = WholeNumber(text);
    if (!number) return Refused(TValueRefusal::NotANumber);
    // Both limits are inclusive: with a maximum of 4480, 4480 is taken and 4481 refused.
    if (static_cast<double>(*number) < attrib.MinValue) return Refused(TValueRefusal::BelowMinimum);
    if (static_cast<double>(*number) > attrib.MaxValue) return Refused(TValueRefusal::AboveMaximum);
    return {};
  }
  // Neither a text attribute nor one without listed values has anything to compare with, so what
  // passed the tests above is taken.
  if (attrib.Kind == kAttribTesto || attrib.ValueCount <= 0) return {};
  // The words for none and "*" are values only of a list that has them.
  if (!IsListValue(tables, a, text)) return Refused(TValueRefusal::NotOneOfItsValues);
  return {};
}

// The limits play no part here: a maximum of 4480 does not stop "+99999" from becoming 99999.
std::string StoredValueForm(const TLdsTables& tables, int a, std::string_view text) {
  if (!InUse(tables, a) || tables.Attrib(a).Kind != kAttribMisura) return std::string(text);
  const std::optional<std::int64_t> number = WholeNumber(text);
  return number ? std::to_string(*number) : std::string(text);
}

TValueVerdict CheckHeldValue(TConfigEngine& engine, int a, std::string_view given) {
  // A malformed value ends here, before any rule runs; passing also proves that a is in use.
  if (const TValueVerdict form = CheckValueForm(engine.Tables(), a, given); !form) return form;
  const std::string text = StoredValueForm(engine.Tables(), a, given);
  TValueVerdict verdict;
  // Declared outside the function given to RunQuietly, so the values are put back after the rules
  // have finished, on each way out.
  const TCurrentValuesKept kept(engine);
  engine.Hooks().RunQuietly([&] {
    // The first refusal ends the questions; a verdict left untouched means taken.
    if (!IsAttribAvailable(engine, a)) {
      verdict = Refused(TValueRefusal::NotAvailable);
      return;
    }
    if (!IsCatalogueBodyEnabled(engine, a, text)) {
      verdict = Refused(TValueRefusal::NotInCatalogue);
      return;
    }
    std::int32_t valueNumber = 0;
    std::int32_t condition = 0;
    // Results other than forbidden and unknown leave the value taken. A condition that names no
    // attribute in use becomes 0, which ValueRefusalText words as a refusal by the rules.
    const std::int32_t result = CheckValueConstraints(engine, a, text, valueNumber, condition);
    if (result == kValueForbidden)
      verdict = Refused(TValueRefusal::NotAllowed, InUse(engine.Tables(), condition) ? condition : 0);
    else if (result == kValueUnknown)
      verdict = Refused(TValueRefusal::NotOneOfItsValues);
  });
  return verdict;
}

TValueVerdict CheckValueTaken(TConfigEngine& engine, int a, std::string_view text) {
  if (!InUse(engine.Tables(), a)) return Refused(TValueRefusal::NoAttribute);
  // This comes before the form check, so an attribute holding "N_A" takes "N_A" although
  // CheckValueForm would refuse it as Reserved.
  if (engine.Tables().Attrib(a).CurrentValue == StoredValueForm(engine.Tables(), a, text)) return {};
  return CheckHeldValue(engine, a, text);
}

std::string ValueRefusalText(const TConfigEngine& engine, int a, const TValueVerdict& verdict) {
  const TLdsTables& tables = engine.Tables();
  switch (verdict.Refusal) {
    case TValueRefusal::None: return {};
    case TValueRefusal::NoAttribute: return "names no attribute";
    case TValueRefusal::NotText: return "is not plain text (malformed UTF-8 or a control character)";
    case TValueRefusal::Separator: return "holds a separator of the saved configuration";
    case TValueRefusal::Blanks: return "has blanks around it";
    case TValueRefusal::TooLong: return "is longer than 255 characters";
    case TValueRefusal::Reserved: return "is the word for an attribute that does not apply";
    case TValueRefusal::NotOneOfItsValues: return "is not one of its values";
    case TValueRefusal::NotANumber: return "is not a whole number";
    case TValueRefusal::BelowMinimum: return "is below the minimum " + Limit(tables.Attrib(a).MinValue);
    case TValueRefusal::AboveMaximum: return "is above the maximum " + Limit(tables.Attrib(a).MaxValue);
    case TValueRefusal::NotAvailable: return "the attribute does not apply to this configuration";
    case TValueRefusal::NotInCatalogue: return "is not offered by the catalogue";
    case TValueRefusal::NotAllowed: {
      if (!InUse(tables, verdict.ConditionAttrib)) return "is not allowed by the rules";
      const TLdsAttrib& condition = tables.Attrib(verdict.ConditionAttrib);
      // The condition's value is read now, not when the verdict was made, so the text should be
      // asked for before that attribute changes.
      return "is not allowed with " + condition.Name + " " + condition.CurrentValue;
    }
  }
  return {};
}

std::string DescribeRefusedValue(const TConfigEngine& engine, int a, std::string_view text,
                                 const TValueVerdict& verdict) {
  // Attrib(a) is read only for a number in use; a NoAttribute verdict therefore comes with an
  // empty name.
  const std::string name = InUse(engine.Tables(), a) ? engine.Tables().Attrib(a).Name : std::string();
  return name + " " + std::string(text) + ": " + ValueRefusalText(engine, a, verdict);
}

}  // namespace zo
