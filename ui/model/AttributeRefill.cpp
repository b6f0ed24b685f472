/*
 * Works out what the attribute panel's controls show from the descriptor's current values.
 * FillListAttribute builds a list and, through ListCaption, notes which sides have sections;
 * MeasureEnabled reads those flags, so the BINARIO lists must be refilled before the measures,
 * with the same TSideSections. ParseModuleWords and ModuleItemsOf take module lists apart, and
 * PageNodeState settles a page's tree node. Much hangs on literal names and values, which must
 * match the descriptor's spelling exactly.
 */
#include "ui/model/AttributeRefill.h"

#include <algorithm>

#include "app/TokenCutters.h"
#include "config/CatalogueDescriptions.h"
#include "config/LdsLookups.h"
#include "config/TextColumn.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "ui/model/AttributePanelPlan.h"

namespace zo {

namespace {

constexpr std::string_view kNotAvailable = "N_A";

// The current value of the attribute so named; nullopt when there is none.
std::optional<std::string> ValueOf(const TLdsTables& tables, std::string_view name) {
  const int a = FindAttrib(tables, name);
  // Attributes count from 1, which leaves 0 free to mean not found.
  if (a == 0) return std::nullopt;
  return tables.Attrib(a).CurrentValue;
}

std::string TextOrDefault(std::string_view fallback, std::int32_t number) {
  std::string text;
  GetTextByIdOrDefault(fallback, number, GetLanguageNumber(), text);
  return text;
}

// Side 1..4 of a name "BINARIO_k"; 0 for any other name.
int BinarioSide(std::string_view name) {
  constexpr std::string_view prefix = "BINARIO_";
  // "BINARIO_3" gives 3; "BINARIO_5" and "BINARIO_12" give 0.
  if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix) return 0;
  const char digit = name.back();
  return digit >= '1' && digit <= '4' ? digit - '0' : 0;
}

std::string ListCaption(const TConfigEngine& engine, int n, TSideSections& sides) {
  const TLdsTables& tables = engine.Tables();
  const TLdsAttrib& attrib = tables.Attrib(n);
  if (const int side = BinarioSide(attrib.Name); side > 0) {
    // Set before the caption is chosen, so both captions below leave the flag up to date.
    sides[static_cast<std::size_t>(side - 1)] = attrib.CurrentValue != kNotAvailable && attrib.CurrentValue != "0";
    const std::string number = std::to_string(side);
    // The side is added to the text number: side 2 reads text 204092 here, or 204634 for the
    // emergency sections.
    if (IsVa30Led(tables)) return TextOrDefault("N. tratti High Contrast lato " + number, 204090 + side);
    return TextOrDefault("Numero tratti emergenza lato " + number, 204632 + side);
  }
  if (attrib.Name == "TSORGE" && ValueOf(tables, "TIPOLAMP") == "LED")
    return TextOrDefault("Temperatura colore (K)", 7865);
  return AttribCaptionText(engine, n);
}

}  // namespace

std::string AttribCaptionText(const TConfigEngine& engine, int n) {
  return GetAttribCaption(engine.Tables().Attrib(n), GetLanguageNumber());
}

std::string ListValueText(const TConfigEngine& engine, int n, const std::string& value) {
  if (value == "NONE") return " ";
  std::string display = GetAttribValueDescription(engine, n, value);
  // An empty description falls back on the value itself; NoneToDisplay is applied to either.
  return NoneToDisplay(engine, display.empty() ? value : display);
}

bool IsVa30Led(const TLdsTables& tables) {
  // A missing attribute gives nullopt, which equals no text, so the answer is then false.
  return ValueOf(tables, "LINEA") == "VA30" && ValueOf(tables, "TIPOLAMP") == "LED";
}

