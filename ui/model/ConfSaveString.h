#pragma once
// The compact string of a configuration: the descriptor's name, the product
// line, then every attribute's name and current value, each field followed
// by "[". The module check lists (MODINI, MODINT) add their items to their
// value after a "%": "10W1-20W0" is item 10W checked and item 20W not.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigEngine.h"
#include "config/ValueAcceptance.h"

namespace zo {

// The value of an attribute the rules do not apply to the configuration.
inline constexpr std::string_view kNotApplicable = "N_A";

struct TModuleItem {
  std::string Name;  // the module, "10W"
  bool Checked = false;

  friend bool operator==(const TModuleItem&, const TModuleItem&) = default;
};

// One module check list of the main window, kept here while it has no control.
struct TModuleCheckList {
  std::string SavedValue;  // the attribute's value as the last document gave it
  std::vector<TModuleItem> Items;

  bool HasChecked() const;
};

struct TModuleCheckLists {
  TModuleCheckList Ini;  // attribute MODINI
  TModuleCheckList Int;  // attribute MODINT

  // The list of the attribute named so; nullptr for any other name.
  TModuleCheckList* ForCode(std::string_view code);
  const TModuleCheckList* ForCode(std::string_view code) const;
};

// The compact string of the live configuration: every attribute in index
// order, available or not.
std::string BuildConfSaveString(const TConfigEngine& engine, const TModuleCheckLists& modules);

struct TConfSaveField {
  std::string Code;
  std::string Value;  // trimmed
};

struct TConfSave {
  std::string Aggregate;
  std::string ProductLine;
  std::vector<TConfSaveField> Fields;
};

// The fields of a compact string, the string and each field trimmed (blanks,
// tabs and line breaks of whoever wrote it); nullopt, with the reason, when
// the text is cut short (its last field has no "[").
std::optional<TConfSave> ParseConfSaveString(std::string_view text, std::string& error);

// Why the compact string cannot be applied to the open descriptor at all:
// another product, or an attribute it does not have. Empty when it can; a
// value the attribute does not take is no reason (it is not restored).
std::string CheckConfSave(const TConfigEngine& engine, const TConfSave& save);

// A value of the compact string that the configuration does not hold as
// saved once the engine has run: refused when it was restored (the
// verdict says why, the product's default took its place), or replaced by
// the rules afterwards (a verdict that is taken).
struct TValueNotRestored {
  std::string Code;
  std::string Saved;
  std::string Current;
  TValueVerdict Verdict;

  friend bool operator==(const TValueNotRestored&, const TValueNotRestored&) = default;
};

// The fields of an applied compact string whose attribute now holds another
// value, in the string's order; a module list's value is compared up to its
// "%". A value saved as "N_A" (the attribute did not apply) is one the
// rules decide. Rules may run to tell why a value is refused.
std::vector<TValueNotRestored> ValuesNotRestored(TConfigEngine& engine, std::string_view text);

// The attributes of the descriptor (by number, in its order) that the compact
// string holds no value for.
std::vector<int> AttributesNotHeld(const TConfigEngine& engine, std::string_view text);

// Restores the values into the product as freshly loaded, by the rule every
// host sets values by: a measure in its stored form (StoredValueForm), one
// past its limits at the nearest limit; a value of the wrong form for its attribute
// (CheckValueForm), or one the restored configuration does not allow once
// every value is in place (CheckHeldValue), leaves the product's default;
// ValuesNotRestored names it with the reason. "N_A" is not set: whether the
// attribute applies is the rules' to say. An attribute the string holds no
// value for takes the descriptor's default. Then the module items' checks
// are taken as a click on their check lists would while a document is
// applied (ApplyModuleChecks): the checked modules, the exclusions and the
// module choice; the engine is not run. A text that cannot be applied at
// all (CheckConfSave) changes nothing and gives the reason back in `error`.
// The product line (second field) on success.
[[nodiscard]] std::optional<std::string> ApplyConfSaveString(TConfigEngine& engine, TModuleCheckLists& modules,
                                                             std::string_view text, std::string& error);

}  // namespace zo
