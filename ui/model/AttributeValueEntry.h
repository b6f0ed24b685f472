#pragma once
// A value the user gives an attribute in the panel: a measure typed into
// its edit is checked against its limits, a value is stored and the
// configuration re-evaluated, and the module check lists keep which modules
// the length combination may use. The window posts the view rebuilds when
// a value was stored.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigEngine.h"
#include "config/ValueAcceptance.h"
#include "ui/model/ConfSaveString.h"

namespace zo {

// The message that refuses the text typed for measure n (the edit then gets
// the current value back); nullopt when the text may be applied. A text
// that is not a whole number (letters, a decimal, an exponent) is refused
// as no number.
std::optional<std::string> CheckMeasureEntry(const TConfigEngine& engine, int n, std::string_view typed);

// Why value i of list attribute n, drawn in silver, cannot be chosen: the
// attribute's caption, the value as its item shows it and text 10011, then,
// where a value condition of the descriptor refuses it, the caption and
// value of the attribute it depends on. A rule names no such attribute: the
// value's own description says what it needs. Empty for a value i lacks.
std::string RefusedValueText(TConfigEngine& engine, int n, std::int32_t i);

// Why attribute a refuses a value, in a few words of the program language
// where the verdict is of the value's text (blanks, separators, no plain
// text, length) or of what the configuration allows now; the other verdicts
// as ValueRefusalText gives them.
std::string AcceptanceReasonText(const TConfigEngine& engine, int a, const TValueVerdict& verdict);

// Stores the value of attribute n and re-evaluates (twice while the module
// choice is active). Value index i above 0 names the value of a list; 0
// takes t as a display text. A STRUTTURA, MISURA or TESTO takes t itself (a
// structure's combo gives the text of the value chosen). A STRUTTURA, MISURA
// or TESTO value equal to the current one, a measure beyond its limits and a
// value index the attribute lacks store nothing: false then, and nothing is
// to be rebuilt. A text the engine refuses (CheckValueTaken) stores nothing
// either and is told as text 12851, ": ", the text, " " and text 70010, with
// the reason in brackets when the configuration forbids it now; a measure's
// wrong form was told by its edit (CheckMeasureEntry). A value taken, or
// given again, counts as the user's choice (TUserChoices); each choice the
// re-evaluation then replaced is told in one box, a line each.
bool ApplyAttributeValue(TConfigEngine& engine, int n, std::int32_t i, std::string_view t);

// The refill of module check list n (MODINI, MODINT or another TESTO list):
// the items its box is to show, all checked, or nullopt when the box keeps
// its items and the user's checks (its value is the one it was filled from).
std::optional<std::vector<std::string>> RefillModuleList(TModuleCheckLists& lists, const TLdsAttrib& attrib,
                                                         bool boxHasItems);

enum class TModuleClick : std::uint8_t {
  Ignored,    // no attribute of the box's name
  Recorded,   // while a saved configuration is applied: only noted
  Evaluated,  // both lists hold checked modules: the engine ran, rebuild the views
  Refused     // a list without a checked module: told, the engine did not run
};

// A click on the check box of module list `name`, whose items and checks
// are `box`: rebuilds that list's checks and the engine's exclusions. A
// choice of the user the engine then replaced is told as by
// ApplyAttributeValue.
TModuleClick ApplyModuleChecks(TConfigEngine& engine, TModuleCheckLists& lists, std::string_view name,
                               const std::vector<TModuleItem>& box, bool loading);

}  // namespace zo
