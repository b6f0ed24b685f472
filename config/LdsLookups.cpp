/*
 * Finds descriptor records by name and moves attribute values between three forms: the current
 * text, the index in the attribute's value list and the text shown to the user.
 * GetCurrentValueIndexes turns the current texts into a set of indexes, and ApplyValueIndexes
 * writes such a set back. Both routes that change a value, by text or by index, end in
 * StoreAttribValue, which tells the hooks before it stores. Attributes and values are numbered
 * from 1, while the sets are indexed from 0.
 */
#include "config/LdsLookups.h"

#include <algorithm>
#include <string>

#include "config/ColorFromCode.h"
#include "platform/Cp1252.h"
#include "platform/NumberParse.h"

namespace zo {
namespace {

std::string Text(const TConfigEngine& engine, std::int32_t number) {
  return engine.TextById ? engine.TextById(number) : std::string();
}

// Where value j of attribute a is stored, or 0 when a, j or the record lies
// outside its table.
int ValueRecord(const TLdsTables& tables, int a, int j) {
  if (a < 1 || a > kLdsMaxAttribs || j < 1 || j > kLdsMaxAttribValues) return 0;
  const TLdsAttrib& attrib = tables.Attrib(a);
  if (j > attrib.ValueCount) return 0;
  // The values of an attribute lie in one run: with FirstValue 11, value 3 is record 13.
  const int record = attrib.FirstValue + j - 1;
  return record >= 1 && record <= kLdsMaxValues ? record : 0;
}

bool IsFreeKind(std::uint8_t kind) { return kind == kAttribMisura || kind == kAttribTesto; }

}  // namespace

// Numbers start at 1, so 0 can stand for no match. The comparison is exact, including case.
int FindAttrib(const TLdsTables& tables, std::string_view name) {
  for (int k = 1; k < tables.Counts.NextAttrib && k <= kLdsMaxAttribs; ++k)
    if (tables.Attrib(k).Name == name) return k;
  return 0;
}

int FindInsert(const TLdsTables& tables, std::string_view name) {
  for (int k = 1; k < tables.Counts.NextInsert && k <= kLdsMaxInserts; ++k)
    if (tables.Insert(k).Name == name) return k;
  return 0;
}

int FindFotom(const TLdsTables& tables, std::string_view name) {
  for (int k = 1; k < tables.Counts.NextFotom && k <= kLdsMaxFotoms; ++k)
    if (tables.Fotom(k).Name == name) return k;
  return 0;
}

// Free kinds get a fixed answer without a search, 0 or 1. For the others the text is cut to 20
// before it is compared, so what follows the cut cannot affect the match.
std::int32_t FindAttribValue(const TLdsTables& tables, int a, std::string_view text) {
  const TLdsAttrib& attrib = tables.Attrib(a);
  if (attrib.Kind == kAttribMisura) return 0;
  if (attrib.Kind == kAttribTesto) return 1;
  const std::string cut = CutLdsText(text, 20);
  if (cut == "*") return 0;
  if (cut == "N_A") return kValueNotAvailable;
  for (int j = 1; j <= attrib.ValueCount; ++j) {
    const int record = ValueRecord(tables, a, j);
    if (record == 0) break;
    if (tables.Value(record).Text == cut) return j;
  }
  return kValueNotFound;
}

void GetCurrentValueIndexes(const TLdsTables& tables, TValueIndexSet& set) {
  // Slots of attributes not in use stay 0, which is no valid value index.
  set.fill(0);
  for (int k = 1; k < tables.Counts.NextAttrib && k <= kLdsMaxAttribs; ++k)
    set[static_cast<std::size_t>(k - 1)] = FindAttribValue(tables, k, tables.Attrib(k).CurrentValue);
}

bool GetAttribValue(const TLdsTables& tables, int a, int j, std::string& text, std::uint8_t& flag) {
  const int record = ValueRecord(tables, a, j);
  if (record == 0) return false;
  text = tables.Value(record).Text;
  flag = tables.Value(record).Flag;
  return true;
}

bool SetValueDisplayText(TLdsTables& tables, int a, int j, std::string_view text) {
  const int record = ValueRecord(tables, a, j);
  if (record == 0) return false;
  tables.Value(record).DisplayText = CutLdsText(text, 255);
  // One text switches display texts on for the whole attribute; its other values then report their
  // DisplayText as it stands.
  tables.Attrib(a).HasDisplayTexts = 1;
  return true;
}

bool GetValueDisplayText(const TLdsTables& tables, int a, int j, std::string& text) {
  const int record = ValueRecord(tables, a, j);
  if (record == 0 || tables.Attrib(a).HasDisplayTexts != 1) return false;
  text = tables.Value(record).DisplayText;
  return true;
}

void StoreAttribValue(TConfigEngine& engine, int a, std::string_view text) {
  TLdsAttrib& attrib = engine.Tables().Attrib(a);
  if (IsFreeKind(attrib.Kind) && attrib.CurrentValue != text) attrib.CheckResult = 6;
  // The hook needs the old value and runs before the store, so the old text is copied first. It
  // receives the new text in full, and only the stored copy is cut to 255.
  const std::string old = attrib.CurrentValue;
  engine.Hooks().StoreAttribChange(engine, a, old, text);
  attrib.CurrentValue = CutLdsText(text, 255);
}

// A refused text is not stored and StoreAttribChange is not run; an accepted one is stored in the
// form StoredValueForm gives it.
TValueVerdict SetAttribValue(TConfigEngine& engine, int a, std::string_view text) {
  const TValueVerdict verdict = CheckValueTaken(engine, a, text);
  if (verdict) StoreAttribValue(engine, a, StoredValueForm(engine.Tables(), a, text));
  return verdict;
}

void ApplyValueIndexes(TConfigEngine& engine, const TValueIndexSet& set) {
  TLdsTables& tables = engine.Tables();
  for (int k = 1; k < tables.Counts.NextAttrib && k <= kLdsMaxAttribs; ++k) {
    const std::uint8_t kind = tables.Attrib(k).Kind;
    if (kind == kAttribGroupStart || kind == kAttribGroupEnd || IsFreeKind(kind)) continue;
    std::string text;
    std::uint8_t flag = 0;
    // An index without a record, such as 0, leaves the attribute as it was. The texts come from
    // the value list and do not pass through CheckValueTaken.
    if (!GetAttribValue(tables, k, set[static_cast<std::size_t>(k - 1)], text, flag)) continue;
    StoreAttribValue(engine, k, text);
    tables.Attrib(k).ColorValue = ColorFromCode(text);
  }
}

bool GetValueCodes(const TLdsTables& tables, const TValueIndexSet& set, TValueCodes& codes) {
  codes.fill(TValueCodeEntry{});
  for (int k = 1; k < tables.Counts.NextAttrib && k <= kLdsMaxAttribs; ++k) {
    TValueCodeEntry& entry = codes[static_cast<std::size_t>(k - 1)];
    std::string text;
    std::uint8_t flag = 0;
    // A slot without a listed value keeps its default code but still gets the attribute's kind.
    if (GetAttribValue(tables, k, set[static_cast<std::size_t>(k - 1)], text, flag)) entry.Code = CutLdsText(text, 12);
    entry.Kind = tables.Attrib(k).Kind;
  }
  return true;
}

void FillValueFlags(bool flag, TValueFlags& flags) { flags.fill(flag); }

bool IsAttribValueValid(const TLdsTables& tables, int a) {
  if (a <= 0 || a >= tables.Counts.NextAttrib || a > kLdsMaxAttribs) return false;
  const TLdsAttrib& attrib = tables.Attrib(a);
  const std::int32_t j = FindAttribValue(tables, a, attrib.CurrentValue);
  if (IsFreeKind(attrib.Kind)) return true;
  std::string text;
  std::uint8_t flag = 0;
  if (!GetAttribValue(tables, a, j, text, flag)) return false;
  if (flag == 1) return true;
  // A value whose flag is not 1 still counts when it is an integer of four characters: 3000
  // passes, 830 does not.
  return Utf8Length(text) == 4 && ParseIntegerText(text).has_value();
}

// Looks for bit 0 of Flags, so 3 qualifies and 2 does not. The fallback of 1 is returned even when
// no attribute is in use, so the caller has to check it.
int FirstFlaggedAttrib(const TLdsTables& tables) {
  for (int k = 1; k < tables.Counts.NextAttrib && k <= kLdsMaxAttribs; ++k)
    if (IsAttribValueValid(tables, k) && (tables.Attrib(k).Flags & 1) != 0) return k;
  return 1;
}

void GetMainAttribValue(const TLdsTables& tables, std::string& text) {
  // A rule-based descriptor without a LINEA attribute falls back to the first flagged one, like
  // the others.
  int a = tables.Header.RuleBased == 1 ? FindAttrib(tables, "LINEA") : 0;
  if (a == 0) a = FirstFlaggedAttrib(tables);
  // An empty descriptor has no attribute 1: its record would be a stale one.
  text = a < tables.Counts.NextAttrib ? tables.Attrib(a).CurrentValue : std::string();
}

std::string NoneToDisplay(const TConfigEngine& engine, std::string_view value) {
  if (value == "DUMMY") return {};
  if (value == "NESSUNO") return Text(engine, 70012);
  if (value == "NESSUNA") return Text(engine, 70013);
  return std::string(value);
}

// Undoes NoneToDisplay and also takes "%" for NESSUNO. The empty test has to come first: without
// TextById both texts are empty, and an empty display would otherwise become NESSUNO instead of
// DUMMY.
std::string DisplayToNone(const TConfigEngine& engine, std::string_view display) {
  if (display.empty()) return "DUMMY";
  if (display == "%") return "NESSUNO";
  if (display == Text(engine, 70012)) return "NESSUNO";
  if (display == Text(engine, 70013)) return "NESSUNA";
  return std::string(display);
}

}  // namespace zo
