#pragma once
// Points and direction vectors in double precision, with the vector and
// distance routines every 3-D computation of the program shares.
// Routines that read a point and write a point read all of their input first,
// so the same variable may be passed as input and output.

namespace zo {

struct TPoint3D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  friend bool operator==(const TPoint3D&, const TPoint3D&) = default;
};

// v := v + w, component by component.
void AddVector(TPoint3D& v, const TPoint3D& w);

double VectorLength(const TPoint3D& v);
double VectorDot(const TPoint3D& u, const TPoint3D& v);
double DotProduct(double ux, double uy, double uz, double vx, double vy, double vz);

// Scales v to length 1; a vector of length 1e-8 or less is left as it is.
void NormalizeVector(TPoint3D& v);

// Scales (x, y, z) to length 1. False, values untouched, when the squared
// length is below 1e-12 (or not a number).
bool NormalizeComponents(double& x, double& y, double& z);

// w := u x v, normalised with NormalizeVector (a near-zero product stays as is).
void CrossProductUnit(const TPoint3D& u, const TPoint3D& v, TPoint3D& w);

// Unit direction from (x1, y1, z1) to (x2, y2, z2). False, outputs untouched,
// when the squared distance is below 1e-8 or does not fit a double.
bool DirectionCosines(double x1, double y1, double z1, double x2, double y2, double z2,
                      double& cx, double& cy, double& cz);

// (second - first) / length. False, outputs untouched, when the length is
// below 1e-8 (negative lengths included) or not a number.
bool DirectionByLength(double x1, double y1, double z1, double x2, double y2, double z2,
                       double length, double& cx, double& cy, double& cz);

// Plane distance; 0 when the squared distance is below 1e-8.
double Distance2D(double x1, double y1, double x2, double y2);
double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2);
double SquaredDistance3D(double x1, double y1, double z1, double x2, double y2, double z2);

}  // namespace zo
