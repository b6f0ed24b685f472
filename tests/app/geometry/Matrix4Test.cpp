/*
 * Checks the 4x4 matrix routines: products, builders, Euler angles, inversion and rotation about
 * an axis. Points are row vectors, so in a product the left matrix acts first, and the expected
 * values below rest on that order. Results are mostly judged by what they do to a point or by
 * rebuilding a matrix, while exact comparison is kept for cases where bits or copied values
 * matter. Several calls write into their own operand on purpose, to show that aliasing is allowed.
 */
#include "app/geometry/Matrix4.h"

#include "app/geometry/Angles.h"
#include "GeometryExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace zo {
namespace {

TMatrix4 Euler(double ax, double ay, double az) {
  TMatrix4 m;
  EulerToMatrix(m, ax, ay, az);
  return m;
}

// Column 3 and the corner value 2 make this matrix non-affine, so a routine that drops or assumes
// (0, 0, 0, 1) there shows up.
const TMatrix4 kGeneral = {{{2.0, 1.0, 0.5, 0.25}, {0.0, 3.0, 1.0, 0.5}, {1.0, 0.0, 4.0, 0.75}, {5.0, 6.0, 7.0, 2.0}}};

TEST(Matrix4, PointsAreRowVectorsWithTheTranslationInRowThree) {
  TMatrix4 m = IdentityMatrix4;
  m[0][1] = 2.0;  // x feeds y'
  m[3][0] = 10.0;
  m[3][2] = -1.0;
  TPoint3D p{1.0, 1.0, 1.0};
  // Source and result are the same point. y' is 1 * 2 + 1 = 3 from the old x; had x already been
  // overwritten with 11, it would be 23.
  TransformPoint(p, m, p);
  EXPECT_EQ(p, (TPoint3D{11.0, 3.0, 0.0}));
  double x = 1.0, y = 1.0, z = 1.0;
  TransformPointXYZ(m, x, y, z, x, y, z);
  EXPECT_EQ((TPoint3D{x, y, z}), (TPoint3D{11.0, 3.0, 0.0}));
}

TEST(Matrix4, ProductAppliesTheLeftOperandFirstAndMayOverwriteIt) {
  TMatrix4 translate, turn;
  TranslationMatrix({1.0, 0.0, 0.0}, translate);
  RotationMatrixZ(turn, 90.0);
  TMatrix4 product;
  MatrixMultiply(translate, turn, product);
  // In the other order the origin would stay put under the turn and end at (1, 0, 0).
  ExpectPointNear(Transformed({0.0, 0.0, 0.0}, product), {0.0, 1.0, 0.0});  // moved, then turned

  TMatrix4 a = kGeneral;
  MatrixMultiply(a, kGeneral, a);
  TMatrix4 separate;
  MatrixMultiply(kGeneral, kGeneral, separate);
  EXPECT_EQ(a, separate);
  EXPECT_DOUBLE_EQ(separate[3][3], 5.0 * 0.25 + 6.0 * 0.5 + 7.0 * 0.75 + 4.0);
}

TEST(Matrix4, AffineProductShortCutsOnlyTheExactIdentity) {
  TMatrix4 c;
  MatrixMultiplyAffine(IdentityMatrix4, kGeneral, c);
  EXPECT_EQ(c, kGeneral);  // column 3 copied unchanged
  MatrixMultiplyAffine(kGeneral, IdentityMatrix4, c);
  EXPECT_EQ(c, kGeneral);

  // The short cut compares bits, so -0.0 sends this product down the general path, which writes 0
  // where kGeneral has 0.25 in column 3.
  TMatrix4 nearlyIdentity = IdentityMatrix4;
  nearlyIdentity[1][2] = -0.0;  // equal in value, not in bits
  MatrixMultiplyAffine(nearlyIdentity, kGeneral, c);
  EXPECT_EQ(c[0][3], 0.0);
  EXPECT_EQ(c[3][3], 2.0);

  // Only the corners meet in [3][3], giving 2 * 2 = 4; the full product gives 13.5. The
  // translation row is still weighted by the left corner, hence the 2 * 5 term in [3][0].
  MatrixMultiplyAffine(kGeneral, kGeneral, c);
  EXPECT_EQ(c[0][3], 0.0);
  EXPECT_EQ(c[1][3], 0.0);
  EXPECT_EQ(c[2][3], 0.0);
  EXPECT_EQ(c[3][3], 4.0);
  EXPECT_DOUBLE_EQ(c[3][0], 5.0 * 2.0 + 6.0 * 0.0 + 7.0 * 1.0 + 2.0 * 5.0);
}

TEST(Matrix4, RotationBuildersTurnCounterClockwiseInDegrees) {
  // The axes follow the cycle X to Y to Z to X, so the turn about Y takes +Z to +X. Expecting +X
  // to +Z would be the opposite hand.
  const struct { void (*build)(TMatrix4&, double); TPoint3D from; TPoint3D to; } cases[] = {
      {RotationMatrixZ, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}},
      {RotationMatrixX, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}},
      {RotationMatrixY, {0.0, 0.0, 1.0}, {1.0, 0.0, 0.0}}};
  for (const auto& c : cases) {
    TMatrix4 m;
    c.build(m, 90.0);
    ExpectPointNear(Transformed(c.from, m), c.to);
  }
  TMatrix4 scale, translate;
  ScaleMatrix(scale, 2.0, 3.0, 4.0);
  ExpectPointNear(Transformed({1.0, 1.0, 1.0}, scale), {2.0, 3.0, 4.0});
  InverseTranslationMatrix({1.0, 2.0, 3.0}, translate);
  ExpectPointNear(Transformed({1.0, 2.0, 3.0}, translate), {0.0, 0.0, 0.0});
}

