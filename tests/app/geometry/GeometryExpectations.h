/*
 * Gives the geometry tests component-wise checks that do not stop at the first mismatch, so one
 * run reports each component that is off, and a point transform returning its result by value. The
 * tolerance is absolute, not scaled to the coordinates.
 */
#pragma once
// Tolerance comparisons for points and matrices in the geometry tests.

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"

#include <gtest/gtest.h>

namespace zo {

inline void ExpectPointNear(const TPoint3D& actual, const TPoint3D& expected, double tolerance = 1e-12) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectMatrixNear(const TMatrix4& actual, const TMatrix4& expected, double tolerance = 1e-12) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(actual[i][j], expected[i][j], tolerance) << "at [" << i << "][" << j << "]";
}

inline TPoint3D Transformed(const TPoint3D& p, const TMatrix4& m) {
  TPoint3D result;
  TransformPoint(p, m, result);
  return result;
}

}  // namespace zo
