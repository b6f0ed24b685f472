#pragma once
// The common step of tilting a curve and tilting a table: the full circle is
// sampled plane by plane in the frame of the placed luminaire.

#include <functional>

#include "photometry/IntensityTable.h"

namespace zo {

// Planes of a tilted table: a tilt breaks every symmetry, and a narrow beam
// turned off the axis is as narrow in C as in gamma, so the circle gets a
// plane every degree, as gamma has a value every degree.
inline constexpr int kTiltedPlaneCount = kMaxTablePlanes;

// Reads the untilted luminaire at C and gamma (degrees, gamma within
// 0..180) as its own path reads it; false when it cannot.
using TDirectionReader = std::function<bool(double c, double gamma, double& value)>;

// Rewrites `table` with `planeCount` evenly spaced planes from C0, gamma
// 0..180 in 1° steps. Each value is the untilted luminaire, read through
// `untilted`, in the direction the plane and gamma face once the luminaire's
// axis is inclined by `inclination` in the vertical plane at `azimuth`
// (degrees from +X towards +Y), its C0 half-plane turned towards that
// azimuth. Each plane gets gamma step 1, its angle, its extremes and as value
// count its last lit gamma + 1; the table loses its symmetry. False, table
// untouched, when the frame cannot be built or `untilted` fails.
bool SampleTiltedTable(double azimuth, double inclination, int planeCount, const TDirectionReader& untilted,
                       TIntensityTable& table);

}  // namespace zo
