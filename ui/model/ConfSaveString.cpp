#include "ui/model/ConfSaveString.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "app/TokenCutters.h"
#include "config/LdsAvailability.h"
#include "config/LdsLookups.h"
#include "config/ValueAcceptance.h"
#include "ui/model/AttributeValueEntry.h"
#include "ui/model/ProgramText.h"

namespace zo {

namespace {

constexpr std::int32_t kTextCutShort = 204520;
constexpr std::int32_t kTextOtherProduct = 204521;
constexpr std::int32_t kTextNoAttribute = 204522;
constexpr std::int32_t kTextNoDescriptor = 204524;

// The value of a module list in the compact string: the attribute's value,
// "%", then the items joined by "-", each with "1" or "0" for its mark.
std::string ModuleValue(std::string_view value, const TModuleCheckList& list) {
  std::string text(value);
  text += "%";
  for (std::size_t i = 0; i < list.Items.size(); ++i) {
    if (i > 0) text += "-";
    text += list.Items[i].Name;
    text += list.Items[i].Checked ? "1" : "0";
  }
  return text;
}

// The items of "10W1-20W0" as ModuleValue writes them: each part is an item
// followed by its mark, "1" checked and "0" not. A part without a mark is
// an unchecked item; an empty part ends the list.
std::vector<TModuleItem> ParseModuleItems(std::string_view text) {
  std::vector<TModuleItem> items;
  while (!text.empty()) {
    const std::size_t dash = text.find('-');
    const std::string_view part = text.substr(0, dash);
    text = dash == std::string_view::npos ? std::string_view() : text.substr(dash + 1);
    if (part.empty()) break;
    const bool marked = part.size() > 1 && (part.back() == '1' || part.back() == '0');
    items.push_back({std::string(marked ? part.substr(0, part.size() - 1) : part), marked && part.back() == '1'});
  }
  return items;
}

// Restored values the configuration does not allow once all are in place
// give way to the product's default, in attribute order, until every one
// left is allowed; each give-way can only take away, so this ends.
void RevertRefusedValues(TConfigEngine& engine, const std::map<int, std::string>& restored) {
  TLdsTables& tables = engine.Tables();
  for (bool reverted = true; reverted;) {
    reverted = false;
    for (int a = 1; a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; ++a) {
      const auto value = restored.find(a);
      const TLdsAttrib& attrib = tables.Attrib(a);
      const bool judged = value != restored.end() && value->second == attrib.CurrentValue && value->second != attrib.Default;
      if (!judged) {
        // Groups are judged by the availability of the group start before them.
        static_cast<void>(IsAttribAvailable(engine, a));
        continue;
      }
      if (CheckHeldValue(engine, a, value->second)) continue;
      StoreAttribValue(engine, a, attrib.Default);
      reverted = true;
    }
  }
}

// The attribute's value of a field: a module list's value ends at its "%",
// trimmed as the whole field is.
std::string_view AttribValueOf(const TConfSaveField& field) {
  if (field.Code != "MODINI" && field.Code != "MODINT") return field.Value;
  return TrimText(std::string_view(field.Value).substr(0, field.Value.find('%')));
}

// What a field restores: the value in its stored form, a measure past its
// limits at the nearest limit, as the rules hold a measure past a limit they
// set, so that every measure beyond its range comes back the same way.
std::string RestoredValue(const TLdsTables& tables, int a, std::string_view value) {
  const TLdsAttrib& attrib = tables.Attrib(a);
  switch (CheckValueForm(tables, a, value).Refusal) {
    case TValueRefusal::BelowMinimum: return std::to_string(static_cast<std::int64_t>(std::ceil(attrib.MinValue)));
    case TValueRefusal::AboveMaximum: return std::to_string(static_cast<std::int64_t>(std::floor(attrib.MaxValue)));
    default: return StoredValueForm(tables, a, value);
  }
}

}  // namespace

bool TModuleCheckList::HasChecked() const {
  return std::any_of(Items.begin(), Items.end(), [](const TModuleItem& item) { return item.Checked; });
}

TModuleCheckList* TModuleCheckLists::ForCode(std::string_view code) {
  if (code == "MODINI") return &Ini;
  if (code == "MODINT") return &Int;
  return nullptr;
}

const TModuleCheckList* TModuleCheckLists::ForCode(std::string_view code) const {
  return const_cast<TModuleCheckLists*>(this)->ForCode(code);
}

std::string BuildConfSaveString(const TConfigEngine& engine, const TModuleCheckLists& modules) {
  const TLdsTables& tables = engine.Tables();
  std::string text = tables.Header.Name + "[" + engine.Composition.Line + "[";
  for (int a = 1; a < tables.Counts.NextAttrib; ++a) {
    const TLdsAttrib& attrib = tables.Attrib(a);
    const TModuleCheckList* list = modules.ForCode(attrib.Name);
    text += attrib.Name + "[";
    text += list ? ModuleValue(attrib.CurrentValue, *list) : attrib.CurrentValue;
    text += "[";
  }
  return text;
}

std::optional<TConfSave> ParseConfSaveString(std::string_view text, std::string& error) {
  std::vector<std::string> fields;
  // Blanks and line breaks around the string are its writer's layout, not a field.
  text = TrimText(text);
  while (!text.empty()) {
    const std::size_t end = text.find('[');
    if (end == std::string_view::npos) {
      error = ProgramText(kTextCutShort, "the configuration string is cut short");
      return std::nullopt;
    }
    fields.emplace_back(TrimText(text.substr(0, end)));
    text.remove_prefix(end + 1);
  }
  if (fields.size() % 2 != 0) {
    error = ProgramText(kTextCutShort, "the configuration string is cut short");
    return std::nullopt;
  }
  TConfSave save;
  if (fields.empty()) return save;
  save.Aggregate = fields[0];
  save.ProductLine = fields[1];
  for (std::size_t i = 2; i < fields.size(); i += 2) save.Fields.push_back({fields[i], fields[i + 1]});
  return save;
}

std::string CheckConfSave(const TConfigEngine& engine, const TConfSave& save) {
  const TLdsTables& tables = engine.Tables();
  if (save.Aggregate != tables.Header.Name)
    return ProgramText(kTextOtherProduct, "the configuration is of %1, not of %2",
                       {save.Aggregate, tables.Header.Name});
  for (const TConfSaveField& field : save.Fields)
    if (FindAttrib(tables, field.Code) == 0)
      return ProgramText(kTextNoAttribute, "%1 has no attribute %2", {tables.Header.Name, field.Code});
  return {};
}

std::vector<TValueNotRestored> ValuesNotRestored(TConfigEngine& engine, std::string_view text) {
  std::string error;
  const std::optional<TConfSave> save = ParseConfSaveString(text, error);
  std::vector<TValueNotRestored> changed;
  if (!save || !engine.HasTables()) return changed;
  const TLdsTables& tables = engine.Tables();
  for (const TConfSaveField& field : save->Fields) {
    const int a = FindAttrib(tables, field.Code);
    if (a == 0) continue;
    const std::string_view saved = AttribValueOf(field);
    const std::string& current = tables.Attrib(a).CurrentValue;
    if (current == StoredValueForm(tables, a, saved)) continue;
    // Why the saved value is not there: refused as a value of the attribute, or
    // not allowed in the configuration now; taken, the rules replaced it.
    TValueVerdict verdict;
    if (saved != kNotApplicable) verdict = CheckHeldValue(engine, a, saved);
    changed.push_back({field.Code, std::string(saved), current, verdict});
  }
  return changed;
}

std::vector<int> AttributesNotHeld(const TConfigEngine& engine, std::string_view text) {
  std::string error;
  const std::optional<TConfSave> save = ParseConfSaveString(text, error);
  std::vector<int> missing;
  if (!save || !engine.HasTables()) return missing;
  const TLdsTables& tables = engine.Tables();
  std::vector<bool> held(static_cast<std::size_t>(std::max(tables.Counts.NextAttrib, 1)), false);
  for (const TConfSaveField& field : save->Fields)
    if (const int a = FindAttrib(tables, field.Code); a > 0 && a < tables.Counts.NextAttrib)
      held[static_cast<std::size_t>(a)] = true;
  for (int a = 1; a < tables.Counts.NextAttrib; ++a)
    if (!held[static_cast<std::size_t>(a)]) missing.push_back(a);
  return missing;
}

std::optional<std::string> ApplyConfSaveString(TConfigEngine& engine, TModuleCheckLists& modules,
                                               std::string_view text, std::string& error) {
  const std::optional<TConfSave> save = ParseConfSaveString(text, error);
  if (!save) return std::nullopt;
  if (save->Aggregate.empty() && save->Fields.empty()) return std::string();
  if (!engine.HasTables()) {
    error = ProgramText(kTextNoDescriptor, "no descriptor is open");
    return std::nullopt;
  }
  error = CheckConfSave(engine, *save);
  if (!error.empty()) return std::nullopt;
  TLdsTables& tables = engine.Tables();
  // The configuration opened replaces every value the user chose before.
  engine.UserChoices.Clear();
  // A value the document does not hold starts from the product's default, as
  // after a fresh load, never from the configuration the document replaces.
  for (const int a : AttributesNotHeld(engine, text)) tables.Attrib(a).CurrentValue = tables.Attrib(a).Default;
  std::map<int, std::string> restored;
  std::vector<std::pair<std::string, std::vector<TModuleItem>>> moduleBoxes;
  for (const TConfSaveField& field : save->Fields) {
    const int a = FindAttrib(tables, field.Code);
    const std::string value = RestoredValue(tables, a, AttribValueOf(field));
    const TLdsAttrib& attrib = tables.Attrib(a);
    // Whether the attribute applies is the rules' to say; a value of the
    // wrong form is not restored (ValuesNotRestored names it). Both leave
    // the product's default.
    if (value == kNotApplicable || (value != attrib.CurrentValue && !CheckValueForm(tables, a, value))) {
      if (attrib.CurrentValue != attrib.Default) StoreAttribValue(engine, a, attrib.Default);
      continue;
    }
    StoreAttribValue(engine, a, value);
    restored[a] = value;
    if (TModuleCheckList* list = modules.ForCode(field.Code)) {
      list->SavedValue = value;
      const std::size_t percent = field.Value.find('%');
      moduleBoxes.emplace_back(field.Code, percent == std::string::npos
                                               ? std::vector<TModuleItem>()
                                               : ParseModuleItems(std::string_view(field.Value).substr(percent + 1)));
    }
  }
  RevertRefusedValues(engine, restored);
  // The saved checks, as clicked into the boxes once every value is in place:
  // the checked modules, the exclusions of the length combination and the
  // module choice follow from them.
  for (const auto& [code, box] : moduleBoxes) ApplyModuleChecks(engine, modules, code, box, true);
  return save->ProductLine;
}

}  // namespace zo
