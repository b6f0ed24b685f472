#pragma once
// The hint of a part under the mouse in the main window's views. Both views
// tag each part drawing with the number of the descriptor insert that placed
// it, so the hint describes that insert as the configuration has it now:
// its article code, the catalogue's description of the code and the
// descriptor's own words for the part.

#include <cstdint>
#include <string>

namespace zo {

class TConfigEngine;

// "code : description : part description", each present part only; empty
// when the insert is not in the loaded descriptor or says nothing.
// `language` 1..5.
std::string PartHint(const TConfigEngine& engine, std::int32_t insert, std::int32_t language);

}  // namespace zo
