#include "app/geometry/Matrix4.h"

#include "app/geometry/Angles.h"
#include "app/geometry/DxfMatrix.h"
#include "app/geometry/Plane.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace zo {

namespace {

bool IsIdentity(const TMatrix4& m) { return std::memcmp(&m, &IdentityMatrix4, sizeof(TMatrix4)) == 0; }

// The turn by `angle` radians in the plane of two axes, from the first
// toward the second: Y to Z about X, Z to X about Y, X to Y about Z.
TMatrix4 PlaneRotationRad(double angle, std::size_t from, std::size_t to) {
  TMatrix4 m = IdentityMatrix4;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  m[from][from] = c;
  m[from][to] = s;
  m[to][from] = -s;
  m[to][to] = c;
  return m;
}

TMatrix4 RotationXRad(double angle) { return PlaneRotationRad(angle, 1, 2); }
TMatrix4 RotationYRad(double angle) { return PlaneRotationRad(angle, 2, 0); }
TMatrix4 RotationZRad(double angle) { return PlaneRotationRad(angle, 0, 1); }

// Product of factors applied left to right with MatrixMultiplyAffine.
TMatrix4 ChainAffine(std::initializer_list<TMatrix4> factors) {
  TMatrix4 result = IdentityMatrix4;
  for (const TMatrix4& factor : factors) MatrixMultiplyAffine(result, factor, result);
  return result;
}

}  // namespace

void MatrixMultiply(const TMatrix4& a, const TMatrix4& b, TMatrix4& c) {
  TMatrix4 product{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      product[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
  c = product;
}

void MatrixMultiplyAffine(const TMatrix4& a, const TMatrix4& b, TMatrix4& c) {
  if (IsIdentity(a)) {
    c = b;
  } else if (IsIdentity(b)) {
    c = a;
  } else {
    DxfMatrixMultiplyAffine(a, b, c);  // the plain affine product
  }
}

void TranslationMatrix(const TPoint3D& t, TMatrix4& m) {
  m = IdentityMatrix4;
  m[3][0] = t.x;
  m[3][1] = t.y;
  m[3][2] = t.z;
}

void InverseTranslationMatrix(const TPoint3D& t, TMatrix4& m) { TranslationMatrix({-t.x, -t.y, -t.z}, m); }

void ScaleMatrix(TMatrix4& m, double sx, double sy, double sz) {
  m = IdentityMatrix4;
  m[0][0] = sx;
  m[1][1] = sy;
  m[2][2] = sz;
}

void RotationMatrixX(TMatrix4& m, double degrees) { m = RotationXRad(degrees * kDegToRad); }
void RotationMatrixY(TMatrix4& m, double degrees) { m = RotationYRad(degrees * kDegToRad); }
void RotationMatrixZ(TMatrix4& m, double degrees) { m = RotationZRad(degrees * kDegToRad); }

void EulerToMatrix(TMatrix4& m, double ax, double ay, double az) {
  m = ChainAffine({RotationXRad(ax * kDegToRad), RotationYRad(ay * kDegToRad), RotationZRad(az * kDegToRad)});
}

void AxisRotationMatrix(TMatrix4& m, double angle, double rx, double ry, double rz, double qx, double qy, double qz,
                        double sx, double sy, double sz) {
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
  // Parallel Q and R leave a zero normal; the azimuth rule then picks +Y.
  PlaneFromThreePoints(0.0, 0.0, 0.0, qx, qy, qz, rx, ry, rz, a, b, c, d);
  if (PlaneSide(sx, sy, sz, a, b, c, d) == -1) {
    a = -a;
    b = -b;
    c = -c;
  }
  double azimuth = 0.0;
  if (std::abs(a) < 1e-8) {
    azimuth = b >= 0.0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
  } else {
    azimuth = a > 0.0 ? std::atan(b / a) : std::atan(b / a) + kPi;
  }
  const double polar = MATH_arcos(c);
  // Bring the axis onto +Z, turn about +Z, bring the axis back.
  m = ChainAffine({RotationZRad(-azimuth), RotationYRad(-polar), RotationZRad(angle), RotationYRad(polar),
                   RotationZRad(azimuth)});
}

double MatrixRotationDistance(const TMatrix4& a, const TMatrix4& b) {
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sum += (a[i][j] - b[i][j]) * (a[i][j] - b[i][j]);
  return std::sqrt(sum);
}

bool InvertMatrix(TMatrix4& m) {
  if (IsIdentity(m)) return true;
  // Work on a copy so that a singular matrix reaches the caller unchanged.
  TMatrix4 work = m;
  std::array<int, 4> permutation = {0, 1, 2, 3};
  for (int k = 0; k < 4; ++k) {
    int pivotRow = k;
    double pivot = std::abs(work[k][k]);
    for (int i = k + 1; i < 4; ++i) {
      if (std::abs(work[i][k]) > pivot) {
        pivotRow = i;
        pivot = std::abs(work[i][k]);
      }
    }
    if (!(pivot >= 1e-13)) return false;
    if (pivotRow > k) {
      std::swap(permutation[k], permutation[pivotRow]);
      std::swap(work[k], work[pivotRow]);
    }
    const double t = 1.0 / work[k][k];
    for (int i = 0; i < 4; ++i) work[i][k] *= t;
    work[k][k] = t;
    for (int j = 0; j < 4; ++j) {
      if (j == k) continue;
      for (int i = 0; i < 4; ++i)
        if (i != k) work[i][j] -= work[i][k] * work[k][j];
      work[k][j] = -t * work[k][j];
    }
  }
  for (auto& row : work) {
    const auto original = row;
    for (int j = 0; j < 4; ++j) row[permutation[j]] = original[j];
  }
  m = work;
  return true;
}

void MatrixToEulerRad(const TMatrix4& m, double& ax, double& ay, double& az, bool check) {
  ax = ay = az = 0.0;
  double sine = m[0][2];
  // A rotation built in single precision can pass 1 by a rounding error; that
  // is still the gimbal case, not a matrix without angles.
  if (std::abs(sine) > 1.0 && std::abs(sine) <= 1.0 + 1e-6) sine = std::copysign(1.0, sine);
  if (!(std::abs(sine) <= 1.0)) return;
  double x = 0.0;
  double y = -std::asin(sine);
  double z = 0.0;
  const double c = std::cos(y);
  if (std::abs(c) <= 0.005) {
    z = std::atan2(m[1][0], m[1][1]);
  } else {
    x = std::atan2(m[1][2] / c, m[2][2] / c);
    z = std::atan2(m[0][1] / c, m[0][0] / c);
  }
  if (check) {
    TMatrix4 rebuilt;
    EulerToMatrix(rebuilt, x * kRadToDeg, y * kRadToDeg, z * kRadToDeg);
    if (MatrixRotationDistance(rebuilt, m) > 0.001) z = kTwoPi - z;
  }
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
  ax = x;
  ay = y;
  az = z;
}

void MatrixToEuler(const TMatrix4& m, double& ax, double& ay, double& az) {
  double x = 0.0, y = 0.0, z = 0.0;
  MatrixToEulerRad(m, x, y, z, true);
  ax = NormalizeAngle360(x * kRadToDeg);
  ay = NormalizeAngle360(y * kRadToDeg);
  az = NormalizeAngle360(z * kRadToDeg);
}

}  // namespace zo
