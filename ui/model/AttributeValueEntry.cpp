/*
 * Turns what a user gives an attribute into a stored value, a re-evaluated configuration and the
 * messages that go with it. ApplyAttributeValue resolves the input to a value and offers it to the
 * engine; only a value taken leads on to the re-evaluation and the report of replaced choices. For
 * a typed measure CheckMeasureEntry words the refusal of a wrong form, so the store stays silent
 * about it. The module lists share the ModuleChoiceActive flag and the exclusions in
 * ModuleFilter(): RefillModuleList resets them from an attribute's value, ApplyModuleChecks
 * derives them from the checks.
 */
#include "ui/model/AttributeValueEntry.h"

#include <algorithm>

#include "app/UserInterface.h"
#include "config/LdsAvailability.h"
#include "config/LdsLookups.h"
#include "config/ModuleFilter.h"
#include "config/ReevaluateConfiguration.h"
#include "config/UserChoices.h"
#include "config/ValueAcceptance.h"
#include "ui/model/AttributePanelPlan.h"
#include "ui/model/AttributeRefill.h"
#include "ui/model/ProgramText.h"

namespace zo {

namespace {

constexpr std::int32_t kTextInputError = 12851;
constexpr std::int32_t kTextInvalidValue = 70010;
constexpr std::int32_t kTextBelowMinimum = 204010;
constexpr std::int32_t kTextAboveMaximum = 204011;
constexpr std::int32_t kTextNoModuleIni = 204120;
constexpr std::int32_t kTextNoModuleInt = 204121;
constexpr std::int32_t kTextNotAvailable = 10011;
constexpr std::int32_t kTextBlanks = 205922;
constexpr std::int32_t kTextSeparator = 205923;
constexpr std::int32_t kTextNotText = 205924;
constexpr std::int32_t kTextTooLong = 205925;
constexpr std::int32_t kTextNotInCatalogue = 205926;
constexpr std::int32_t kTextDoesNotApply = 205927;
constexpr std::int32_t kTextNotAllowedByRules = 205928;
constexpr std::int32_t kTextNotAllowedWith = 205929;

std::string Text(const TConfigEngine& engine, std::int32_t number) {
  // TextById may be unset; the messages are then still composed, with this part empty.
  return engine.TextById ? engine.TextById(number) : std::string();
}

// The refusal of a text the attribute cannot take: "Input error: <text> Invalid value".
std::string InvalidValueText(const TConfigEngine& engine, std::string_view text) {
  return Text(engine, kTextInputError) + ": " + std::string(text) + " " + Text(engine, kTextInvalidValue);
}

// A value of the wrong form is an input error; one the configuration does
// not allow now says why.
bool IsSituational(const TValueVerdict& verdict) {
  // ApplyAttributeValue also asks this to decide whether a measure's refusal is shown, so a
  // refusal added here gains a reason in brackets and a message box for measures as well.
  return verdict.Refusal == TValueRefusal::NotAvailable || verdict.Refusal == TValueRefusal::NotInCatalogue ||
         verdict.Refusal == TValueRefusal::NotAllowed;
}

std::string RefusalText(const TConfigEngine& engine, int n, std::string_view value, const TValueVerdict& verdict) {
  const std::string text = InvalidValueText(engine, value);
  return IsSituational(verdict) ? text + " (" + AcceptanceReasonText(engine, n, verdict) + ")" : text;
}

void Reevaluate(TConfigEngine& engine) {
  ReevaluateConfiguration(engine);
  // The flag is read after the first run, so its state at that point decides on the second.
  if (ModuleFilter().ModuleChoiceActive) ReevaluateConfiguration(engine);
}

// The user's values the change made the rules replace, in one box.
void TellReplacedChoices(TConfigEngine& engine) {
  const std::vector<TReplacedChoice> replaced = engine.UserChoices.TakeReplaced(engine.Tables());
  if (!replaced.empty()) UserInterface().ShowMessage(ReplacedChoicesMessage(engine, replaced), TMessageKind::Plain);
}

template <typename T>
void AddOnce(std::vector<T>& list, const T& entry) {
  // Keeps the order of first appearance, which a sorted set would lose.
  if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

}  // namespace

std::optional<std::string> CheckMeasureEntry(const TConfigEngine& engine, int n, std::string_view typed) {
  const TLdsAttrib& attrib = engine.Tables().Attrib(n);
  const TValueVerdict verdict = CheckValueForm(engine.Tables(), n, typed);
  if (verdict) return std::nullopt;
  const bool beyond =
      verdict.Refusal == TValueRefusal::BelowMinimum || verdict.Refusal == TValueRefusal::AboveMaximum;
  // Every refusal other than the two limits must leave here, because std::stoll below throws on a
  // text that does not begin with a number.
  if (!beyond) return InvalidValueText(engine, typed);
  // A whole number: the limits name it as read, without a sign "+".
  const std::string v = std::to_string(std::stoll(std::string(typed)));
  // A typed "+12" has become "12" by now, so both limit messages name the number and not the
  // keystrokes.
  const std::string lead = Text(engine, kTextInputError) + ": " + v + " ";
  if (verdict.Refusal == TValueRefusal::BelowMinimum)
    return lead + Text(engine, kTextBelowMinimum) + " " + FormatMeasureLimit(attrib.MinValue);
  return lead + Text(engine, kTextAboveMaximum) + " " + FormatMeasureLimit(attrib.MaxValue);
}

std::string AcceptanceReasonText(const TConfigEngine& engine, int a, const TValueVerdict& verdict) {
  switch (verdict.Refusal) {
    case TValueRefusal::Blanks: return ProgramText(kTextBlanks, "has blanks around it");
    case TValueRefusal::Separator: return ProgramText(kTextSeparator, "holds a separator of the saved configuration");
    case TValueRefusal::NotText:
      return ProgramText(kTextNotText, "is not plain text (malformed UTF-8 or a control character)");
    case TValueRefusal::TooLong: return ProgramText(kTextTooLong, "is longer than 255 characters");
    case TValueRefusal::NotInCatalogue: return ProgramText(kTextNotInCatalogue, "is not offered by the catalogue");
    case TValueRefusal::NotAvailable:
      return ProgramText(kTextDoesNotApply, "the attribute does not apply to this configuration");
    case TValueRefusal::NotAllowed: {
      const TLdsTables& tables = engine.Tables();
      const int condition = verdict.ConditionAttrib;
      // Attribute numbers run from 1 to NextAttrib - 1: with NextAttrib at 8, conditions 1 to 7
      // may be looked up, while 0 or 8 gets the general wording that names no attribute.
      if (condition <= 0 || condition >= tables.Counts.NextAttrib)
        return ProgramText(kTextNotAllowedByRules, "is not allowed by the rules");
      return ProgramText(kTextNotAllowedWith, "is not allowed with %1 %2",
                         {tables.Attrib(condition).Name, tables.Attrib(condition).CurrentValue});
    }
    // The limit refusals, among others, end here; this is the only branch that needs attribute a.
    default: return ValueRefusalText(engine, a, verdict);
  }
}

std::string RefusedValueText(TConfigEngine& engine, int n, std::int32_t i) {
  const TLdsTables& tables = engine.Tables();
  std::string value;
  std::uint8_t flag = 0;
  if (!GetAttribValue(tables, n, i, value, flag)) return {};
  std::string text =
      AttribCaptionText(engine, n) + ": " + ListValueText(engine, n, value) + " " + Text(engine, kTextNotAvailable);
  std::int32_t valueNumber = 0;
  std::int32_t condition = 0;
  // The call fills in condition, so it has to stand before the range tests. A value that is not
  // forbidden, or whose condition names no attribute, keeps the plain text without brackets.
  if (CheckValueConstraints(engine, n, value, valueNumber, condition) == kValueForbidden && condition > 0 &&
      condition < tables.Counts.NextAttrib) {
    const std::string& conditionValue = tables.Attrib(condition).CurrentValue;
    text += " (" + AttribCaptionText(engine, condition) + ": " + ListValueText(engine, condition, conditionValue) + ")";
  }
  return text;
}

bool ApplyAttributeValue(TConfigEngine& engine, int n, std::int32_t i, std::string_view t) {
  TLdsTables& tables = engine.Tables();
  // Guards the table lookup below: attribute numbers start at 1 and NextAttrib is one past the
  // last.
  if (n < 1 || n >= tables.Counts.NextAttrib) return false;
  const TLdsAttrib& attrib = tables.Attrib(n);
  std::string value;
  if (attrib.Kind == kAttribStruttura || attrib.Kind == kAttribTesto || attrib.Kind == kAttribMisura) {
    // Only these three kinds stop at an equal value. A list value goes through the store and the
    // re-evaluation even when it is the current one.
    if (t == attrib.CurrentValue) {
      engine.UserChoices.Chose(attrib.Name, t);
      return false;
    }
    value = t;
  } else if (i > 0) {
    std::uint8_t flag = 0;
    if (!GetAttribValue(tables, n, i, value, flag)) return false;
  } else {
    // Without an index the text is in display form and has to be turned back into the stored form
    // before the engine compares it.
    value = DisplayToNone(engine, t);
  }
  // A verdict converts to true when the value was taken. On a refusal neither the user's choices
  // nor the configuration are touched after this point.
  if (const TValueVerdict verdict = SetAttribValue(engine, n, value); !verdict) {
    // The measure's edit told a refusal of its form already (CheckMeasureEntry).
    if (attrib.Kind != kAttribMisura || IsSituational(verdict))
      UserInterface().ShowMessage(RefusalText(engine, n, value, verdict), TMessageKind::Plain);
    return false;
  }
  // The order matters: the choice is noted first, the rules then run with it in place, and only
  // afterwards can the replaced choices be asked for.
  engine.UserChoices.Chose(attrib.Name, value);
  Reevaluate(engine);
  TellReplacedChoices(engine);
  return true;
}

std::optional<std::vector<std::string>> RefillModuleList(TModuleCheckLists& lists, const TLdsAttrib& attrib,
                                                         bool boxHasItems) {
  TModuleCheckList* list = lists.ForCode(attrib.Name);
  TModuleFilter& filter = ModuleFilter();
  if (list) {
    // Leaves before any shared state is touched, so the exclusions and the ModuleChoiceActive flag
    // survive together with the user's checks. An empty box is filled even when the value is
    // unchanged.
    if (boxHasItems && attrib.CurrentValue == list->SavedValue) return std::nullopt;
    list->Items.clear();
    (attrib.Name == "MODINI" ? filter.ExcludedModulesIni : filter.ExcludedModulesInt).clear();
    list->SavedValue = attrib.CurrentValue;
  }
  // Reached by every refill, also for an attribute without a check list of its own; the module
  // choice then waits for ApplyModuleChecks to raise the flag again.
  filter.ModuleChoiceActive = false;
  std::vector<std::string> items = ModuleItemsOf(attrib.CurrentValue);
  if (list)
    for (const std::string& item : items) list->Items.push_back({item, true});
  return items;
}

TModuleClick ApplyModuleChecks(TConfigEngine& engine, TModuleCheckLists& lists, std::string_view name,
                               const std::vector<TModuleItem>& box, bool loading) {
  const int a = FindAttrib(engine.Tables(), name);
  if (a == 0) return TModuleClick::Ignored;
  TModuleFilter& filter = ModuleFilter();
  if (TModuleCheckList* list = lists.ForCode(name)) {
    std::vector<std::string>& excluded = name == "MODINI" ? filter.ExcludedModulesIni : filter.ExcludedModulesInt;
    // Exclusions and items are built anew from the attribute's value on each click, so checking a
    // module again drops its exclusion. SavedValue stays as it is, because the box still shows the
    // value it was filled from.
    excluded.clear();
    list->Items.clear();
    for (const TModuleWord& word : ParseModuleWords(engine.Tables().Attrib(a).CurrentValue)) {
      const auto inBox =
          std::find_if(box.begin(), box.end(), [&](const TModuleItem& item) { return item.Name == word.Item; });
      // A word the box does not show counts as checked, so only an explicit uncheck excludes
      // anything.
      const bool unchecked = inBox != box.end() && !inBox->Checked;
      // What is excluded is the word's length, not the item's name. If two words share the item
      // "A" with lengths "600" and "1200", unchecking "A" excludes both lengths, while the list
      // below gets a single entry for "A".
      if (unchecked) AddOnce(excluded, word.Length);
      if (std::none_of(list->Items.begin(), list->Items.end(),
                       [&](const TModuleItem& item) { return item.Name == word.Item; }))
        list->Items.push_back({word.Item, !unchecked});
    }
  }
  // Both lists count whichever one was clicked, since the engine needs a module from each.
  const bool both = lists.Ini.HasChecked() && lists.Int.HasChecked();
  if (loading) {
    // Loading can raise the flag but does not lower it, and a list still without checks brings no
    // message, as the other box may not have been noted yet.
    if (both) filter.ModuleChoiceActive = true;
    return TModuleClick::Recorded;
  }
  if (both) {
    // Set before the run so that this evaluation already works with the module choice.
    filter.ModuleChoiceActive = true;
    ReevaluateConfiguration(engine);
    TellReplacedChoices(engine);
    return TModuleClick::Evaluated;
  }
  // Each list is tested on its own: with both empty the user gets two messages, one after the
  // other.
  if (!lists.Ini.HasChecked()) UserInterface().ShowMessage(Text(engine, kTextNoModuleIni), TMessageKind::Plain);
  if (!lists.Int.HasChecked()) UserInterface().ShowMessage(Text(engine, kTextNoModuleInt), TMessageKind::Plain);
  // Only the flag is withdrawn; the exclusions gathered above stay in the filter.
  filter.ModuleChoiceActive = false;
  return TModuleClick::Refused;
}

}  // namespace zo
