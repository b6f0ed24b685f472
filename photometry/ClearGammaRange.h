#pragma once

#include "photometry/IntensityTable.h"

namespace zo {

// Zeroes every plane's intensities at gamma indexes from `limit` up (limit > 0)
// or up to |limit| (limit < 0), bounds included. The plane extremes are left
// as they are. False, and nothing changes, for a limit of 0.
bool ClearGammaRange(TIntensityTable& table, double limit);

}  // namespace zo
