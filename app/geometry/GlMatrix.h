#pragma once
// Single-precision 4x4 matrices in the element order OpenGL's matrix-loading
// calls take: element 4·row + column of the row-vector convention of TMatrix4,
// so the translation is elements 12, 13, 14.

#include "app/geometry/Quaternion.h"

#include <array>

namespace zo {

using TGlMatrix = std::array<float, 16>;

void GlIdentityMatrix(TGlMatrix& g);

// (x, y, z, 1)·G.
void GlTransformPoint(const TGlMatrix& g, double x, double y, double z, double& rx, double& ry, double& rz);

// c := a·b; c may be a or b.
void GlMatrixMultiply(const TGlMatrix& a, const TGlMatrix& b, TGlMatrix& c);

// The rotation matrix of a unit quaternion.
void QuaternionToGlMatrix(TGlMatrix& g, const TQuaternion& q);

}  // namespace zo
