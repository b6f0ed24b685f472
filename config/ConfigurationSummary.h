#pragma once
// The configuration summary: the readable description of a configuration
// snapshot in the program language. A title, the aggregate's description,
// one line per chosen value (light source, structure, measure, text, priced
// part) with its label or description, then the part list by branch. The
// core writes the lines; list controls are filled from them by the GUI.

#include <cstdint>
#include <string>
#include <vector>

#include "config/ComponentCodeList.h"
#include "config/ConfigEngine.h"
#include "config/LdsLookups.h"

namespace zo {

// Replaces the lines with the summary of the set, whose piece counts come
// back as well, and makes the set the live configuration. The part list
// reads the inserts' activity of the last scene rebuild and the lamp type of
// the last composition scan. The catalogue text files are looked for in the
// descriptor folder (ending with "/").
void WriteConfigurationSummary(TConfigEngine& engine, const std::string& descriptorFolder, const TValueIndexSet& set,
                               TPieceCounts& counts, std::vector<std::string>& lines);

// The summary alone.
void ShowAggregateSummary(TConfigEngine& engine, const std::string& descriptorFolder, const TValueIndexSet& set,
                          std::vector<std::string>& lines);

// The summary in language 1..5; the program language is the caller's again
// when it returns.
void ShowAggregateSummaryInLanguage(TConfigEngine& engine, const std::string& descriptorFolder, std::int32_t language,
                                    const TValueIndexSet& set, std::vector<std::string>& lines);

}  // namespace zo
