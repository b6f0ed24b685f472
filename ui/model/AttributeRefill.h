#pragma once
// What each control of the attribute panel shows after a re-evaluation: the
// items of a list with their availability, the caption, the enabled state
// of a measure, the items of a module check list and the state of a page's
// node in its group tree. Read from the descriptor, never written to it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigEngine.h"

namespace zo {

// Per side 1..4: whether BINARIO_k holds sections (a value other than
// "N_A" and "0"). Written by the refill of BINARIO_k, read by the measures
// that follow it.
using TSideSections = std::array<bool, 4>;

struct TListChoice {
  std::int32_t ValueIndex = 0;  // 1-based value of the attribute
  std::string Text;             // what the item shows
  bool Allowed = true;          // not allowed: drawn in silver, cannot be chosen
};

struct TListFill {
  std::string Caption;
  bool Enabled = true;
  std::vector<TListChoice> Items;
  int Selected = -1;  // the item of the current value
};

// The caption of attribute n in the program language.
std::string AttribCaptionText(const TConfigEngine& engine, int n);

// The list of attribute n (kinds 0..4); updates the side-sections flag of
// BINARIO_1..4. Nullopt, the control left as it is, for an attribute
// without values.
std::optional<TListFill> FillListAttribute(const TConfigEngine& engine, int n, TSideSections& sides);

// A value of list attribute n as its item shows it: the value's description
// in the program language, else the value itself; "NONE" a single blank.
std::string ListValueText(const TConfigEngine& engine, int n, const std::string& value);

// LINEA holds "VA30" and TIPOLAMP holds "LED".
bool IsVa30Led(const TLdsTables& tables);

// The enabled state of measure n, or nullopt when its place (n of 1 or 2)
// leaves the state as it is: disabled two places after "ANGO", else enabled
// when the side that attribute n-1 names has sections (a value that names
// no side counts as one that has).
std::optional<bool> MeasureEnabled(const TLdsTables& tables, int n, const TSideSections& sides);

// "min:" and "max:" labels of a measure, the limit rounded to an integer.
std::string MeasureLimitLabel(std::string_view prefix, double limit);
// A limit in a message: up to two decimals, no trailing zeros.
std::string FormatMeasureLimit(double limit);

// One word of a module list's value: "10W-10" is item "10W", length "10".
struct TModuleWord {
  std::string Item;
  std::string Length;
};
// The words up to an empty one, "-none-", an empty item, or after a word
// with nothing behind its "-".
std::vector<TModuleWord> ParseModuleWords(std::string_view value);
// Their items, each once, in order of first appearance.
std::vector<std::string> ModuleItemsOf(std::string_view value);

enum class TPageNodeState : std::uint8_t { Normal, Marked, Hidden };

// The node of the page opened by attribute a: hidden while the page holds
// "N_A" or, with a side chosen (not 0 or -1), when the page's GER_ attribute
// (a + 2) names another side; marked when its check found something. A
// page of the current side sets the branch index from its GER_ name.
TPageNodeState PageNodeState(const TLdsTables& tables, int a, int currentSide, int& branchIndex);

}  // namespace zo
