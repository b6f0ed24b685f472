#pragma once

#include "photometry/CurveHeader.h"
#include "photometry/IntensityTable.h"

namespace zo {

// Fills the table with a regular curve read over the full circle on the
// table's grid: its planes evenly spaced from C0 (the curve's C-planes, four
// for two, which would read as the C0 and C90 curves), gamma 0..180 in whole
// degrees, whatever the curve's gamma step and however much of the circle its
// symmetry stores. Each plane gets gamma step 1, its angle, its last lit
// gamma + 1 as value count and its extremes, in the curve's unit.
void TableFromCurve(const TCurveHeader& curve, TIntensityTable& table);

}  // namespace zo
