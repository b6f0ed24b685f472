#pragma once

#include "photometry/CurveHeader.h"
#include "photometry/IntensityTable.h"

namespace zo {

// Rebuilds the curve as a regular one over the table's planes: one section
// per plane with its angle and extremes and 181 values at 1° steps, the
// symmetry of the table's code and the plane spacing 360/N.
void CurveFromTable(const TIntensityTable& table, TCurveHeader& curve);

}  // namespace zo
