#pragma once
// The one reader of an intensity grid at an arbitrary direction. The grid's
// planes are taken as evenly spaced over the full circle, 360/N degrees
// apart, plane 1 at C = 0; between whole gamma degrees the value runs linearly.
// A negative stored value is no light: it reads as 0, never as its magnitude.

#include "photometry/IntensityTable.h"

namespace zo {

// C and gamma in radians, the C offset in degrees (the C at which plane 1
// stands). One plane is read as rotationally symmetric, two planes as the C0
// and C90 curves blended elliptically, three and more linearly between
// neighbouring planes, the last plane blending back into the first.
// The plane count is limited to 0..360 and gamma to 0..180 degrees; a
// non-finite angle gives 0.
double IntensityAt(int planeCount, double c, double gamma, double cOffset, const TIntensityGrid& grid);

// IntensityAt of a whole table with its own plane count and offset 0, the
// angles in degrees.
double TableIntensityAt(const TIntensityTable& table, double c, double gamma);

}  // namespace zo
