#pragma once

#include "photometry/CurveHeader.h"
#include "photometry/IntensityTable.h"

namespace zo {

// Turns a loaded curve for a luminaire whose axis is inclined by
// `inclination` in the vertical plane at `azimuth` (degrees), its C0
// half-plane turned towards that azimuth (the convention of
// OrientIntensityTable). A tilt breaks every symmetry: the table becomes one
// without symmetry over the full circle, kTiltedPlaneCount planes of 181
// values at 1° read from the untilted curve, along straight lines between its
// stored values whatever its symmetry and gamma step. The curve takes as
// many planes and gamma angles a degree apart, run through the direction
// where the luminaire shows its largest value (TurnedCurveGrid): the turned
// curve keeps the peak of a beam narrower than a degree.
// False, nothing changed, when the frame cannot be built, a section of a
// regular curve has no positive gamma step or the curve cannot be read in
// some direction.
bool OrientCurve(TCurveHeader& curve, TIntensityTable& table, double azimuth, double inclination);

}  // namespace zo
