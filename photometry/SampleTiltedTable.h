#pragma once
// The common step of tilting a curve and tilting a table: the full circle is
// sampled plane by plane in the frame of the placed luminaire.

#include "photometry/IntensityTable.h"
#include "photometry/TiltedLuminaire.h"

namespace zo {

// Planes of a tilted table: a tilt breaks every symmetry, and a narrow beam
// turned off the axis is as narrow in C as in gamma, so the circle gets a
// plane every degree, as gamma has a value every degree.
inline constexpr int kTiltedPlaneCount = kMaxTablePlanes;

// Rewrites `table` with `planeCount` evenly spaced planes from C0, gamma
// 0..180 in 1° steps, each value read from the placed luminaire. Each plane
// gets gamma step 1, its angle, its extremes and as value count its last lit
// gamma + 1; the table loses its symmetry. False, table untouched, when the
// plane count is outside 1..360 or the luminaire cannot be read.
bool SampleTiltedTable(const TTiltedLuminaire& luminaire, int planeCount, TIntensityTable& table);

}  // namespace zo
