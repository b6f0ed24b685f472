#pragma once
// 4x4 transformation matrices in double precision, indexed m[row][column].
// Points are row vectors: (x, y, z, 1)·M, the translation is row 3, and the
// product A·B applied to a point applies A first. No division by w is made.
// Every routine forms its whole result before storing it, so an output may
// be one of the inputs. Rotation builders and Euler angles are in degrees;
// AxisRotationMatrix and MatrixToEulerRad work in radians.

#include "app/geometry/Point3D.h"

#include <array>

namespace zo {

using TMatrix4 = std::array<std::array<double, 4>, 4>;

inline constexpr TMatrix4 IdentityMatrix4 = {{{1.0, 0.0, 0.0, 0.0},
                                              {0.0, 1.0, 0.0, 0.0},
                                              {0.0, 0.0, 1.0, 0.0},
                                              {0.0, 0.0, 0.0, 1.0}}};

// Inline: the drawing compiler takes every point it writes through here.
inline void TransformPointXYZ(const TMatrix4& m, double x, double y, double z, double& rx, double& ry, double& rz) {
  const double tx = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
  const double ty = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
  const double tz = x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
  rx = tx;
  ry = ty;
  rz = tz;
}

inline void TransformPoint(const TPoint3D& p, const TMatrix4& m, TPoint3D& result) {
  TransformPointXYZ(m, p.x, p.y, p.z, result.x, result.y, result.z);
}

// c := a·b over all 16 terms.
void MatrixMultiply(const TMatrix4& a, const TMatrix4& b, TMatrix4& c);

// Product of affine matrices: column 3 of the result is (0, 0, 0, a33·b33).
// An operand equal to IdentityMatrix4 returns the other one unchanged.
void MatrixMultiplyAffine(const TMatrix4& a, const TMatrix4& b, TMatrix4& c);

void TranslationMatrix(const TPoint3D& t, TMatrix4& m);
void InverseTranslationMatrix(const TPoint3D& t, TMatrix4& m);
void ScaleMatrix(TMatrix4& m, double sx, double sy, double sz);

// Counter-clockwise turns about the axis seen from its positive side.
void RotationMatrixX(TMatrix4& m, double degrees);
void RotationMatrixY(TMatrix4& m, double degrees);
void RotationMatrixZ(TMatrix4& m, double degrees);

// Rx(ax)·Ry(ay)·Rz(az): a point turns about X first, then Y, then Z.
void EulerToMatrix(TMatrix4& m, double ax, double ay, double az);

// Rotation by `angle` radians about the normal of the plane through the
// origin, Q and R, the normal turned toward the side of S. Q parallel to R
// leaves no plane; the rotation is then about +Y.
void AxisRotationMatrix(TMatrix4& m, double angle, double rx, double ry, double rz, double qx, double qy,
                        double qz, double sx, double sy, double sz);

// Euclidean distance of the upper-left 3x3 blocks.
double MatrixRotationDistance(const TMatrix4& a, const TMatrix4& b);

// Inverts m in place (Gauss-Jordan with partial pivoting). False when a pivot
// falls below 1e-13; m is then left exactly as it was.
bool InvertMatrix(TMatrix4& m);

// Angles (radians) with EulerToMatrix(ax, ay, az) = m. With `check` the
// decomposition is verified and the Z angle mirrored when the gimbal case
// picked the wrong one. A matrix that is no rotation gives three zeros.
void MatrixToEulerRad(const TMatrix4& m, double& ax, double& ay, double& az, bool check);

// MatrixToEulerRad with check, in degrees, each angle in [0, 360).
void MatrixToEuler(const TMatrix4& m, double& ax, double& ay, double& az);

}  // namespace zo
