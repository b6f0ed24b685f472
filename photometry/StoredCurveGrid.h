#pragma once
// A loaded curve at its own stored angles over the full circle: the data a
// light file written from it has to hold, whatever grid the file uses.

#include <optional>

#include "photometry/AngleGridFlux.h"
#include "photometry/CurveHeader.h"

namespace zo {

// An irregular curve gives its sections at their plane angles and the gamma
// angles of section 1 (the loader has unfolded its symmetry); a regular one
// every plane of its spacing over the circle, read through the stored plane
// its symmetry folds it onto, at every gamma step; one section stands for
// the whole circle. Negative values read as 0. nullopt when the sections
// cannot be read or their angles do not rise.
std::optional<TAngleGrid> StoredCurveGrid(const TCurveHeader& curve);

}  // namespace zo
