#pragma once
// Lookups by name, attribute values and their numbers, snapshots of a
// configuration, and the display of the "none" values. Names and value texts
// compare exactly, case included. Attribute numbers outside 1..350 given to
// the routines that do not check them raise ELdsRangeError.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/ConfigEngine.h"
#include "config/ValueAcceptance.h"

namespace zo {

// Value numbers of attributes 1..350 (entry k - 1 for attribute k): a value
// number 1..1000, 0 for a MISURA value or "*", 1 for a TESTO attribute, -1
// for no value, -2 for "N_A".
using TValueIndexSet = std::array<std::int32_t, kLdsMaxAttribs>;

struct TValueCodeEntry {
  std::string Code;  // the value text cut to 12 characters
  std::uint8_t Kind = 0;
};
using TValueCodes = std::array<TValueCodeEntry, kLdsMaxAttribs>;

using TValueFlags = std::array<bool, kLdsMaxAttribValues>;

inline constexpr std::int32_t kValueNotFound = -1;
inline constexpr std::int32_t kValueNotAvailable = -2;

// The first record in use with that exact name; 0 when none.
int FindAttrib(const TLdsTables& tables, std::string_view name);
int FindInsert(const TLdsTables& tables, std::string_view name);
int FindFotom(const TLdsTables& tables, std::string_view name);

// The number of the text among the values of attribute a (the text cut to
// 20 characters); see TValueIndexSet for the special answers.
std::int32_t FindAttribValue(const TLdsTables& tables, int a, std::string_view text);

void GetCurrentValueIndexes(const TLdsTables& tables, TValueIndexSet& set);

// Value j of attribute a; false when a is outside 1..350, j outside
// 1..ValueCount (at most 1000), or the value record outside its table.
[[nodiscard]] bool GetAttribValue(const TLdsTables& tables, int a, int j, std::string& text, std::uint8_t& flag);
[[nodiscard]] bool SetValueDisplayText(TLdsTables& tables, int a, int j, std::string_view text);
// False also while no display text was set for the attribute.
[[nodiscard]] bool GetValueDisplayText(const TLdsTables& tables, int a, int j, std::string& text);

// Makes the text the current value of a (cut to 255 characters); a changed
// MISURA or TESTO value gets the check result 6. The rule hooks see the
// change. The engine's own writes (the re-evaluation, forced conditions, a
// rule's default) store what they decided without asking.
void StoreAttribValue(TConfigEngine& engine, int a, std::string_view text);

// A value given from outside the engine: stored, in its stored form
// (StoredValueForm), only when the attribute takes it (CheckValueTaken); the
// verdict says why not.
[[nodiscard]] TValueVerdict SetAttribValue(TConfigEngine& engine, int a, std::string_view text);

// Makes a snapshot current: every list attribute whose entry names one of
// its values takes that value and its colour.
void ApplyValueIndexes(TConfigEngine& engine, const TValueIndexSet& set);

// The value texts (cut to 12) and kinds a snapshot names; always true.
bool GetValueCodes(const TLdsTables& tables, const TValueIndexSet& set, TValueCodes& codes);

void FillValueFlags(bool flag, TValueFlags& flags);

// Whether the current value of a is one of its values and usable: flagged,
// or a four-character number; MISURA and TESTO values always are.
bool IsAttribValueValid(const TLdsTables& tables, int a);

// The first attribute with a valid value and bit 0 of Flags; 1 when none.
int FirstFlaggedAttrib(const TLdsTables& tables);

// The current value of the main attribute: "LINEA" in a rule-based
// descriptor that has it, else FirstFlaggedAttrib; empty when the descriptor
// has no such attribute.
void GetMainAttribValue(const TLdsTables& tables, std::string& text);

// "DUMMY" shows as nothing, "NESSUNO" and "NESSUNA" as texts 70012 and 70013.
std::string NoneToDisplay(const TConfigEngine& engine, std::string_view value);
// The way back: nothing gives "DUMMY", "%" and text 70012 "NESSUNO", text 70013 "NESSUNA".
std::string DisplayToNone(const TConfigEngine& engine, std::string_view display);

}  // namespace zo
