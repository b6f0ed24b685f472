/*
 * Remembers what the user chose and, after a change, compares it with what the attributes hold.
 * Chose records a choice, TakeReplaced hands out the overruled ones and forgets them, and two
 * functions put its result into words. The comparison uses CurrentValue as it stands, so
 * TakeReplaced belongs after the rules have run.
 */
#include "config/UserChoices.h"

#include <algorithm>
#include <cstdint>

#include "config/CatalogueDescriptions.h"
#include "config/ConfigEngine.h"
#include "config/LdsLookups.h"
#include "config/TextColumn.h"
#include "config/TextPlaceholders.h"
#include "config/ValueAcceptance.h"

namespace zo {
namespace {

constexpr std::int32_t kTextReplacedByRules = 204560;
// The value of an attribute the configuration does not have now.
constexpr std::string_view kNotApplicable = "N_A";

// A value as the panel shows it: its description, else the value itself.
std::string ShownValue(const TConfigEngine& engine, int a, const std::string& value) {
  const std::string description = GetAttribValueDescription(engine, a, value);
  return NoneToDisplay(engine, description.empty() ? value : description);
}

}  // namespace

void TUserChoices::Chose(std::string_view attribute, std::string_view value) {
  // Removing the old entry before appending moves a repeated choice to the end, so the list is
  // ordered by the latest choice.
  std::erase_if(choices_, [&](const auto& choice) { return choice.first == attribute; });
  choices_.emplace_back(attribute, value);
}

std::vector<TReplacedChoice> TUserChoices::TakeReplaced(const TLdsTables& tables) {
  std::vector<TReplacedChoice> replaced;
  std::erase_if(choices_, [&](const auto& choice) {
    const int a = FindAttrib(tables, choice.first);
    // An attribute the tables do not have counts as holding an empty value, so a non-empty choice
    // of it is reported and dropped.
    const std::string current = a == 0 ? std::string() : tables.Attrib(a).CurrentValue;
    // A measure given as "+3080" or "03080" stands as 3080.
    if (current == StoredValueForm(tables, a, choice.second) || current == kNotApplicable) return false;
    replaced.push_back({choice.first, choice.second, current});
    return true;
  });
  return replaced;
}

std::string ReplacedChoiceLine(const TReplacedChoice& replaced) {
  return replaced.Attribute + " " + replaced.Chosen + ": replaced by the rules with " + replaced.Current;
}

std::string ReplacedChoicesMessage(const TConfigEngine& engine, const std::vector<TReplacedChoice>& replaced) {
  std::string text;
  GetTextByIdOrDefault("%1: %2 replaced by the rules with %3", kTextReplacedByRules, GetLanguageNumber(), text);
  std::string message;
  for (const TReplacedChoice& choice : replaced) {
    const int a = FindAttrib(engine.Tables(), choice.Attribute);
    // Such an attribute has no caption to show, so this text leaves it out, whereas
    // ReplacedChoiceLine needs only the stored strings.
    if (a == 0) continue;
    const std::string caption = GetAttribCaption(engine.Tables().Attrib(a), GetLanguageNumber());
    const std::string chosen = ShownValue(engine, a, choice.Chosen);
    const std::string current = ShownValue(engine, a, choice.Current);
    // The views point into the three strings above, which must outlive the call that fills the
    // text.
    const std::string_view values[] = {caption, chosen, current};
    message += (message.empty() ? "" : "\n") + FillTextPlaceholders(text, values);
  }
  return message;
}

}  // namespace zo
