/*
 * Builds the row-vector matrices that carry block and object coordinates into world coordinates.
 * InsertTransformMatrix gets the object axes from OcsMatrix, which relies on ArbitraryAxis and
 * UnitExtrusion, and chains its five factors with DxfMatrixMultiplyAffine. Results are formed in
 * locals and stored last, so a product may overwrite one of its own factors. Many of the other
 * routines just forward to the general matrix code.
 */
#include "app/geometry/DxfMatrix.h"

#include <cmath>

namespace zo {

void DxfTransformPointXYZ(const TMatrix4& m, double x, double y, double z, double& rx, double& ry, double& rz) {
  TransformPointXYZ(m, x, y, z, rx, ry, rz);
}

void DxfTransformPoint(const TPoint3D& p, const TMatrix4& m, std::array<double, 3>& result) {
  TransformPointXYZ(m, p.x, p.y, p.z, result[0], result[1], result[2]);
}

void DxfMatrixMultiply(const TMatrix4& a, const TMatrix4& b, TMatrix4& c) { MatrixMultiply(a, b, c); }

void DxfMatrixMultiplyAffine(const TMatrix4& a, const TMatrix4& b, TMatrix4& c) {
  // InsertTransformMatrix passes one matrix as both b and c, so writing into c directly would
  // spoil factors still to be read. The fourth column of rows 0 to 2 is not read and comes out as
  // zero, which is right only for affine input.
  TMatrix4 product{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) product[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  for (int j = 0; j < 3; ++j)
    product[3][j] = a[3][0] * b[0][j] + a[3][1] * b[1][j] + a[3][2] * b[2][j] + a[3][3] * b[3][j];
  product[3][3] = a[3][3] * b[3][3];
  c = product;
}

void DxfNormalizeVector(TPoint3D& v) {
  const double length = VectorLength(v);
  // The negated test also catches a NaN length, which leaves v as it was.
  if (!(length > 1e-5)) return;
  v = {v.x / length, v.y / length, v.z / length};
}

void DxfCrossProductUnit(const TPoint3D& u, const TPoint3D& v, TPoint3D& w) {
  TPoint3D product{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  DxfNormalizeVector(product);
  w = product;
}

void DxfRotationMatrixX(TMatrix4& m, double degrees) { RotationMatrixX(m, degrees); }
void DxfRotationMatrixY(TMatrix4& m, double degrees) { RotationMatrixY(m, degrees); }
void DxfRotationMatrixZ(TMatrix4& m, double degrees) { RotationMatrixZ(m, degrees); }
void DxfScaleMatrix(TMatrix4& m, double sx, double sy, double sz) { ScaleMatrix(m, sx, sy, sz); }
void DxfTranslationMatrix(const TPoint3D& t, TMatrix4& m) { TranslationMatrix(t, m); }
void DxfInverseTranslationMatrix(const TPoint3D& t, TMatrix4& m) { InverseTranslationMatrix(t, m); }

double DxfDistance3D(double x1, double y1, double z1, double x2, double y2, double z2) {
  const double squared = SquaredDistance3D(x1, y1, z1, x2, y2, z2);
  // The limit applies to the square, so points closer than about 0.00032 count as coincident.
  return squared < 1e-7 ? 0.0 : std::sqrt(squared);
}

bool IsDefaultExtrusion(const TPoint3D& direction) {
  const TPoint3D extrusion = UnitExtrusion(direction);
  return std::abs(extrusion.x) <= 1e-5 && std::abs(extrusion.y) <= 1e-5 && std::abs(extrusion.z - 1.0) <= 1e-5;
}

TPoint3D UnitExtrusion(const TPoint3D& extrusion) {
  // The default extrusion, signed zeros included, is its own unit vector:
  // its length is exactly 1, and dividing by it changes no bit.
  if (extrusion == TPoint3D{0.0, 0.0, 1.0}) return extrusion;
  const double length = std::hypot(extrusion.x, extrusion.y, extrusion.z);
  // Zero, NaN and overflowing lengths all end here, before the division could spread NaN or lose
  // the direction.
  if (!(length > 0) || !std::isfinite(length)) return {0.0, 0.0, 1.0};
  return {extrusion.x / length, extrusion.y / length, extrusion.z / length};
}

void ArbitraryAxis(const TPoint3D& direction, TPoint3D& ax, TPoint3D& ay) {
  // The pole test only means something for a unit vector.
  const TPoint3D extrusion = UnitExtrusion(direction);
  constexpr double kNearPole = 1.0 / 64.0;
  const bool awayFromPole = std::abs(extrusion.x) >= kNearPole || std::abs(extrusion.y) >= kNearPole;
  // Near the pole the cross product with +Z shrinks toward zero and gives no reliable direction,
  // so +Y takes its place. For (0, 0, 1) the axes come out as (1, 0, 0) and (0, 1, 0); for (0, 0,
  // -1) the X axis flips to (-1, 0, 0) and Y stays.
  const TPoint3D world = awayFromPole ? TPoint3D{0.0, 0.0, 1.0} : TPoint3D{0.0, 1.0, 0.0};
  TPoint3D xAxis;
  DxfCrossProductUnit(world, extrusion, xAxis);
  DxfCrossProductUnit(extrusion, xAxis, ay);
  ax = xAxis;
}

void AxesToMatrix(const TPoint3D& ax, const TPoint3D& ay, const TPoint3D& az, TMatrix4& m) {
  m = {{{ax.x, ax.y, ax.z, 0.0}, {ay.x, ay.y, ay.z, 0.0}, {az.x, az.y, az.z, 0.0}, {0.0, 0.0, 0.0, 1.0}}};
}

void OcsMatrix(const TPoint3D& extrusion, TMatrix4& m) {
  TPoint3D ax, ay;
  ArbitraryAxis(extrusion, ax, ay);
  AxesToMatrix(ax, ay, UnitExtrusion(extrusion), m);
}

void InsertTransformMatrix(const TPoint3D& base, const TPoint3D& insertion, const TPoint3D& extrusion, double sx,
                           double sy, double sz, double rotation, TMatrix4& m) {
  TMatrix4 toBase, scale, turn, ocs, toInsertion;
  DxfInverseTranslationMatrix(base, toBase);
  DxfScaleMatrix(scale, sx, sy, sz);
  DxfRotationMatrixZ(turn, rotation);
  OcsMatrix(extrusion, ocs);
  TPoint3D insertionWorld;
  // The translation acts after the turn to world axes, so the insertion point must be in world
  // coordinates first: with extrusion (0, 0, -1), the point (5, 2, 0) becomes (-5, 2, 0).
  TransformPoint(insertion, ocs, insertionWorld);
  DxfTranslationMatrix(insertionWorld, toInsertion);
  TMatrix4 result;
  // The chain grows from the last step backwards, each call putting an earlier step on the left. A
  // row vector meets the leftmost factor first, so a point goes through toBase, scale, turn, ocs
  // and toInsertion in that order.
  DxfMatrixMultiplyAffine(ocs, toInsertion, result);
  DxfMatrixMultiplyAffine(turn, result, result);
  DxfMatrixMultiplyAffine(scale, result, result);
  DxfMatrixMultiplyAffine(toBase, result, result);
  m = result;
}

}  // namespace zo
