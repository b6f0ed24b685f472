#pragma once
// The virtual trackball that turns a mouse drag into a rotation. Positions
// are normalised window coordinates, about -1 to 1 on each axis; the ball has
// radius 0.8 and continues outside r/sqrt(2) as a hyperbolic sheet.

#include "app/geometry/Quaternion.h"

#include <array>

namespace zo {

// w := u x v, divided by its length when that exceeds 1e-8.
void CrossProductUnitF(const std::array<float, 3>& u, const std::array<float, 3>& v, std::array<float, 3>& w);

// Depth of the point (x, y) on a trackball of radius r.
float TrackballProject(float r, float x, float y);

// The rotation that takes the drag from (x1, y1) to (x2, y2); two equal points
// give the identity. The mode locks the axis: 0 Z (driven by horizontal
// motion), 1 Y and 2 X (vertical motion), 3 the axis (ax, ay, az) (vertical
// motion); any other mode turns freely.
void Trackball(TQuaternion& q, int mode, float x1, float y1, float x2, float y2, float ax, float ay, float az);

}  // namespace zo
