#pragma once

#include "photometry/CurveHeader.h"
#include "photometry/IntensityTable.h"

namespace zo {

// Turns a loaded curve for a luminaire turned by `azimuth` and inclined by
// `inclination` (degrees): every section is re-sampled along its own plane in
// the turned frame (azimuth first, then inclination, when both are set), and
// the turned curve is re-sampled into the table's grid of 72 planes.
// False when the frame cannot be built, a section has no positive gamma step,
// the curve cannot be read in some direction, or it cannot be re-sampled.
bool OrientCurve(TCurveHeader& curve, TIntensityTable& table, double azimuth, double inclination);

}  // namespace zo
