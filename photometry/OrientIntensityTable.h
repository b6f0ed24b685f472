#pragma once

#include "photometry/IntensityTable.h"

namespace zo {

// Re-samples a table for a luminaire turned by `azimuth` and inclined by
// `inclination` (degrees): each plane keeps its angle and reads, at every
// gamma degree, the intensity of the untilted table in the direction it now
// faces. Each plane's value count becomes its last lit gamma index + 1 and
// its extremes are found again. An inclination of exactly 90 counts as 0.
// False when the frame cannot be built, a plane has no positive gamma step or
// the table holds more than 360 planes.
bool OrientIntensityTable(TIntensityTable& table, double azimuth, double inclination);

}  // namespace zo
