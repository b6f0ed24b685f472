#pragma once
// A turned curve on angles that follow its light. A beam a few degrees wide
// near the axis, or the edge where stored data stop, turned onto planes and
// gamma angles a degree apart gains or loses light between them; here the
// angles start two degrees apart and are halved where the straight line
// between two of them misses the light most, as far as a file's 360 planes
// and 181 gamma angles go.

#include <optional>

#include "photometry/CurveHeader.h"

namespace zo {

// The curve turned by `inclination` in the vertical plane at `azimuth`, read
// as the curve's own stored grid reads it (no light past its last gamma
// angle), on refined angles through the placed direction of its peak; a
// curve without symmetry read by its angles. nullopt when the curve or the
// turn cannot be read.
std::optional<TCurveHeader> RefinedTurnedCurve(const TCurveHeader& curve, double azimuth, double inclination);

}  // namespace zo
