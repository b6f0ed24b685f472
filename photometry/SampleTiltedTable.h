#pragma once
// The common step of tilting a curve and tilting a table: the full circle is
// sampled plane by plane in the frame of the placed luminaire.

#include <functional>

#include "photometry/IntensityTable.h"

namespace zo {

// Planes of a tilted table: a tilt breaks every symmetry, and a narrow beam
// turned off the axis is narrow in C as well, so the circle gets 2.5° planes
// (or the finer planes the luminaire already had, at most 360).
int TiltedPlaneCount(int planeCount);

// Reads the untilted luminaire at C and a gamma that is a whole multiple of
// its gamma step (both degrees, gamma within 0..180); false when it cannot.
using TGammaNodeReader = std::function<bool(double c, double gamma, double& value)>;

// Rewrites `table` with `planeCount` evenly spaced planes from C0, gamma
// 0..180 in 1° steps. Each value is the untilted luminaire, stored every
// `gammaStep` degrees and read through `atNode`, in the direction the plane
// and gamma face once the luminaire's axis is inclined by `inclination` in
// the vertical plane at `azimuth` (degrees from +X towards +Y), its C0
// half-plane turned towards that azimuth. Each plane gets gamma step 1, its
// angle, its extremes and as value count its last lit gamma + 1; the table
// loses its symmetry. False, table untouched, when the frame cannot be built,
// the step is not positive or `atNode` fails.
bool SampleTiltedTable(double azimuth, double inclination, int planeCount, double gammaStep,
                       const TGammaNodeReader& atNode, TIntensityTable& table);

}  // namespace zo
