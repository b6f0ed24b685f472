#pragma once
// Reading a loaded curve at an arbitrary direction. A regular curve is read by
// index arithmetic on its common gamma step and plane spacing, folded by its
// symmetry; an irregular one through its stored plane and gamma angles.
// Angles in degrees; gamma 0..180 from the photometric axis.

#include <optional>

#include "photometry/CurveHeader.h"

namespace zo {

// The intensity at (C, gamma) of a curve turned by `orientation` about its
// axis, read along straight lines between the stored values, a negative
// stored value as 0; gamma beyond a section's last stored value reads 0.
// −1 when the regular grid cannot be read: planes without a spacing, or a
// header whose section count does not match its sections. 0 for a symmetry
// kind outside 0..4 and for a non-finite direction.
double CurveIntensity(const TCurveHeader& header, double c, double gamma, double orientation);

// CurveIntensity with the unreadable grid as nullopt rather than −1.
std::optional<double> TryCurveIntensity(const TCurveHeader& header, double c, double gamma,
                                        double orientation);

// The lookup through the stored angles: plane angles of every section, gamma
// angles of section 1. C is already relative to the orientation. Never
// negative; 0 beyond the last gamma angle by more than half a degree.
double IrregularGridIntensity(const TCurveHeader& header, double gamma, double c);

}  // namespace zo
