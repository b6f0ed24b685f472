#pragma once

#include <cstdint>
#include <string>

#include "photometry/data/LampRecord.h"

namespace zo {

class TDataLayer;

// Reads one lamp of the network or the user lamp table: by id when the id is
// above 0, else by code (an empty code gives false without a search). Fields
// are read in the record's order until the first missing one (the attribute
// texts only where the table has them); true when the description in the
// language of the settings (Lingua 0..4) was read. The table is opened for
// this call and closed on every path; a value that does not convert gives
// false.
bool ReadLampRecord(TDataLayer& layer, std::int32_t lampId, const std::string& lampCode, bool fromNetwork,
                    TLampRecord& lamp);

}  // namespace zo
