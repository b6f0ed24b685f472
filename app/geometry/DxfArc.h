#pragma once
// Angles of 2-D segments and the arcs of polyline bulges, in radians.

namespace zo {

double DegToRad(double degrees);

// arctan(|x|); pi/2 once |x| reaches 9999999.
double ArcTanAbs(double x);

// Angle in [0, pi] of the segment from (x1, y1) to (x2, y2) measured from the
// +Y axis, with its quadrant: 1 (dx >= 0, dy >= 0), 2 (dx < 0, dy >= 0),
// 3 (dx < 0, dy < 0), 4 (dx >= 0, dy < 0).
double ChordAngleQuadrant(double x1, double y1, double x2, double y2, int& quadrant);

// Direction in [0, 2pi) of the segment from (x1, y1) to (x2, y2); a segment
// shorter than 1e-5 on an axis counts as parallel to the other one.
double DirectionAngle(double x1, double y1, double x2, double y2);

// The arc of a polyline segment from (x1, y1) to (x2, y2) with the given bulge
// (tan of a quarter of the included angle, positive counter-clockwise). The
// arc runs counter-clockwise from startAngle to endAngle; |bulge| within 1e-5
// of 1 gives the half circle about the chord's midpoint. False, nothing
// written, when |bulge| < 1e-7 (a straight segment) or bulge is not a number.
bool BulgeArc(double& cx, double& cy, double& radius, double x1, double y1, double x2, double y2, double bulge,
              double& startAngle, double& endAngle);

}  // namespace zo