std::optional<TListFill> FillListAttribute(const TConfigEngine& engine, int n, TSideSections& sides) {
  const TLdsTables& tables = engine.Tables();
  const TLdsAttrib& attrib = tables.Attrib(n);
  // Returns before ListCaption runs, so a BINARIO_k without values leaves its side's flag as it
  // was.
  if (attrib.ValueCount == 0) return std::nullopt;
  TListFill fill;
  fill.Enabled = attrib.CurrentValue != kNotAvailable;
  fill.Caption = ListCaption(engine, n, sides);
  const auto& allowed = tables.AttribState(n).AllowedFlags;
  for (int i = 1; i <= attrib.ValueCount && i <= kLdsMaxAttribValues; ++i) {
    std::string text;
    std::uint8_t flag = 0;
    if (!GetAttribValue(tables, n, i, text, flag) || text.empty() || text == "DUMMY") continue;
    // The flags count from 0, the values from 1.
    const bool isAllowed = allowed[static_cast<std::size_t>(i - 1)];
    if ((attrib.Flags & kFlagOnlyAllowed) != 0 && !isAllowed) continue;
    // Taken before the item is added, so it is the position in Items, not the value's index: with
    // value 1 skipped, value 2 is item 0. If the current value itself is skipped, Selected stays
    // -1.
    if (text == attrib.CurrentValue) fill.Selected = static_cast<int>(fill.Items.size());
    fill.Items.push_back({i, ListValueText(engine, n, text), isAllowed});
  }
  return fill;
}

std::optional<bool> MeasureEnabled(const TLdsTables& tables, int n, const TSideSections& sides) {
  // Below 3 there is no attribute n - 2 to read.
  if (n <= 2) return std::nullopt;
  if (tables.Attrib(n - 2).CurrentValue == "ANGO") return false;
  const std::string& side = tables.Attrib(n - 1).CurrentValue;
  // Side "3" reads sides[2].
  if (side.size() == 1 && side[0] >= '1' && side[0] <= '4') return sides[static_cast<std::size_t>(side[0] - '1')];
  return true;
}

std::string MeasureLimitLabel(std::string_view prefix, double limit) {
  return std::string(prefix) + FormatFixed(limit, 0);
}

std::string FormatMeasureLimit(double limit) {
  // "12.50" becomes "12.5" and "100.00" becomes "100": the loop stops at the point, so zeros of
  // the whole number stay.
  std::string text = FormatFixed(limit, 2);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  // A tiny negative limit such as -0.001 can round to "-0.00" and be cut to "-0".
  return text == "-0" ? "0" : text;
}

std::vector<TModuleWord> ParseModuleWords(std::string_view value) {
  std::vector<TModuleWord> words;
  std::string rest(value);
  for (;;) {
    std::string word;
    SplitFirstWord(word, rest);
    if (word.empty() || word == "-none-") break;
    // The first dash divides the word, so "10W-10-5" has the length "10-5". Without a dash the
    // whole word is the item and the length stays empty.
    const std::size_t dash = word.find('-');
    TModuleWord& entry = words.emplace_back();
    entry.Item = word.substr(0, dash);
    // A word that begins with its dash, such as "-10", names no item; its entry is taken back and
    // the list ends.
    if (entry.Item.empty()) {
      words.pop_back();
      break;
    }
    if (dash != std::string::npos) entry.Length = word.substr(dash + 1);
    // The word without a length is kept, but nothing after it is read: "A-10 B C-5" gives A and B.
    if (entry.Length.empty()) break;
  }
  return words;
}

std::vector<std::string> ModuleItemsOf(std::string_view value) {
  std::vector<std::string> items;
  for (const TModuleWord& word : ParseModuleWords(value))
    if (std::find(items.begin(), items.end(), word.Item) == items.end()) items.push_back(word.Item);
  return items;
}

TPageNodeState PageNodeState(const TLdsTables& tables, int a, int currentSide, int& branchIndex) {
  const TLdsAttrib& page = tables.Attrib(a);
  if (page.CurrentValue == kNotAvailable) return TPageNodeState::Hidden;
  const TPageNodeState state = page.CheckResult > 0 ? TPageNodeState::Marked : TPageNodeState::Normal;
  // NextAttrib is one past the last attribute, so this also keeps a + 2 within the table.
  if (currentSide == 0 || currentSide == -1 || a + 2 >= tables.Counts.NextAttrib) return state;
  const TLdsAttrib& branch = tables.Attrib(a + 2);
  // A page without a usable GER_ attribute belongs to no single side and shows for all of them.
  if (branch.Name.rfind("GER_", 0) != 0 || branch.CurrentValue == kNotAvailable) return state;
  const std::optional<std::int32_t> side = ParseIntegerText(branch.CurrentValue);
  // A side that does not parse as a number hides the page as well.
  if (!side || *side != currentSide) return TPageNodeState::Hidden;
  // "GER_7" sets the index to 7. If the rest of the name is no number, or on any earlier return,
  // the caller's value stays untouched.
  if (const std::optional<std::int32_t> index = ParseIntegerText(TrimText(std::string_view(branch.Name).substr(4))))
    branchIndex = *index;
  return state;
}

}  // namespace zo
