/*
 * Checks the vector helpers, mainly at the thresholds where they stop normalising or measuring.
 * These limits differ between routines, and some apply to the squared length, so the cases sit
 * close to each limit. Refusals are checked through marker values that must survive the call.
 */
#include "app/geometry/Point3D.h"

#include "GeometryExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zo {
namespace {

constexpr double kNotANumberValue = std::numeric_limits<double>::quiet_NaN();

TEST(Point3D, NormalisersKeepVectorsBelowTheirThreshold) {
  const struct { TPoint3D in; TPoint3D out; } cases[] = {
      {{3.0, 0.0, 4.0}, {0.6, 0.0, 0.8}},
      {{0.0, 1e-8, 0.0}, {0.0, 1e-8, 0.0}},        // length exactly 1e-8 stays
      {{0.0, 2e-8, 0.0}, {0.0, 1.0, 0.0}},
      {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}}};
  for (const auto& c : cases) {
    TPoint3D v = c.in;
    NormalizeVector(v);
    ExpectPointNear(v, c.out);
  }

  double x = 3.0, y = 4.0, z = 0.0;
  EXPECT_TRUE(NormalizeComponents(x, y, z));
  ExpectPointNear({x, y, z}, {0.6, 0.8, 0.0});
  x = 9e-7, y = 0.0, z = 0.0;  // squared length 8.1e-13 < 1e-12
  EXPECT_FALSE(NormalizeComponents(x, y, z));
  EXPECT_EQ(x, 9e-7);
  // Every comparison with NaN is false, so a plain "too short" test would let it through; it must
  // be refused all the same.
  x = kNotANumberValue;
  EXPECT_FALSE(NormalizeComponents(x, y, z));
}

TEST(Point3D, CrossProductUnitMayWriteIntoAnOperand) {
  TPoint3D u{2.0, 0.0, 0.0};
  // The result overwrites the first operand. Its z is 2 * 3 = 6 before scaling, but would be 0 if
  // the new x were stored first.
  CrossProductUnit(u, {0.0, 3.0, 0.0}, u);
  ExpectPointNear(u, {0.0, 0.0, 1.0});
  TPoint3D parallel;
  CrossProductUnit({1.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, parallel);
  EXPECT_EQ(parallel, (TPoint3D{0.0, 0.0, 0.0}));
}

TEST(Point3D, DirectionsRefuseDegenerateInputWithoutWriting) {
  double cx = 7.0, cy = 7.0, cz = 7.0;
  EXPECT_TRUE(DirectionCosines(1.0, 1.0, 1.0, 1.0, 4.0, 5.0, cx, cy, cz));
  ExpectPointNear({cx, cy, cz}, {0.0, 0.6, 0.8});

  // In turn: points too close together, a difference whose square overflows to infinity, and NaN.
  const struct { double x2; double y2; } refused[] = {{1.0 + 5e-5, 1.0}, {1e200, 1.0}, {kNotANumberValue, 1.0}};
  for (const auto& c : refused) {
    cx = cy = cz = 7.0;
    EXPECT_FALSE(DirectionCosines(1.0, 1.0, 1.0, c.x2, c.y2, 1.0, cx, cy, cz)) << c.x2;
    EXPECT_EQ(cx, 7.0);
  }

  // The differences are divided by the length passed in, not by a measured one: (2, 4, 6) / 2 is
  // no unit vector.
  EXPECT_TRUE(DirectionByLength(0.0, 0.0, 0.0, 2.0, 4.0, 6.0, 2.0, cx, cy, cz));
  ExpectPointNear({cx, cy, cz}, {1.0, 2.0, 3.0});
  for (double length : {0.0, 5e-9, -3.0, kNotANumberValue}) {
    cx = 7.0;
    EXPECT_FALSE(DirectionByLength(0.0, 0.0, 0.0, 2.0, 4.0, 6.0, length, cx, cy, cz)) << length;
    EXPECT_EQ(cx, 7.0);
  }
}

TEST(Point3D, Distances) {
  // The limit flattens plane distances under 1e-4 to zero; the 3D version below keeps them.
  EXPECT_EQ(Distance2D(0.0, 0.0, 1e-5, 0.0), 0.0);  // squared distance below 1e-8
  EXPECT_DOUBLE_EQ(Distance2D(1.0, 1.0, 4.0, 5.0), 5.0);
  EXPECT_DOUBLE_EQ(Distance3D(1.0, 2.0, 3.0, 3.0, 5.0, 9.0), 7.0);
  EXPECT_DOUBLE_EQ(Distance3D(0.0, 0.0, 0.0, 1e-5, 0.0, 0.0), 1e-5);  // no tolerance
  EXPECT_DOUBLE_EQ(SquaredDistance3D(1.0, 2.0, 3.0, 3.0, 5.0, 9.0), 49.0);
  EXPECT_DOUBLE_EQ(VectorDot({1.0, 2.0, 3.0}, {4.0, -5.0, 6.0}), DotProduct(1.0, 2.0, 3.0, 4.0, -5.0, 6.0));
  TPoint3D v{1.0, 2.0, 3.0};
  AddVector(v, v);
  EXPECT_EQ(v, (TPoint3D{2.0, 4.0, 6.0}));
}

}  // namespace
}  // namespace zo
