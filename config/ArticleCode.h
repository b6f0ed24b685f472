#pragma once
// The article code of a configuration snapshot: the value texts of its
// priced parts (body and light-source attributes), heaviest first, joined by
// ",". Also the evaluations on a snapshot that the summaries share with it,
// the short main, body and lamp codes, and the splitting of a code.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ArticleCodeParts.h"
#include "config/ConfigEngine.h"
#include "config/LdsLookups.h"

namespace zo {

// The text of the value the set names for attribute n; none for an entry
// that names no value of it (0, -1, -2 or past its values).
std::optional<std::string> ValueText(const TLdsTables& tables, const TValueIndexSet& set, int n);

// Availability of attribute n with its ONLYIF conditions judged by the value
// texts of the set; stored in its Available. False, nothing stored, for an
// attribute not in use.
bool IsAttribAvailableFor(TConfigEngine& engine, const TValueIndexSet& set, int n);

// Whether attribute n's value counts as a chosen part: always for group
// starts, measures and free texts; for LISTINO, SORGENTE and STRUTTURA when
// the set names a value other than "NESSUNO" and "NESSUNA".
bool HasCountableValue(const TLdsTables& tables, const TValueIndexSet& set, int n);

// max(Priority, 0) * 1000 + (1000 - n): heavier attributes come first; equal
// priorities keep the attribute order. 64 bits, so no priority overflows it.
std::int64_t AttribWeightKey(const TLdsTables& tables, int n);

// -1 when the first key is larger, 1 when smaller, 0 for equal keys.
int CompareSortKeys(std::int64_t first, std::int64_t second);

// The attribute numbers reordered by descending weight key.
void SortAttribsByWeight(const TLdsTables& tables, std::vector<int>& attribs);

// Makes the set the live configuration and composes its article code: at
// most five distinct texts (letter case aside); empty when no part qualifies.
std::string GetArticleCode(TConfigEngine& engine, const TValueIndexSet& set);

// The code (cut to 80 characters) cut at its first two separators: ".", else
// ",", else "+". A four-character code without separator is both the first
// and the third part; any other code without one gives three empty parts.
TArticleCodeParts SplitArticleCode(std::string_view code);

struct TMainBodyLamp {
  std::string Main, Body, Lamp;
};

// The four-character main, body and lamp codes of the set ("0000" for no
// body or lamp); a rule-based descriptor gives the main code alone, that of
// "LINEA" where it exists.
TMainBodyLamp GetMainBodyLampCodes(const TLdsTables& tables, const TValueIndexSet& set);

// The full texts (up to 12 characters) behind those codes, to look up
// products and lamps. False, with only the main text, when there is no main
// text or attribute 1 is not a LISTINO one.
bool GetMainBodyLampCodeTexts(const TLdsTables& tables, const TValueIndexSet& set, TMainBodyLamp& texts);

}  // namespace zo
