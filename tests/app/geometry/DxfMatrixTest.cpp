#include "app/geometry/DxfMatrix.h"

#include "GeometryExpectations.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace zo {
namespace {

TPoint3D Unit(double x, double y, double z) {
  TPoint3D v{x, y, z};
  NormalizeVector(v);
  return v;
}

TEST(DxfMatrix, ArbitraryAxisSwitchesItsWorldAxisNearThePole) {
  const struct { TPoint3D extrusion; TPoint3D ax; TPoint3D ay; } cases[] = {
      {{0.0, 0.0, 1.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}},
      {{0.0, 0.0, -1.0}, {-1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}},
      // Both components below 1/64: the world Y axis is crossed with N.
      {{0.01, 0.01, 1.0}, Unit(1.0, 0.0, -0.01), {-0.0001, 1.0001, -0.01}},
      // One component at 1/64 or more: the world Z axis is crossed with N.
      {{0.02, 0.0, 1.0}, {0.0, 1.0, 0.0}, {-1.0, 0.0, 0.02}},
      {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
  for (const auto& c : cases) {
    TPoint3D ax, ay;
    ArbitraryAxis(c.extrusion, ax, ay);
    ExpectPointNear(ax, c.ax, 1e-12);
    TPoint3D expectedAy = c.ay;
    DxfNormalizeVector(expectedAy);
    ExpectPointNear(ay, expectedAy, 1e-12);
  }
}

TEST(DxfMatrix, OcsMatrixIsARightHandedFrameAroundTheExtrusion) {
  TMatrix4 m;
  OcsMatrix({0.0, 0.0, 1.0}, m);
  EXPECT_EQ(m, IdentityMatrix4);

  for (const TPoint3D& n :
       {Unit(1.0, 2.0, 3.0), Unit(-0.3, 0.0, -1.0), Unit(0.001, -0.002, -1.0), Unit(0.0, 1.0, 0.0)}) {
    OcsMatrix(n, m);
    const TPoint3D ax{m[0][0], m[0][1], m[0][2]}, ay{m[1][0], m[1][1], m[1][2]}, az{m[2][0], m[2][1], m[2][2]};
    EXPECT_EQ(az, n);
    EXPECT_NEAR(VectorLength(ax), 1.0, 1e-12);
    EXPECT_NEAR(VectorLength(ay), 1.0, 1e-12);
    EXPECT_NEAR(VectorDot(ax, ay), 0.0, 1e-12);
    TPoint3D handedness;
    CrossProductUnit(ax, ay, handedness);
    ExpectPointNear(handedness, n, 1e-12);
    EXPECT_EQ(m[3], IdentityMatrix4[3]);
  }
}

TEST(DxfMatrix, OcsMatrixTakesTheExtrusionAsAUnitVector) {
  // Rows Ax, Ay, N by hand: N = (0.001, 0, 0.005) / |.| = (0.196116, 0, 0.980581) is off the
  // pole once it is a unit vector, so Ax = Z x N points along Y.
  const double nx = 1 / std::sqrt(26.0), nz = 5 / std::sqrt(26.0);
  const struct { TPoint3D extrusion; TMatrix4 expected; } cases[] = {
      {{0, 0, 2}, IdentityMatrix4},
      {{0, 0, -5}, {{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}}},
      {{0, 3, 0}, {{{-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}}},
      {{0.001, 0, 0.005}, {{{0, 1, 0, 0}, {-nz, 0, nx, 0}, {nx, 0, nz, 0}, {0, 0, 0, 1}}}},
      // Within 1/64 of the pole only after scaling: the world Y axis is crossed with N.
      {{0.1, 0, 10}, {{{0.999950, 0, -0.0099995, 0}, {0, 1, 0, 0}, {0.0099995, 0, 0.999950, 0}, {0, 0, 0, 1}}}},
      // No direction at all: the default plane.
      {{0, 0, 0}, IdentityMatrix4},
      {{std::nan(""), 0, 1}, IdentityMatrix4},
  };
  for (const auto& c : cases) {
    TMatrix4 m;
    OcsMatrix(c.extrusion, m);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(m[i][j], c.expected[i][j], 1e-5) << c.extrusion.x << " " << i << j;
    }
  }
  // The point (0, 0, 3) of a circle under (0, 0, 2) stays at z = 3.
  TMatrix4 m;
  OcsMatrix({0, 0, 2}, m);
  ExpectPointNear(Transformed({0, 0, 3}, m), {0, 0, 3}, 0);
}

TEST(DxfMatrix, IsDefaultExtrusion) {
  // The direction counts, not the length.
  const struct { TPoint3D n; bool isDefault; } cases[] = {
      {{0.0, 0.0, 1.0}, true},   {{0.0, 0.0, 1.000005}, true}, {{1e-5, -1e-5, 1.0}, true},
      {{0.0, 0.0, 1.00002}, true}, {{0.0, 0.0, 2.0}, true},     {{4e-6, 0.0, 0.5}, true},
      {{0.0, 0.0, -1.0}, false}, {{2e-5, 0.0, 1.0}, false},    {{4e-5, 0.0, 2.0}, false},
      {{0.0, 0.0, -0.5}, false}};
  for (const auto& c : cases) EXPECT_EQ(IsDefaultExtrusion(c.n), c.isDefault) << c.n.x << " " << c.n.z;
}

TEST(DxfMatrix, UnitExtrusionIsTheDivisionByTheLengthToTheBit) {
  // Signed zeros included: a compiled drawing keeps the sign of every zero it writes.
  const TPoint3D cases[] = {{0.0, 0.0, 1.0},  {-0.0, 0.0, 1.0}, {0.0, -0.0, 1.0}, {-0.0, -0.0, 1.0},
                            {-0.0, 0.0, 2.0}, {0.0, 0.0, 0.5},  {3.0, -0.0, 4.0}, {1e-3, 2e-3, 1.0}};
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (const TPoint3D& n : cases) {
    const double length = std::hypot(n.x, n.y, n.z);
    const TPoint3D unit = UnitExtrusion(n);
    EXPECT_EQ(bits(unit.x), bits(n.x / length)) << n.x << " " << n.y << " " << n.z;
    EXPECT_EQ(bits(unit.y), bits(n.y / length)) << n.x << " " << n.y << " " << n.z;
    EXPECT_EQ(bits(unit.z), bits(n.z / length)) << n.x << " " << n.y << " " << n.z;
  }
}

TEST(DxfMatrix, CopiesDifferFromTheGeneralRoutinesOnlyWhereIntended) {
  // No identity short cut: column 3 of a non-affine partner is dropped.
  const TMatrix4 nonAffine = {{{1.0, 2.0, 3.0, 9.0}, {4.0, 5.0, 6.0, 9.0}, {7.0, 8.0, 9.5, 9.0}, {1.0, 1.0, 1.0, 2.0}}};
  TMatrix4 c;
  DxfMatrixMultiplyAffine(IdentityMatrix4, nonAffine, c);
  EXPECT_EQ(c[0][3], 0.0);
  EXPECT_EQ(c[3][3], 2.0);
  EXPECT_EQ(c[1][1], 5.0);
  MatrixMultiplyAffine(IdentityMatrix4, nonAffine, c);
  EXPECT_EQ(c, nonAffine);

  TPoint3D small{5e-6, 0.0, 0.0}, larger{2e-5, 0.0, 0.0};
  DxfNormalizeVector(small);
  DxfNormalizeVector(larger);
  EXPECT_EQ(small.x, 5e-6);
  EXPECT_EQ(larger.x, 1.0);

  EXPECT_EQ(DxfDistance3D(0.0, 0.0, 0.0, 3e-4, 0.0, 0.0), 0.0);  // squared 9e-8 < 1e-7
  EXPECT_DOUBLE_EQ(DxfDistance3D(0.0, 0.0, 0.0, 4e-4, 0.0, 0.0), 4e-4);

  TMatrix4 move;
  DxfTranslationMatrix({1.0, 2.0, 3.0}, move);
  std::array<double, 3> moved{};
  DxfTransformPoint({1.0, 1.0, 1.0}, move, moved);
  EXPECT_EQ(moved, (std::array<double, 3>{2.0, 3.0, 4.0}));
}

TEST(DxfMatrix, InsertTransformPlacesBlockPoints) {
  struct TCase {
    TPoint3D base, insertion, extrusion;
    double sx, sy, sz, rotation;
    TPoint3D blockPoint, expected;
  };
  const TCase cases[] = {
      // The plain insertion is a translation by the insertion point.
      {{0, 0, 0}, {3, -4, 5}, {0, 0, 1}, 1, 1, 1, 0, {1, 2, 3}, {4, -2, 8}},
      // Base point, scales and a quarter turn: (2, 2, 0) - (1, 2, 0) = (1, 0, 0) → (2, 0, 0) → (0, 2, 0).
      {{1, 2, 0}, {10, 0, 5}, {0, 0, 1}, 2, 3, 1, 90, {2, 2, 0}, {10, 2, 5}},
      // An extrusion of -Z mirrors X and Z, the insertion point included.
      {{0, 0, 0}, {1, 1, 1}, {0, 0, -1}, 1, 1, 1, 0, {1, 0, 0}, {-2, 1, -1}},
  };
  for (const TCase& c : cases) {
    TMatrix4 m;
    InsertTransformMatrix(c.base, c.insertion, c.extrusion, c.sx, c.sy, c.sz, c.rotation, m);
    ExpectPointNear(Transformed(c.blockPoint, m), c.expected, 1e-12);
  }
  TMatrix4 m, translation;
  InsertTransformMatrix({0, 0, 0}, {3, -4, 5}, {0, 0, 1}, 1, 1, 1, 0, m);
  TranslationMatrix({3, -4, 5}, translation);
  EXPECT_EQ(m, translation);
}

}  // namespace
}  // namespace zo
