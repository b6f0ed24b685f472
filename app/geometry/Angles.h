#pragma once
// Angle constants, normalisers (degrees) and measured angles (radians).
// The normalisers reduce any finite value in one step, however large.

namespace zo {

inline constexpr double kPi = 3.1415926535897932385;
inline constexpr double kTwoPi = 6.283185307179586477;
inline constexpr double kDegToRad = 0.017453292519943295769;
inline constexpr double kRadToDeg = 57.295779513082320877;

// The angle in [0, 360). A non-finite value gives 0.
double NormalizeAngle360(double degrees);

// The angle in [0, 360], where a value within 1e-8 of 360 becomes 0.
// A non-finite value becomes 0.
void NormalizeAngleVar(double& degrees);

// The angle in 0..359.
void NormalizeAngleInt(int& degrees);

// Adds whole turns while the angle is below `lo`, then takes whole turns off
// while it is above `hi`; when hi - lo < 360 the result can end below lo.
// A non-finite angle or bound leaves the angle unchanged.
void WrapAngleIntoRange(double& degrees, double lo, double hi);

// Arc cosine that never fails: beyond ±1 (or within 1e-8 of it) it gives 0 or
// pi by the sign of x, within 1e-8 of 0 it gives pi/2.
double MATH_arcos(double x);

// Angle between two unit vectors, in radians.
double AngleBetweenUnitVectors(double ux, double uy, double uz, double vx, double vy, double vz);

// Angle between the directions V1 and V2 in [0, 2pi]: 2pi minus the unsigned
// angle when the point P lies on the negative side of the plane (a, b, c, d).
double OrientedAngle(double px, double py, double pz, double v1x, double v1y, double v1z, double v2x,
                     double v2y, double v2z, double a, double b, double c, double d);

}  // namespace zo
