/*
 * Checks plane construction, side tests and a point-in-quad test. A plane is four coefficients
 * with ax + by + cz + d = 0, so z = 2 is (0, 0, 1, -2), and the side is the sign of that sum once
 * a tolerance is applied. The order of the points sets the direction of the normal. The
 * constructors differ in what they leave behind on failure, which the degenerate cases pin down.
 */
#include "app/geometry/Plane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zo {
namespace {

struct TPlane {
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
};

void ExpectPlaneNear(const TPlane& actual, const TPlane& expected) {
  EXPECT_NEAR(actual.a, expected.a, 1e-12);
  EXPECT_NEAR(actual.b, expected.b, 1e-12);
  EXPECT_NEAR(actual.c, expected.c, 1e-12);
  EXPECT_NEAR(actual.d, expected.d, 1e-12);
}

TEST(Plane, SideTestsHonourTheirTolerances) {
  // The plane z = 2 with a unit normal.
  EXPECT_EQ(PlaneSide(0.0, 0.0, 2.0 + 5e-9, 0.0, 0.0, 1.0, -2.0), 0);
  EXPECT_EQ(PlaneSide(0.0, 0.0, 2.0 + 2e-8, 0.0, 0.0, 1.0, -2.0), 1);
  EXPECT_EQ(PlaneSide(0.0, 0.0, 1.0, 0.0, 0.0, 1.0, -2.0), -1);

  // With zero tolerance a point on the plane counts as the positive side, not as 0. For z = 1.9
  // the sum 1.9 - 2 rounds to slightly below -0.1, so it falls outside the tolerance.
  const struct { double z; double tolerance; double side; } cases[] = {
      {2.0, 0.0, 1.0}, {2.05, 0.1, 0.0}, {2.2, 0.1, 1.0}, {1.8, 0.1, -1.0}, {1.9, 0.1, -1.0}};
  for (const auto& c : cases)
    EXPECT_EQ(PlaneSideTol(0.0, 0.0, c.z, 0.0, 0.0, 1.0, -2.0, c.tolerance), c.side) << c.z << " " << c.tolerance;
}

TEST(Plane, PlanesFromPointsAndNormals) {
  TPlane p;
  // The normal is kept at its given length, and d is minus its dot product with the point: -(2 *
  // 3) = -6.
  EXPECT_TRUE(PlaneFromPointNormal(0.0, 0.0, 2.0, 1.0, 1.0, 3.0, p.a, p.b, p.c, p.d));
  ExpectPlaneNear(p, {0.0, 0.0, 2.0, -6.0});  // not normalised

  // Counter-clockwise seen from +Z at height 3.
  EXPECT_TRUE(PlaneFromThreePoints(0.0, 0.0, 3.0, 2.0, 0.0, 3.0, 0.0, 5.0, 3.0, p.a, p.b, p.c, p.d));
  ExpectPlaneNear(p, {0.0, 0.0, 1.0, -3.0});
  // The three unit points lie on x + y + z = 1; dividing by the normal's length sqrt(3) gives k
  // for each component and -k for d.
  EXPECT_TRUE(PlaneFromThreePoints(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, p.a, p.b, p.c, p.d));
  const double k = 1.0 / std::sqrt(3.0);
  ExpectPlaneNear(p, {k, k, k, -k});

  // Collinear points span no plane; the coefficients stay unnormalised.
  EXPECT_FALSE(PlaneFromThreePoints(0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 2.0, 2.0, 2.0, p.a, p.b, p.c, p.d));
  ExpectPlaneNear(p, {0.0, 0.0, 0.0, 0.0});
}

TEST(Plane, PolygonPlaneByNewell) {
  const double h = 4.5;
  std::vector<TPoint3D> square = {{0.0, 0.0, h}, {1.0, 0.0, h}, {1.0, 1.0, h}, {0.0, 1.0, h}};
  TPlane p;
  EXPECT_TRUE(PolygonPlane(square, p.a, p.b, p.c, p.d));
  ExpectPlaneNear(p, {0.0, 0.0, 1.0, -h});
  // Reversing the corners flips the normal, and d changes sign with it: -1 * 4.5 + 4.5 = 0.
  std::reverse(square.begin(), square.end());
  EXPECT_TRUE(PolygonPlane(square, p.a, p.b, p.c, p.d));
  ExpectPlaneNear(p, {0.0, 0.0, -1.0, h});

  const std::vector<TPoint3D> tilted = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
  EXPECT_TRUE(PolygonPlane(tilted, p.a, p.b, p.c, p.d));
  const double k = 1.0 / std::sqrt(3.0);
  ExpectPlaneNear(p, {k, k, k, -k});

  const TPlane untouched{7.0, 7.0, 7.0, 7.0};
  const std::vector<TPoint3D> degenerateCases[] = {
      {}, {{1.0, 2.0, 3.0}}, {{0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}, {2.0, 2.0, 2.0}}};  // none, a point, a line
  for (const std::vector<TPoint3D>& degenerate : degenerateCases) {
    // Reset for each case, so the sevens show that a refused polygon writes nothing, unlike the
    // three-point routine above, which leaves zeros.
    p = untouched;
    EXPECT_FALSE(PolygonPlane(degenerate, p.a, p.b, p.c, p.d)) << degenerate.size();
    ExpectPlaneNear(p, untouched);
  }
}

TEST(Plane, PointInQuad) {
  // The unit square in the plane z = 1, corners in order.
  const auto inSquare = [](double x, double y, double z) {
    return PointInQuad(x, y, z, 0.0, 0.0, 1.0, 1.0, 0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 1.0, 1.0);
  };
  // Edges count as inside, and a point 5e-5 past a corner is still accepted, but 0.3 off the plane
  // is not.
  const struct { double x, y, z; bool inside; } cases[] = {
      {0.5, 0.5, 1.0, true},     {0.1, 0.9, 1.0, true},   {0.5, 0.0, 1.0, true},   // on an edge
      {1.0 + 5e-5, 1.0, 1.0, true},                                                 // near a corner
      {1.5, 0.5, 1.0, false},    {-0.2, -0.2, 1.0, false},
      {0.5, 0.5, 1.3, false}};                                                      // off the plane
  for (const auto& c : cases) EXPECT_EQ(inSquare(c.x, c.y, c.z), c.inside) << c.x << " " << c.y << " " << c.z;
}

}  // namespace
}  // namespace zo
