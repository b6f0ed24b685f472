/*
 * Merges the active inserts of the engine's tables into one sorted list. BuildPartList walks the
 * inserts once, finds or appends a line by its merge key, sums the quantities and, unless the lamp
 * type is "LED", does the same for a lamp line; the composed codes then give the order. Lamp
 * quantities come from the engine's sources and an optional catalogue callback, not from the
 * insert's own quantity.
 */
#include "config/PartList.h"

#include <algorithm>
#include <map>
#include <utility>

#include "config/LdsInserts.h"
#include "config/NumberPattern.h"

namespace zo {
namespace {

// Padding to three digits makes text order follow number order up to 999: 7 becomes "007" and
// sorts before "012".
std::string Holder2Text(std::int32_t holder2) { return FormatNumberPattern("000", holder2, '.', ','); }

std::string PartKey(const TLdsInsert& insert, bool includeHolders) {
  std::string key = insert.Code + "." + insert.Color + "-" + insert.Lamp;
  if (includeHolders) key += "-" + std::to_string(insert.Holder2);
  return key;
}

std::string LampKey(const TLdsInsert& insert, bool includeHolders) {
  return includeHolders ? insert.Lamp + "-" + std::to_string(insert.Holder2) : insert.Lamp;
}

// Parts without a code sort first ("0000"), parts without a lamp after the
// part codes before "RRRR", and the lamp lines last ("ZZZZ").
std::string PartComposedCode(const TLdsInsert& insert, bool includeHolders) {
  std::string code = includeHolders ? Holder2Text(insert.Holder2) + insert.Holder1 : std::string();
  if (insert.Code.empty()) {
    code += "0000";
  } else {
    code += insert.Lamp.empty() ? "RRRR000" + insert.Code : insert.Code;
  }
  code += insert.Color.empty() ? "000" : insert.Color;
  code += insert.Lamp.empty() ? "0000" : insert.Lamp;
  return code;
}

std::string LampComposedCode(const TLdsInsert& insert, bool includeHolders) {
  return (includeHolders ? Holder2Text(insert.Holder2) : std::string()) + "ZZZZ000" + insert.Lamp;
}

// The line of the key, appended from insert i when the list has none yet.
Lds_partlist_item& FindOrNewPartListItem(const TLdsTables& tables, TPartList& list, const std::string& key, int i,
                                         bool& isNew) {
  const auto found = std::find_if(list.begin(), list.end(), [&key](const auto& item) { return item.Key == key; });
  isNew = found == list.end();
  if (!isNew) return *found;
  // Appending may move the whole list, so a reference from an earlier call must not be used after
  // this one.
  list.push_back(NewPartListItem(tables, i));
  return list.back();
}

// Lamp counts asked of the catalogue during one build, by code and lamp:
// many inserts carry the same part.
using TLampCounts = std::map<std::pair<std::string, std::string>, std::int32_t>;

// Lamps of the insert's lamp per product of its code, times the sources the
// insert carries.
std::int32_t LampQuantity(TConfigEngine& engine, const TLdsInsert& insert, int i, TLampCounts& counts) {
  std::int32_t perProduct = 1;
  // Without a callback a product counts as one lamp. With two lamps per product and three sources
  // the result is 6; an insert that no source belongs to gives 0.
  if (engine.LampCountForProduct) {
    const auto [known, isNew] = counts.try_emplace({insert.Code, insert.Lamp}, 1);
    if (isNew) known->second = engine.LampCountForProduct(insert.Code, insert.Lamp);
    perProduct = known->second;
  }
  std::int32_t sources = 0;
  for (int s = 1; s < engine.Tables().Counts.NextSource && s <= kLdsMaxSources; ++s)
    if (SourceBelongsToInsert(engine, s, i)) ++sources;
  return perProduct * sources;
}

}  // namespace

Lds_partlist_item NewPartListItem(const TLdsTables& tables, int i) {
  Lds_partlist_item item;
  // Set before the early return, so an empty line still carries the number asked for.
  item.InsertNumber = i;
  if (i <= 0) return item;
  const TLdsInsert& insert = tables.Insert(i);
  item.Code = insert.Code;
  item.Color = insert.Color;
  item.Lamp = insert.Lamp;
  item.Qty = insert.Qty;
  item.Holder1 = insert.Holder1;
  item.Holder2 = insert.Holder2;
  return item;
}

int ComparePartListItems(const Lds_partlist_item& first, const Lds_partlist_item& second) {
  const int order = first.ComposedCode.compare(second.ComposedCode);
  return order == 0 ? 0 : (order < 0 ? -1 : 1);
}

bool BuildPartList(TConfigEngine& engine, TPartList& list, bool includeHolders) {
  list.clear();
  const TLdsTables& tables = engine.Tables();
  const bool lampLines = engine.Composition.LampType != "LED";
  TLampCounts lampCounts;
  for (int i = 1; i < tables.Counts.NextInsert && i <= kLdsMaxInserts; ++i) {
    // A copy: counting the insert's sources runs its rules again.
    const TLdsInsert insert = tables.Insert(i);
    if (insert.Active == 0 || (insert.Code.empty() && insert.Lamp.empty())) continue;
    bool isNew = false;
    Lds_partlist_item& part = FindOrNewPartListItem(tables, list, PartKey(insert, includeHolders), i, isNew);
    // A new line already holds this insert's quantity from NewPartListItem.
    if (!isNew) part.Qty += insert.Qty;
    // NewPartListItem leaves the key empty, so it must be set before the next search or the same
    // part would get a second line.
    part.Key = PartKey(insert, includeHolders);
    part.ComposedCode = PartComposedCode(insert, includeHolders);
    if (insert.Lamp.empty() || !lampLines) continue;

    const std::int32_t quantity = LampQuantity(engine, insert, i, lampCounts);
    Lds_partlist_item& lamp = FindOrNewPartListItem(tables, list, LampKey(insert, includeHolders), i, isNew);
    // The new line was filled as a part from the insert; clearing Code and Holder1 and replacing
    // the quantity makes it a lamp line.
    lamp.Code.clear();
    lamp.Holder1.clear();
    lamp.Qty = isNew ? quantity : lamp.Qty + quantity;
    lamp.Key = LampKey(insert, includeHolders);
    lamp.ComposedCode = LampComposedCode(insert, includeHolders);
  }
  // Stable, so lines with equal composed codes stay in the order they were added.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return ComparePartListItems(a, b) < 0; });
  return !list.empty();
}

}  // namespace zo
