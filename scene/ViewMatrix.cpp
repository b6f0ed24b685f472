/*
 * Builds in plain double arithmetic the transforms that the fixed-function GL calls would build.
 * Each Apply routine fills a local matrix and replaces m with m times that matrix, so the
 * transform applied last is the first to act on a point, and callers have to keep the GL call
 * order. ApplyLookAt and ApplyPickMatrix reuse the simpler routines for part of their work.
 * Nothing is kept between calls; the caller's matrix is the only state.
 */
#include "scene/ViewMatrix.h"

#include <cmath>

namespace zo {
namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// Element (row, column) lies at column * 4 + row, so the x translation at (0, 3) is m[12].
double& At(TViewMatrix& m, int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
double At(const TViewMatrix& m, int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }

}  // namespace

TViewMatrix ViewIdentity() {
  TViewMatrix m{};
  m[0] = m[5] = m[10] = m[15] = 1;
  return m;
}

TViewMatrix ViewMultiply(const TViewMatrix& a, const TViewMatrix& b) {
  TViewMatrix c{};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += At(a, row, k) * At(b, k, column);
      At(c, row, column) = sum;
    }
  }
  return c;
}

TViewMatrix ViewFromGl(const TGlMatrix& g) {
  TViewMatrix m{};
  for (std::size_t i = 0; i < 16; ++i) m[i] = g[i];
  return m;
}

void ApplyRotate(TViewMatrix& m, double degrees, double x, double y, double z) {
  const double length = std::sqrt(x * x + y * y + z * z);
  // A zero axis leaves m as it was; written as a negation, the test also stops a NaN length.
  if (!(length > 0)) return;
  x /= length;
  y /= length;
  z /= length;
  const double c = std::cos(degrees * kRadiansPerDegree), s = std::sin(degrees * kRadiansPerDegree), t = 1 - c;
  TViewMatrix r = ViewIdentity();
  // Axis-angle rotation about the unit axis. For 90 degrees about z, c is 0 and s is 1, so (1, 0,
  // 0) turns into (0, 1, 0).
  At(r, 0, 0) = x * x * t + c;
  At(r, 0, 1) = x * y * t - z * s;
  At(r, 0, 2) = x * z * t + y * s;
  At(r, 1, 0) = y * x * t + z * s;
  At(r, 1, 1) = y * y * t + c;
  At(r, 1, 2) = y * z * t - x * s;
  At(r, 2, 0) = x * z * t - y * s;
  At(r, 2, 1) = y * z * t + x * s;
  At(r, 2, 2) = z * z * t + c;
  m = ViewMultiply(m, r);
}

void ApplyTranslate(TViewMatrix& m, double x, double y, double z) {
  TViewMatrix t = ViewIdentity();
  At(t, 0, 3) = x;
  At(t, 1, 3) = y;
  At(t, 2, 3) = z;
  m = ViewMultiply(m, t);
}

void ApplyScale(TViewMatrix& m, double x, double y, double z) {
  TViewMatrix s = ViewIdentity();
  At(s, 0, 0) = x;
  At(s, 1, 1) = y;
  At(s, 2, 2) = z;
  m = ViewMultiply(m, s);
}

void ApplyOrtho(TViewMatrix& m, double left, double right, double bottom, double top, double nearZ, double farZ) {
  TViewMatrix o = ViewIdentity();
  // Each range maps to -1..1 and must not be empty. With left 0 and right 200 the scale is 0.01
  // and the offset -1, so 0 gives -1 and 200 gives 1.
  At(o, 0, 0) = 2 / (right - left);
  At(o, 1, 1) = 2 / (top - bottom);
  At(o, 2, 2) = -2 / (farZ - nearZ);
  At(o, 0, 3) = -(right + left) / (right - left);
  At(o, 1, 3) = -(top + bottom) / (top - bottom);
  At(o, 2, 3) = -(farZ + nearZ) / (farZ - nearZ);
  m = ViewMultiply(m, o);
}

void ApplyFrustum(TViewMatrix& m, double left, double right, double bottom, double top, double nearZ,
                  double farZ) {
  // Starts from zeros, not the identity: element (3, 3) has to stay 0 so that w becomes -z for the
  // perspective division.
  TViewMatrix f{};
  At(f, 0, 0) = 2 * nearZ / (right - left);
  At(f, 1, 1) = 2 * nearZ / (top - bottom);
  At(f, 0, 2) = (right + left) / (right - left);
  At(f, 1, 2) = (top + bottom) / (top - bottom);
  At(f, 2, 2) = -(farZ + nearZ) / (farZ - nearZ);
  At(f, 3, 2) = -1;
  At(f, 2, 3) = -2 * farZ * nearZ / (farZ - nearZ);
  m = ViewMultiply(m, f);
}

void ApplyLookAt(TViewMatrix& m, double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                 double centreZ, double upX, double upY, double upZ) {
  double fx = centreX - eyeX, fy = centreY - eyeY, fz = centreZ - eyeZ;
  const double fl = std::sqrt(fx * fx + fy * fy + fz * fz);
  if (!(fl > 0)) return;
  fx /= fl;
  fy /= fl;
  fz /= fl;
  // side := forward x up, then up := side x forward, as gluLookAt does.
  double sx = fy * upZ - fz * upY, sy = fz * upX - fx * upZ, sz = fx * upY - fy * upX;
  const double sl = std::sqrt(sx * sx + sy * sy + sz * sz);
  // An up vector parallel to the line of sight has no side direction; m is then left unchanged.
  if (!(sl > 0)) return;
  sx /= sl;
  sy /= sl;
  sz /= sl;
  const double ux = sy * fz - sz * fy, uy = sz * fx - sx * fz, uz = sx * fy - sy * fx;
  TViewMatrix l = ViewIdentity();
  At(l, 0, 0) = sx;
  At(l, 0, 1) = sy;
  At(l, 0, 2) = sz;
  At(l, 1, 0) = ux;
  At(l, 1, 1) = uy;
  At(l, 1, 2) = uz;
  At(l, 2, 0) = -fx;
  At(l, 2, 1) = -fy;
  At(l, 2, 2) = -fz;
  m = ViewMultiply(m, l);
  // Multiplied in after the rotation, so a point is first moved relative to the eye and then
  // turned.
  ApplyTranslate(m, -eyeX, -eyeY, -eyeZ);
}

void ApplyPickMatrix(TViewMatrix& m, double x, double y, double w, double h, const TViewportBox& viewport) {
  if (w <= 0 || h <= 0) return;
  // For an 800 x 600 viewport at (0, 0) and a 4 x 4 window at (200, 150), this translates by (100,
  // 75) and scales by (200, 150). The window's centre, x = -0.5 in normalized coordinates, becomes
  // -0.5 * 200 + 100 = 0.
  ApplyTranslate(m, (viewport[2] - 2 * (x - viewport[0])) / w, (viewport[3] - 2 * (y - viewport[1])) / h, 0);
  ApplyScale(m, viewport[2] / w, viewport[3] / h, 1);
}

}  // namespace zo
