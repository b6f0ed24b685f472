#pragma once

#include "photometry/CurveHeader.h"
#include "photometry/IntensityTable.h"

namespace zo {

// Re-samples a curve through its stored plane and gamma angles onto 72 planes
// of 5° by 181 gamma values of 1°, written into `grid` (cleared first), and
// sets `planeCount` to 72. The gamma angles and count of the last section
// serve for all sections; gamma beyond the last angle by more than half a
// degree reads 0. False, grid untouched, for a curve without sections, with
// fewer sections allocated than counted, or whose last section holds no
// values or more than 181.
bool ResampleCurveToGrid(const TCurveHeader& curve, TIntensityGrid& grid, int& planeCount);

}  // namespace zo
