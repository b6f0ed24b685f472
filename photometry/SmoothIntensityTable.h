#pragma once

#include "photometry/IntensityTable.h"

namespace zo {

// A moving average along gamma of every plane, continued through the nadir
// and the zenith into the opposite plane. A width of 0 or 10 searches widths
// 10 down to 2 per plane for the widest that moves no strong value by 10 % or
// more; any other width is used as it is (by magnitude, at most 361).
// Planes are smoothed in order, so a plane continues into an opposite plane
// that may already be smoothed.
void SmoothIntensityTable(int width, TIntensityTable& table);

}  // namespace zo
