#pragma once
// A curve turned over by 180°: every direction of the luminaire lands on its
// mirror image, so the stored angles carry the turned light exactly and
// nothing needs to be read between them.

#include <optional>

#include "photometry/CurveHeader.h"

namespace zo {

// The curve at its own stored angles over the full circle (StoredCurveGrid)
// turned by `inclination` in the vertical plane at `azimuth`: each plane at
// the C its mirror image lands on, gamma g at 180 - g, read by its angles.
// nullopt when the inclination is not a half-turn or the curve cannot be
// read.
std::optional<TCurveHeader> HalfTurnedCurve(const TCurveHeader& curve, double azimuth, double inclination);

}  // namespace zo