TEST(Matrix4, EulerAnglesTurnAboutXThenYThenZ) {
  TMatrix4 z90;
  RotationMatrixZ(z90, 90.0);
  EXPECT_EQ(Euler(0.0, 0.0, 90.0), z90);

  TMatrix4 rx, ry, rz, expected;
  RotationMatrixX(rx, 30.0);
  RotationMatrixY(ry, 40.0);
  RotationMatrixZ(rz, 50.0);
  MatrixMultiply(rx, ry, expected);
  // Writes over its left operand, which the aliasing check above allows.
  MatrixMultiply(expected, rz, expected);
  ExpectMatrixNear(Euler(30.0, 40.0, 50.0), expected);
}

TEST(Matrix4, EulerAnglesRoundTrip) {
  // Results are reported in 0..360, so -30 returns as 330. At a gimbal the X angle is set to 0 and
  // Z takes the rest: 20 - 10 = 10 at +90, 20 + 10 = 30 at -90.
  const struct { double ax, ay, az; double ex, ey, ez; } cases[] = {
      {30.0, 40.0, 50.0, 30.0, 40.0, 50.0},
      {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
      {200.0, -30.0, 300.0, 200.0, 330.0, 300.0},
      {10.0, 90.0, 20.0, 0.0, 90.0, 10.0},    // gimbal: only az - ax is fixed
      {10.0, -90.0, 20.0, 0.0, 270.0, 30.0},  // gimbal: only az + ax is fixed
  };
  for (const auto& c : cases) {
    const TMatrix4 m = Euler(c.ax, c.ay, c.az);
    double ax = 0.0, ay = 0.0, az = 0.0;
    MatrixToEuler(m, ax, ay, az);
    EXPECT_NEAR(ax, c.ex, 1e-9) << c.ax << " " << c.ay << " " << c.az;
    // Looser than the others because the arc sine is steep near 90 degrees: an error of 1e-16 in
    // the sine moves the angle by about 8.5e-7 degrees.
    EXPECT_NEAR(ay, c.ey, 1e-6) << c.ax << " " << c.ay << " " << c.az;
    EXPECT_NEAR(az, c.ez, 1e-9) << c.ax << " " << c.ay << " " << c.az;
  }
}

TEST(Matrix4, EulerDecompositionRebuildsEveryRotation) {
  for (double ax = -170.0; ax < 360.0; ax += 47.0)
    for (double ay = -90.0; ay <= 90.0; ay += 22.5)
      for (double az = -160.0; az < 360.0; az += 53.0) {
        const TMatrix4 m = Euler(ax, ay, az);
        double x = 0.0, y = 0.0, z = 0.0;
        MatrixToEuler(m, x, y, z);
        for (double angle : {x, y, z}) {
          EXPECT_GE(angle, 0.0);
          EXPECT_LT(angle, 360.0);
        }
        // Different angle triples can describe one rotation, so the rebuilt matrices are compared,
        // not the angles. The Y steps land exactly on -90 and 90, which covers both gimbals.
        EXPECT_LT(MatrixRotationDistance(Euler(x, y, z), m), 1e-6) << ax << " " << ay << " " << az;
      }
}

TEST(Matrix4, EulerDecompositionOfANonRotationGivesZeros) {
  TMatrix4 m = IdentityMatrix4;
  m[0][2] = 2.0;  // no arc sine
  // Non-zero starting values prove that the zeros are written, not left over.
  double ax = 1.0, ay = 1.0, az = 1.0;
  MatrixToEulerRad(m, ax, ay, az, true);
  EXPECT_EQ((TPoint3D{ax, ay, az}), (TPoint3D{0.0, 0.0, 0.0}));
  m[0][2] = std::numeric_limits<double>::quiet_NaN();
  MatrixToEulerRad(m, ax, ay, az, false);
  EXPECT_EQ((TPoint3D{ax, ay, az}), (TPoint3D{0.0, 0.0, 0.0}));

  // A sine a rounding error beyond -1 is still the gimbal case.
  m = Euler(0.0, 90.0, 0.0);
  // Any sine beyond -1 has no arc sine, yet this small excess is clamped, while the 2.0 above is
  // rejected.
  m[0][2] = -1.0000001;
  MatrixToEulerRad(m, ax, ay, az, true);
  EXPECT_NEAR(ay, kPi / 2.0, 1e-12);
}

TEST(Matrix4, InversionUndoesTheTransform) {
  TMatrix4 turn, move, transform;
  EulerToMatrix(turn, 20.0, -35.0, 110.0);
  TranslationMatrix({4.0, -2.0, 9.0}, move);
  MatrixMultiply(turn, move, transform);
  // A permutation with scales and a translation needs row exchanges.
  const TMatrix4 permuted = {{{0.0, 0.0, 2.0, 0.0}, {0.0, 3.0, 0.0, 0.0}, {-4.0, 0.0, 0.0, 0.0}, {1.0, 2.0, 3.0, 1.0}}};
  for (const TMatrix4& m : {transform, permuted, kGeneral}) {
    TMatrix4 inverse = m;
    // Stops the test on failure, since the matrix would then still hold m and the products would
    // say nothing. Both orders are multiplied afterwards.
    ASSERT_TRUE(InvertMatrix(inverse));
    TMatrix4 product;
    MatrixMultiply(m, inverse, product);
    ExpectMatrixNear(product, IdentityMatrix4, 1e-12);
    MatrixMultiply(inverse, m, product);
    ExpectMatrixNear(product, IdentityMatrix4, 1e-12);
  }
}

TEST(Matrix4, FailedInversionLeavesTheMatrixUntouched) {
  TMatrix4 identity = IdentityMatrix4;
  EXPECT_TRUE(InvertMatrix(identity));
  EXPECT_EQ(identity, IdentityMatrix4);

  TMatrix4 zeroRow = kGeneral;
  zeroRow[2] = {0.0, 0.0, 0.0, 0.0};
  TMatrix4 nearlySingular = kGeneral;  // third row a multiple of the first, off by less than the pivot bound
  nearlySingular[2] = {4.0, 2.0, 1.0 + 1e-15, 0.5};
  TMatrix4 notANumber = kGeneral;
  notANumber[1][1] = std::numeric_limits<double>::quiet_NaN();
  for (const TMatrix4& singular : {zeroRow, nearlySingular, notANumber}) {
    TMatrix4 m = singular;
    EXPECT_FALSE(InvertMatrix(m));
    // Bytes are compared because a NaN never equals itself, so == would fail on an untouched
    // matrix.
    EXPECT_EQ(std::memcmp(&m, &singular, sizeof m), 0);
  }
}

TEST(Matrix4, AxisRotationTurnsAboutThePlaneNormalFacingTheOrientationPoint) {
  TMatrix4 m;
  // Plane through the origin, Q = +Y and R = +X; S picks +Z or -Z.
  AxisRotationMatrix(m, kPi / 2.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);
  ExpectPointNear(Transformed({1.0, 0.0, 0.0}, m), {0.0, 1.0, 0.0});
  AxisRotationMatrix(m, kPi / 2.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, -1.0);
  ExpectPointNear(Transformed({1.0, 0.0, 0.0}, m), {0.0, -1.0, 0.0});

  // Parallel plane points leave no normal: the turn is about +Y.
  AxisRotationMatrix(m, kPi / 2.0, 1.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 0.0, 1.0);
  ExpectPointNear(Transformed({0.0, 0.0, 1.0}, m), {1.0, 0.0, 0.0});

  // A general axis agrees with Rodrigues' formula.
  const TPoint3D q{1.0, 2.0, 0.5}, r{-0.5, 1.0, 2.0};
  TPoint3D axis;
  CrossProductUnit(q, r, axis);
  const double angle = 0.7;
  // Passing the axis itself as the orientation point keeps the normal on the side of Q x R. The
  // opposite point would reverse the turn and the formula below would no longer match.
  AxisRotationMatrix(m, angle, r.x, r.y, r.z, q.x, q.y, q.z, axis.x, axis.y, axis.z);
  const TPoint3D v{0.3, -1.2, 2.5};
  const TPoint3D& k = axis;
  const TPoint3D kCrossV{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
  const double c = std::cos(angle), s = std::sin(angle), along = VectorDot(k, v) * (1.0 - c);
  const TPoint3D expected{v.x * c + kCrossV.x * s + k.x * along, v.y * c + kCrossV.y * s + k.y * along,
                          v.z * c + kCrossV.z * s + k.z * along};
  ExpectPointNear(Transformed(v, m), expected, 1e-12);
}

}  // namespace
}  // namespace zo
