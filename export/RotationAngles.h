#pragma once
// Adjustable turns of a data item re-expressed for DIALux when the item's
// own turns have moved the axis they act about. Degrees.

#include "app/geometry/Matrix4.h"

namespace zo {

// A value and range (a, b, c) for the opposite sense of turn: a full turn
// in b or c becomes a half turn of the same sign, then a := -a and
// (b, c) := (-c, -b), each brought into [-180, 180].
void ConvertRotationAngles(double& a, double& b, double& c);

// The axis (0 x, 1 y, 2 z) scaled by `factor` and turned by the transform's
// 3x3 part: when one component of the result lies within 1e-4 of magnitude
// 1, the axis becomes that component's axis and the factor keeps its size
// and takes that component's sign. Otherwise both stay as they are.
void MapRotationAxis(const TMatrix4& transform, int& axis, double& factor);

}  // namespace zo
