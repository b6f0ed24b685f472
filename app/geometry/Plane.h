#pragma once
// Planes a·x + b·y + c·z + d = 0, given as four doubles, and point tests.

#include "app/geometry/Point3D.h"

#include <span>

namespace zo {

// 0 when |a·x + b·y + c·z + d| < 1e-8, else 1 (non-negative) or -1.
int PlaneSide(double x, double y, double z, double a, double b, double c, double d);

// 1.0 or -1.0 by the sign of the plane value when its magnitude reaches
// `tolerance`, else 0.0.
double PlaneSideTol(double x, double y, double z, double a, double b, double c, double d, double tolerance);

// The plane with normal (nx, ny, nz), not normalised, through the point.
bool PlaneFromPointNormal(double nx, double ny, double nz, double px, double py, double pz, double& a,
                          double& b, double& c, double& d);

// The plane through three points, normal (P2 - P1) x (P3 - P1). False when all
// four coefficients are below 1e-8 (collinear points); the coefficients are
// divided by the normal length whenever it exceeds 1e-8.
bool PlaneFromThreePoints(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                          double y3, double z3, double& a, double& b, double& c, double& d);

// Plane of a polygon by Newell's method, unit normal, through the vertex mean.
// False, nothing written, when the normal is shorter than 1e-50.
bool PolygonPlane(std::span<const TPoint3D> vertices, double& a, double& b, double& c, double& d);

// True when P lies within 1e-4 of a corner of the quadrilateral Q1..Q4 or the
// four angles the corners make at P sum to 2pi within 1e-5.
bool PointInQuad(double px, double py, double pz, double q1x, double q1y, double q1z, double q2x, double q2y,
                 double q2z, double q3x, double q3y, double q3z, double q4x, double q4y, double q4z);

}  // namespace zo
