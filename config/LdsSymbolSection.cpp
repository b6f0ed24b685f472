/*
 * Reads the aggregate section of a descriptor source into the header, source and hook tables. The
 * main loop cuts the first word off each line and picks a branch by it; the source and hook
 * readers then take what remains of that same line. Both fill a record in place at the next free
 * index and advance the counter once the line has proved complete. A line that a branch refuses
 * ends the section with false. Name, date and view extents are required, which is judged after the
 * last line.
 */
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "app/TokenCutters.h"
#include "config/LdsSectionReaders.h"
#include "platform/Cp1252.h"
#include "platform/DateTime.h"

namespace zo {
namespace {

constexpr std::string_view kSymbolSection = "SYMBOL";

double Today() { return std::floor(NowLocal().days); }

// A date written day/month[/year] under the short format "dd/MM/yy": a
// two-digit year falls within 50 years of the current one, a missing year
// is the current one. Nullopt for anything else.
std::optional<double> ParseShortDate(std::string_view text) {
  std::vector<int> parts;
  int value = 0;
  int digits = 0;
  std::vector<int> widths;
  // Runs one step past the end so that the last field closes like one before a slash. An empty
  // field, a fourth field or a fifth digit gives nullopt, and so does an empty text.
  for (std::size_t k = 0; k <= text.size(); ++k) {
    if (k == text.size() || text[k] == '/') {
      if (digits == 0 || parts.size() == 3) return std::nullopt;
      parts.push_back(value);
      widths.push_back(digits);
      value = digits = 0;
    } else if (text[k] >= '0' && text[k] <= '9' && digits < 4) {
      value = value * 10 + (text[k] - '0');
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (parts.size() < 2) return std::nullopt;
  const int currentYear = DecodeDateTime(TDateTime{Today()}).year;
  int year = parts.size() == 3 ? parts[2] : currentYear;
  // With 2025 as the current year, 80 becomes 2080, lies beyond 2075 and ends as 1980, while 75
  // stays 2075. The second shift matters late in a century: in 2060, 05 becomes 2005 and then
  // 2105. Three or four digits are kept as written.
  if (parts.size() == 3 && widths[2] <= 2) {
    year += currentYear / 100 * 100;
    if (year > currentYear + 50) year -= 100;
    if (year <= currentYear - 50) year += 100;
  }
  TDateTimeParts date;
  date.year = year;
  date.month = parts[1];
  date.day = parts[0];
  // Day and month have had no range check so far; a date that cannot be encoded is turned down
  // here.
  const std::optional<TDateTime> encoded = EncodeDateTime(date);
  if (!encoded) return std::nullopt;
  return encoded->days;
}

bool ReadSource(TLdsCompileState& state) {
  TLdsTables& t = state.Tables;
  // The counter is the next free index, so 300 still has room and 301 means full.
  if (t.Counts.NextSource > kLdsMaxSources) {
    state.LogReadError(kSymbolSection, "Numero di sorgenti dell'aggregato maggiore di " + std::to_string(kLdsMaxSources));
    return false;
  }
  TLdsSource& s = t.Source(t.Counts.NextSource);
  s = TLdsSource{};
  std::string& rest = state.Line;
  s.Symbol = LdsWord(rest, true, 20);
  if (s.Symbol.empty()) {
    state.LogReadError(kSymbolSection, "Nome di sorgente errato o mancante!");
    return false;
  }
  const bool position = LdsPoint(rest, s.Position);
  const bool direction = LdsPoint(rest, s.FluxDirection);
  // A direction of no length cannot aim anything: 0 0 0 becomes 0 0 1.
  if (direction &&
      std::fabs(s.FluxDirection.x) + std::fabs(s.FluxDirection.y) + std::fabs(s.FluxDirection.z) < 1e-8)
    s.FluxDirection.z = 1.0;
  // The second direction is optional and the photometry name follows it, so the three numbers are
  // tried on a copy. Unless all three are there, the line stays untouched for the name and the
  // flux direction serves as second direction.
  std::string copy = rest;
  std::array<float, 3> second{};
  if (LdsSingle(copy, second[0]) && LdsSingle(copy, second[1]) && LdsSingle(copy, second[2])) {
    s.SecondDirection = second;
    rest = copy;
  } else {
    s.SecondDirection = {static_cast<float>(s.FluxDirection.x), static_cast<float>(s.FluxDirection.y),
                         static_cast<float>(s.FluxDirection.z)};
  }
  if (!position || !direction) {
    state.LogReadError(kSymbolSection, "Posizione Sorgente " + s.Symbol + " o direzione del flusso mal specificati!");
    return false;
  }
  s.FotomName = LdsWord(rest, true, 20);
  if (s.FotomName.empty()) {
    state.LogReadError(kSymbolSection, "Fotometrica non specificata per la sorgente " + s.Symbol + "!");
    return false;
  }
  ++t.Counts.NextSource;
  return true;
}

bool ReadHook(TLdsCompileState& state) {
  TLdsTables& t = state.Tables;
  if (t.Counts.NextHook > kLdsMaxHooks) {
    state.LogReadError(kSymbolSection, "Numero di ganci dell'aggregato maggiore di " + std::to_string(kLdsMaxHooks));
    return false;
  }
  TLdsHook& h = t.Hook(t.Counts.NextHook);
  h = TLdsHook{};
  h.HookNumber = t.Counts.NextHook;
  std::string& rest = state.Line;
  h.Name = LdsWord(rest, true, 20);
  if (h.Name.empty()) {
    state.LogReadError(kSymbolSection, "Nome di gancio errato o mancante!");
    return false;
  }
  const bool point1 = LdsPoint(rest, h.Point1);
  // The second point is optional. Its x alone later tells whether one was begun, which selects the
  // default vector.
  const bool point2First = LdsNumber(rest, h.Point2.x);
  // Both are read, y before z: the operands of one "&" have no order.
  const bool point2y = LdsNumber(rest, h.Point2.y);
  const bool point2z = LdsNumber(rest, h.Point2.z);
  const bool point2Rest = point2y && point2z;
  const bool vector1 = LdsPoint(rest, h.Vector1);
  const bool vector2 = LdsPoint(rest, h.Vector2);
  if (!point1) {
    state.LogReadError(kSymbolSection, "Posizione del gancio mal specificata!");
    return false;
  }
  // An incomplete second point falls back to the first, which makes the length 0 and the hook a
  // point hook.
  if (!point2First || !point2Rest) h.Point2 = h.Point1;
  h.Length = std::sqrt((h.Point2.x - h.Point1.x) * (h.Point2.x - h.Point1.x) +
                       (h.Point2.y - h.Point1.y) * (h.Point2.y - h.Point1.y) +
                       (h.Point2.z - h.Point1.z) * (h.Point2.z - h.Point1.z));
  // One missing vector replaces both, even if the other was read.
  if (!vector1 || !vector2) {
    h.Vector1 = point2First ? TPoint3D{0, 0, 1} : TPoint3D{1, 0, 0};
    h.Vector2 = {0, 1, 0};
  }
  // Points 0 0 0 and 3 4 0 give length 5 and kind 20; two equal points give kind 10.
  h.Kind = point2First && h.Length > 1e-8 ? 20 : 10;
  h.HookNumber2 = h.HookNumber;
  h.NodeName = "ND" + std::to_string(h.HookNumber);
  h.NodeValue = 0;
  h.Size = 10.0;
  h.NodeRef = -1;
  ++t.Counts.NextHook;
  return true;
}

}  // namespace

bool LdsReadSymbolSection(TLdsCompileState& state) {
  TLdsTables& t = state.Tables;
  TLdsHeader& header = t.Header;
  t.Counts.NextSource = 1;
  // Clears the whole table, not just the entries about to be filled, so no photometry name or
  // binding lingers past the new count.
  for (int k = 1; k <= kLdsMaxSources; ++k) {
    t.Source(k).FotomName.clear();
    t.Source(k).HookBound = 0;
  }
  bool name = false;
  bool date = false;
  bool extents = false;
  while (state.ReadLine()) {
    std::string specifier = LdsWord(state.Line, true);
    std::string& rest = state.Line;
    // The end of the source leaves the loop the same way, so a missing "END" is no error in
    // itself.
    if (specifier == "END") break;
    if (specifier == "NAME") {
      const std::string text(TrimText(rest));
      // Counts characters, not bytes, and refuses a long name where the description is cut.
      if (Utf8Length(text) > 20) {
        state.LogReadError(kSymbolSection, "Nome dell'aggregato troppo lungo, max 20 caratteri!");
        return false;
      }
      header.Name = text;
      if (text.empty()) {
        state.LogReadError(kSymbolSection, "Nome dell'aggregato mal specificato!");
        return false;
      }
      name = true;
    } else if (specifier == "DATE") {
      // An unreadable date becomes today's and still meets the requirement; a missing DATE line
      // does not.
      header.Date = ParseShortDate(TrimText(rest)).value_or(Today());
      date = true;
    } else if (specifier == "TDESCRIPTION") {
      if (!LdsInteger(rest, header.TDescription)) {
        header.TDescription = -1;
        state.LogReadError(kSymbolSection, "Puntatore alla descrizione non corretto");
        return false;
      }
    } else if (state.IsDescription(specifier)) {
      header.Description = LdsText(rest, 80);
    } else if (specifier == "RELUX_TRANSFORM") {
      header.ReluxTransform = LdsText(rest, 200);
    } else if (specifier == "RULE_BASED") {
      header.RuleBased = 1;
    } else if (specifier == "SOURCE") {
      if (!ReadSource(state)) return false;
    } else if (specifier == "HOOK") {
      if (!ReadHook(state)) return false;
    } else if (specifier == "TYPE") {
      const std::string_view word = TrimText(rest);
      if (word == "INTERNI" || word == "ESTERNI") {
        header.AggregateType = word == "INTERNI" ? 0 : 1;
      } else {
        state.LogReadError(kSymbolSection, "Tipo dell'aggregato mal specificato!");
        return false;
      }
    } else if (specifier == "STOCKTYPE") {
      if (TrimText(rest) != "SPECIAL") {
        state.LogReadError(kSymbolSection, "Tipo \"produzione\" dell'aggregato mal specificato!");
        return false;
      }
      header.StockType = 1;
    } else if (specifier == "INSPOINT_TYPE") {
      if (TrimText(rest) != "GROUND") {
        state.LogReadError(kSymbolSection, "Tipo \"punto di inserimento\" dell'aggregato mal specificato!");
        return false;
      }
      header.InsPointType = 1;
    } else if (specifier == "CENTER") {
      if (!LdsPoint(rest, header.Center)) {
        state.LogReadError(kSymbolSection, "Centro di riferimento dell'aggregato mal specificato!");
        return false;
      }
    } else if (specifier == "VISUALIZE") {
      bool all = true;
      // The read stands before `all` so that a failure does not stop the remaining reads.
      for (double& v : header.Visualize) all = LdsNumber(rest, v) && all;
      if (!all) {
        state.LogReadError(kSymbolSection, "Estremi di visualizzazione dell'aggregato mal specificati!");
        return false;
      }
      extents = true;
    } else if (state.MatchLangKeyword(specifier)) {
      // Any other word reaches this test; if it answers false, the line is passed over.
      return false;
    }
  }
  if (name && date && extents) {
    ++t.Counts.SymbolSections;
    return true;
  }
  // One message is logged even when several items are missing: extents first, then name, then
  // date.
  if (!extents) state.LogReadError(kSymbolSection, "Estremi di visualizzazione non presenti!");
  else if (!name) state.LogReadError(kSymbolSection, "Nome dell'aggregato non presente!");
  else state.LogReadError(kSymbolSection, "Data dell'aggregato non presente!");
  return false;
}

}  // namespace zo
