#pragma once
// The sections of an irregular curve (uneven planes or gamma angles) stored
// for a symmetry hold only the half or quarter of the circle that the
// symmetry keeps. Every reader of such a curve finds planes by their angles
// over the full circle, so the loader mirrors the stored sections into the
// rest of the circle once: the curve then reads the same at a plane and at
// its mirror image on every path.

#include <optional>

#include "photometry/CurveHeader.h"
#include "photometry/CurveRecordCheck.h"

namespace zo {

// For an irregular curve of more than one section and symmetry kind 2, 3 or
// 4: adds the mirrored sections in C order and leaves the curve
// without symmetry. A stored plane outside the part of the circle the
// symmetry keeps, or more than 360 sections over the circle, is a fault and
// leaves the curve as it was. Other curves are left as they are.
// kindFromLetter: the kind is the turn letter's ("I", "L", "M"), which
// averages a measured circle into the symmetry; a record of planes past the
// kept part holds that circle and is read as stored, in C order and without
// symmetry, for the letter's filter to average.
std::optional<TCurveRecordFault> UnfoldSymmetricPlanes(TCurveHeader& curve, bool kindFromLetter);

}  // namespace zo
