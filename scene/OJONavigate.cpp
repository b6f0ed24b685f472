// Navigation of a scene's view: the fit of the projected scene, zoom to a
// window or the rubber band, pan, the real-time steps of a drag, the wheel
// and the orbit. Window points are pixels with y counted from the top.

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "app/geometry/Trackball.h"
#include "scene/OJO.h"

namespace zo {
namespace {

// Start value for the search of a minimum, negated for a maximum. A bound that still holds it
// after the loop means that no corner could be projected.
constexpr double kFarView = 2147483647.0;

bool IsFixedMarginPreset(std::int32_t preset) {
  switch (preset) {
    case 0:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 21:
    case 22:
      return true;
    default:
      return TOJO::ProjectionKind(preset) == 2;
  }
}

std::int32_t RoundPixel(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

}  // namespace

void TOJO::RecomputeFactors() {
  zoom_ = scale_ / baseScale_;
  // A fit that ends on the world origin leaves a base pan of 0: the factor
  // then stays 1 rather than dividing by it.
  panFactorX_ = basePanX_ != 0 ? panX_ / basePanX_ : 1;
  panFactorY_ = basePanY_ != 0 ? panY_ / basePanY_ : 1;
}

// Projects the eight corners of the scene's extents to window pixels, widens their bounding box by
// a margin and hands it to ZoomWindow. The projection goes through the captured view, so that view
// must belong to the current scale and pan.
bool TOJO::FitProjectedScene() {
  double minX = kFarView, minY = kFarView, maxX = -kFarView, maxY = -kFarView;
  const TSceneExtents& e = extents_;
  for (int corner = 0; corner < 8; ++corner) {
    double wx = 0, wy = 0, wz = 0;
    // The three bits of the corner number pick the sides: corner 5, binary 101, takes Max.x, Min.y
    // and Max.z.
    if (!ProjectPoint(corner & 1 ? e.Max.x : e.Min.x, corner & 2 ? e.Max.y : e.Min.y,
                      corner & 4 ? e.Max.z : e.Min.z, wx, wy, wz)) {
      continue;
    }
    minX = std::min(minX, wx);
    maxX = std::max(maxX, wx);
    minY = std::min(minY, wy);
    maxY = std::max(maxY, wy);
  }
  if (minX == kFarView || minY == kFarView || maxX == -kFarView || maxY == -kFarView) return false;
  const double span =
      std::max({std::abs(e.Max.x - e.Min.x), std::abs(e.Max.y - e.Min.y), std::abs(e.Max.z - e.Min.z)});
  double margin = 60;
  // The span is measured in scene units but the margin in pixels. Fixed presets keep 60; the
  // others get 10 for a span of 8 and 5 for a span of 40. From 80 up the margin is 1 for
  // projection kind 1, otherwise 5.
  if (!IsFixedMarginPreset(preset_)) {
    if (span < 10) {
      margin = 10;
    } else if (span < 80) {
      margin = 5;
    } else {
      margin = ProjectionKind(preset_) == 1 ? 1 : 5;
    }
  }
  return ZoomWindow(RoundPixel(minX - margin), RoundPixel(minY - margin), RoundPixel(maxX + margin),
                    RoundPixel(maxY + margin));
}

// The diagonal of the visible area must measure at least 0.05 scene units. This also fails when
// the corners cannot be unprojected, which makes its callers refuse to zoom at all.
bool TOJO::CanZoomIn() const {
  TPoint3D low, high;
  if (!GetViewCorners(low, high)) return false;
  return Distance3D(low.x, low.y, low.z, high.x, high.y, high.z) >= 0.05;
}

// Makes the given pixel window fill the viewport. The pan moves to the window's lower left corner,
// and the scale, in scene units per pixel, follows the side that needs more room. In a viewport of
// 800 by 600, the window from (200, 150) to (600, 450) moves the pan by 200 and 150 pixels' worth
// and halves the scale.
bool TOJO::ZoomWindow(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const double dx = std::abs(static_cast<double>(x2) - x1), dy = std::abs(static_cast<double>(y2) - y1);
  if (dx < 2 && dy < 2) return false;
  if (!CanZoomIn() || viewport_.Width <= 0 || viewport_.Height <= 0) return false;
  const double width = viewport_.Width, height = viewport_.Height;
  const double newPanX = panX_ + std::min(x1, x2) * scale_;
  const double newPanY = panY_ + (height - std::max(y1, y2)) * scale_;
  const double r = std::max(dx / width, dy / height);
  if (r > 1) {
    // A window larger than the viewport widens the scale by its overhang on the left, counted
    // twice. With a left edge at -100 and a width of 800 the scale grows by 1000 / 800 = 1.25.
    scale_ = (2 * panX_ + width * scale_ - 2 * newPanX) / width;
  } else {
    scale_ *= r;
  }
  // The pan is stored only now because the scale formula above still needs the old panX_.
  panX_ = newPanX;
  panY_ = newPanY;
  RecomputeFactors();
  MarkDirty(true);
  return true;
}

void TOJO::ZoomToRubberBand() {
  const TRubberBand& band = rubberBand_;
  const double dx = std::abs(static_cast<double>(band.X2) - band.X1);
  const double dy = std::abs(static_cast<double>(band.Y2) - band.Y1);
  // A band shorter than 5 pixels both ways is taken for a click and changes nothing; one long side
  // is enough to zoom.
  if ((dx < 5 && dy < 5) || viewport_.Width <= 0 || viewport_.Height <= 0) return;
  panX_ += std::min(band.X1, band.X2) * scale_;
  panY_ += (viewport_.Height - std::max(band.Y1, band.Y2)) * scale_;
  scale_ *= std::max(dx / viewport_.Width, dy / viewport_.Height);
  // The band collapses onto its second corner, so a repeated call finds it empty and does not zoom
  // again.
  rubberBand_.X1 = band.X2;
  rubberBand_.Y1 = band.Y2;
  RecomputeFactors();
  MarkDirty(true);
}

// The scene follows the pointer, so the pan moves against it in x. The sign differs for y because
// window y grows downwards while panY_ grows upwards.
void TOJO::Pan(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  panX_ -= scale_ * (static_cast<double>(x2) - x1);
  panY_ += scale_ * (static_cast<double>(y2) - y1);
  MarkDirty(true);
}

void TOJO::PanByRubberBand() { Pan(rubberBand_.X1, rubberBand_.Y1, rubberBand_.X2, rubberBand_.Y2); }

void TOJO::RealTimePanStep(std::int32_t x, std::int32_t y) {
  Pan(rubberBand_.X1, rubberBand_.Y1, x, y);
  // The band restarts at the pointer, so the next step adds only the movement since this one and
  // not the whole drag again.
  rubberBand_ = {rubberBand_.Active, x, y, x, y};
  if (glPanel_) glPanel_->Invalidate();
}

// A positive w takes that many pixels off every side and zooms in; a negative one adds them and
// zooms out. At 800 by 600, w = 10 gives ratios 779 / 800 and 579 / 600, and the scale is
// multiplied by the larger, 0.97375. With w = -10 the ratio exceeds 1 and the factor is 820 / 800
// = 1.025.
bool TOJO::ZoomByInset(std::int32_t w) {
  if (std::abs(w) < 5) return false;
  const double width = viewport_.Width, height = viewport_.Height;
  if (width <= 0 || height <= 0 || !CanZoomIn()) return false;
  // The window zoom of the inset, held about the viewport's centre: kept at
  // the inset's lower left corner, each step would slide the view along the
  // direction that has room to spare.
  const double dx = std::abs(width - 2.0 * w - 1), dy = std::abs(height - 2.0 * w - 1);
  const double r = std::max(dx / width, dy / height);
  const double scale = r > 1 ? scale_ * (width - 2.0 * w) / width : scale_ * r;
  // Half the viewport times the change of scale keeps the centre in place: pan plus half the width
  // times the scale is the same before and after. Both pans need the old scale_, so it is replaced
  // last.
  panX_ += width / 2 * (scale_ - scale);
  panY_ += height / 2 * (scale_ - scale);
  scale_ = scale;
  RecomputeFactors();
  MarkDirty(true);
  return true;
}

bool TOJO::RealTimeZoomStep(std::int32_t x, std::int32_t y) {
  // Window y grows downwards, so dragging up gives a positive inset and zooms in.
  const bool zoomed = ZoomByInset(rubberBand_.Y1 - y);
  rubberBand_ = {rubberBand_.Active, x, y, x, y};
  if (glPanel_) glPanel_->Invalidate();
  return zoomed;
}

void TOJO::OrbitStep(std::int32_t x, std::int32_t y) {
  std::int32_t dx = std::abs(rubberBand_.X1 - x), dy = std::abs(rubberBand_.Y1 - y);
  // Each step turns about one direction only, the one with the larger movement. A tie counts as
  // horizontal.
  if (dx >= dy) {
    dy = 0;
  } else {
    dx = 0;
  }
  double ax = 0, ay = 0, az = 0;
  GlTransformPoint(freeRotationMatrix_, screenRight_.x, screenRight_.y, screenRight_.z, ax, ay, az);
  // The turned screen axis is flattened into the xy plane and brought back to unit length before
  // it goes to Trackball.
  az = 0;
  NormalizeComponents(ax, ay, az);
  const auto fx = static_cast<float>(ax), fy = static_cast<float>(ay), fz = static_cast<float>(az);
  const double width = viewport_.Width, height = viewport_.Height;
  TGlMatrix turn;
  if (dx > 0 && width > 0) {
    TQuaternion q;
    // Pixels become the range -1 to 1 across the viewport: in a width of 800, x = 600 gives 0.5
    // and x = 400 gives 0.
    Trackball(q, 0, static_cast<float>((2.0 * rubberBand_.X1 - width) / width), 0,
              static_cast<float>((2.0 * x - width) / width), 0, fx, fy, fz);
    QuaternionToGlMatrix(turn, q);
    // The matrix is both an input and the result here, so GlMatrixMultiply has to cope with an
    // output that overlaps an operand.
    GlMatrixMultiply(horizontalOrbit_, turn, horizontalOrbit_);
  }
  if (dy > 0 && height > 0) {
    TQuaternion q;
    Trackball(q, 3, 0, static_cast<float>((2.0 * rubberBand_.Y1 - height) / height), 0,
              static_cast<float>((2.0 * y - height) / height), fx, fy, fz);
    QuaternionToGlMatrix(turn, q);
    GlMatrixMultiply(verticalOrbit_, turn, verticalOrbit_);
  }
  if ((dx > 0 && width > 0) || (dy > 0 && height > 0)) {
    // The rotation is rebuilt from the two accumulated orbits and not turned itself, so horizontal
    // and vertical steps stay separate however they alternate.
    GlMatrixMultiply(horizontalOrbit_, verticalOrbit_, freeRotationMatrix_);
  }
  rubberBand_ = {rubberBand_.Active, x, y, x, y};
  MarkDirty(true);
  if (glPanel_) glPanel_->Invalidate();
}

void TOJO::XorRubberRect(std::int32_t x, std::int32_t y) { XorRubber(x, y, true); }
void TOJO::XorRubberLine(std::int32_t x, std::int32_t y) { XorRubber(x, y, false); }

// Inverts the old figure to erase it, moves the band's second point to (x, y) and inverts the new
// figure. This works only while the picture under the band stays as the previous call left it.
void TOJO::XorRubber(std::int32_t x, std::int32_t y, bool rectangle) {
  if (!glPanel_ || !glPanel_->MakeCurrent()) return;
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_TRANSFORM_BIT |
               GL_VIEWPORT_BIT);
  // Any of these could change which pixels a line touches or what is written to them, and the
  // second drawing would then not cancel the first.
  for (const GLenum capability : {GL_DEPTH_TEST, GL_LIGHTING, GL_TEXTURE_2D, GL_BLEND, GL_LINE_STIPPLE, GL_LINE_SMOOTH}) {
    glDisable(capability);
  }
  glEnable(GL_COLOR_LOGIC_OP);
  // Inverting a pixel twice restores it, so no copy of the picture behind the band is needed.
  glLogicOp(GL_INVERT);
  glViewport(0, 0, viewport_.Width, viewport_.Height);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Window pixels with y from the top; vertices on the pixel centres.
  glOrtho(0, viewport_.Width, viewport_.Height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glLineWidth(1);
  const auto figure = [&] {
    const double x1 = rubberBand_.X1 + 0.5, y1 = rubberBand_.Y1 + 0.5;
    const double x2 = rubberBand_.X2 + 0.5, y2 = rubberBand_.Y2 + 0.5;
    glBegin(rectangle ? GL_LINE_LOOP : GL_LINES);
    glVertex2d(x1, y1);
    if (rectangle) {
      glVertex2d(x2, y1);
      glVertex2d(x2, y2);
      glVertex2d(x1, y2);
    } else {
      glVertex2d(x2, y2);
    }
    glEnd();
  };
  figure();
  rubberBand_.X2 = x;
  rubberBand_.Y2 = y;
  figure();
  // The pops mirror the pushes: the model view stack is current here, then the projection stack.
  // glPopAttrib comes last and brings back the caller's matrix mode along with the logic
  // operation, viewport and line width.
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
  glFlush();
}

void TOJO::EnableFreeRotation() {
  freeRotation_ = true;
  MarkDirty(true);
}

void TOJO::DisableFreeRotation() {
  freeRotation_ = false;
  MarkDirty(true);
}

// The centre is worked out from the extents on every call and also kept in pivot_, so pivot_ is
// only as recent as the last call.
TPoint3D TOJO::GetPivot() {
  const TSceneExtents& e = extents_;
  pivot_ = {(e.Min.x + e.Max.x) / 2, (e.Min.y + e.Max.y) / 2, (e.Min.z + e.Max.z) / 2};
  return pivot_;
}

// All three go back together. OrbitStep rebuilds freeRotationMatrix_ from the other two, so
// resetting it alone would bring the old turn back at the next step.
void TOJO::ResetOrbitMatrices() {
  GlIdentityMatrix(horizontalOrbit_);
  GlIdentityMatrix(verticalOrbit_);
  GlIdentityMatrix(freeRotationMatrix_);
}

}  // namespace zo
