#pragma once
// The component code list of a configuration snapshot: a title, the
// aggregate's description, then one line per priced part, light source and
// structure value with its code, its description in the chosen language and,
// for parts placed several times, the number of pieces. Also the piece counts
// of a snapshot, which the configuration summary shares.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigEngine.h"
#include "config/LdsLookups.h"

namespace zo {

// Per attribute (entry n - 1 for attribute n): 1 for a single-element
// LISTINO attribute, the active pieces of an AUTOINSERT one, -2 for a
// LISTINO attribute of kind 0, 0 for every other attribute of the
// descriptor, -1 past its attributes. A LISTINO attribute of any other kind
// keeps the entry it had.
using TPieceCounts = std::array<std::int32_t, kLdsMaxAttribs>;

// Whether insert k's own ONLYIF conditions hold for the set; its rules are
// not consulted and nothing is stored. False for an insert not in use.
bool IsInsertActiveFor(const TLdsTables& tables, const TValueIndexSet& set, int k);

// Fills the piece counts of the set. An active insert flagged LISTINO is a
// piece of the AUTOINSERT attribute that names the same colour attribute
// (the highest-numbered one when several do).
void CountBodyPieces(const TLdsTables& tables, const TValueIndexSet& set, TPieceCounts& counts);

// The line of LISTINO attribute n with value v in language 1..5: the code
// (with the colour's last two characters after a point when the colour code
// has three), its description, the piece count when above 1 and the colour's
// description. Shared with the configuration summary.
std::string PricedPartLine(const TConfigEngine& engine, const std::string& descriptorFolder, const TValueIndexSet& set,
                           int n, const std::string& v, std::int32_t language, const TPieceCounts& counts);

// The opening the code list and the summary share: the lines replaced by the
// title and the descriptor's description in language 1..5, the piece counts
// of the set, and the set made the live configuration.
void StartCodeListLines(TConfigEngine& engine, const TValueIndexSet& set, std::int32_t language, TPieceCounts& counts,
                        std::vector<std::string>& lines);

// Replaces the lines with the component code list of the set in language
// 1..5, and makes the set the live configuration. The catalogue text files
// are looked for in the descriptor folder (ending with "/").
void WriteComponentCodeList(TConfigEngine& engine, const std::string& descriptorFolder, std::int32_t language,
                            const TValueIndexSet& set, TPieceCounts& counts, std::vector<std::string>& lines);

}  // namespace zo
