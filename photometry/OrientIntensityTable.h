#pragma once

#include "photometry/IntensityTable.h"

namespace zo {

// Re-samples a table for a luminaire whose axis is inclined by `inclination`
// in the vertical plane at `azimuth` (degrees), its C0 half-plane turned
// towards that azimuth (the convention of OrientCurve). The result covers the
// full circle with kTiltedPlaneCount planes, each reading, at every gamma
// degree, the untilted table in the direction it now faces; each plane's
// value count becomes its last lit gamma index + 1 and its extremes are found
// again. Nothing changes for two zero angles or a table without planes.
// False when the frame cannot be built, a plane has no positive gamma step or
// the table holds more than 360 planes.
bool OrientIntensityTable(TIntensityTable& table, double azimuth, double inclination);

}  // namespace zo
