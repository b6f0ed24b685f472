/*
 * Works on flat single-precision matrices whose four rows lie one after another, so a point
 * multiplies from the left and the translation sits in the last row.
 */
#include "app/geometry/GlMatrix.h"

namespace zo {

void GlIdentityMatrix(TGlMatrix& g) {
  g = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

void GlTransformPoint(const TGlMatrix& g, double x, double y, double z, double& rx, double& ry, double& rz) {
  // The fourth column is not read and nothing is divided by w, so this suits affine matrices only.
  const double tx = x * g[0] + y * g[4] + z * g[8] + g[12];
  const double ty = x * g[1] + y * g[5] + z * g[9] + g[13];
  const double tz = x * g[2] + y * g[6] + z * g[10] + g[14];
  rx = tx;
  ry = ty;
  rz = tz;
}

void GlMatrixMultiply(const TGlMatrix& a, const TGlMatrix& b, TGlMatrix& c) {
  // A separate product lets c be a or b without overwriting elements that later sums need.
  TGlMatrix product{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      product[4 * i + j] =
          a[4 * i] * b[j] + a[4 * i + 1] * b[4 + j] + a[4 * i + 2] * b[8 + j] + a[4 * i + 3] * b[12 + j];
  c = product;
}

void QuaternionToGlMatrix(TGlMatrix& g, const TQuaternion& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  // The quaternion is not normalised here, and the diagonal terms hold only for length 1.
  g = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - z * w),        2.0f * (x * z + y * w),        0.0f,
       2.0f * (x * y + z * w),        1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - x * w),        0.0f,
       2.0f * (x * z - y * w),        2.0f * (y * z + x * w),        1.0f - 2.0f * (x * x + y * y), 0.0f,
       0.0f,                          0.0f,                          0.0f,                          1.0f};
}

}  // namespace zo
