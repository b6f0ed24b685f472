#pragma once
// Double-precision 4x4 matrices in OpenGL's column-major order, built in C++
// as the fixed-function calls would build them, so that a view can be worked
// out (and checked) without a rendering context and then loaded with
// glLoadMatrixd. Each "apply" routine multiplies on the right, like the GL
// call of the same name.

#include <array>
#include <cstdint>

#include "app/geometry/GlMatrix.h"

namespace zo {

using TViewMatrix = std::array<double, 16>;

// x, y, width, height as glGetIntegerv(GL_VIEWPORT) gives them.
using TViewportBox = std::array<std::int32_t, 4>;

TViewMatrix ViewIdentity();
// a·b.
TViewMatrix ViewMultiply(const TViewMatrix& a, const TViewMatrix& b);
TViewMatrix ViewFromGl(const TGlMatrix& g);

void ApplyRotate(TViewMatrix& m, double degrees, double x, double y, double z);
void ApplyTranslate(TViewMatrix& m, double x, double y, double z);
void ApplyScale(TViewMatrix& m, double x, double y, double z);
void ApplyOrtho(TViewMatrix& m, double left, double right, double bottom, double top, double nearZ, double farZ);
void ApplyFrustum(TViewMatrix& m, double left, double right, double bottom, double top, double nearZ, double farZ);
void ApplyLookAt(TViewMatrix& m, double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                 double centreZ, double upX, double upY, double upZ);
// Restricts drawing to a w x h window centred on (x, y), y counted from the
// bottom of the viewport.
void ApplyPickMatrix(TViewMatrix& m, double x, double y, double w, double h, const TViewportBox& viewport);

}  // namespace zo
