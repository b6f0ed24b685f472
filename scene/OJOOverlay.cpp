// The small drawing routines a scene's renderer, pick pass and views share:
// the captured view and the projections through it, colour and stipple,
// primitives, and the overlays of placed elements, nodes, markers, the
// selection quadrilateral and the axis glyphs.

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "scene/OJO.h"

namespace zo {
namespace {

constexpr TRgbaColour kOrange{255, 128, 64, 255};

void Vertex(const TPoint3D& p) { glVertex3d(p.x, p.y, p.z); }

TPoint3D Along(const TPoint3D& p, double k, const TPoint3D& v) { return {p.x + k * v.x, p.y + k * v.y, p.z + k * v.z}; }

// Decides whether an element of type 20 also shows a row of points. The pick pass repeats the same
// conditions, and the two must agree or the points seen would not be the points that can be hit.
bool IsArray(const tj_placed& element) {
  return std::abs(element.Length) > 0.00001 && std::abs(element.Spacing) > 0.00001 && element.Count > 1;
}

// The outline of the two arrows of an axis glyph, in units of its scale.
void DrawArrowOutline(double scale, double tip, double x, double y, double z) {
  // A closed path around an L with an arrowhead at the end of each arm, one along x and one along
  // y. The last point repeats the first, so 14 points give 13 segments.
  const std::array<std::array<double, 2>, 14> outline{{{-10, 10},
                                                       {-10, 35},
                                                       {-17, 35},
                                                       {0, tip},
                                                       {17, 35},
                                                       {10, 35},
                                                       {10, 10},
                                                       {35, 10},
                                                       {35, 17},
                                                       {tip, 0},
                                                       {35, -17},
                                                       {35, -10},
                                                       {-10, -10},
                                                       {-10, 10}}};
  glBegin(GL_LINES);
  for (std::size_t k = 0; k + 1 < outline.size(); ++k) {
    glVertex3d(x + outline[k][0] * scale, y + outline[k][1] * scale, z);
    glVertex3d(x + outline[k + 1][0] * scale, y + outline[k + 1][1] * scale, z);
  }
  glEnd();
}

}  // namespace

// Stores the view that later projections use and derives from it the direction towards the viewer
// and the direction of screen right. The defaults are set first, so any early return leaves usable
// axes. captured_ must be assigned before the first ProjectPoint, which reads it.
void TOJO::CaptureViewMatrices(const TViewMatrices& view) {
  towardViewer_ = {0, 0, 1};
  screenRight_ = {0, 1, 0};
  captured_ = view;
  double wx = 0, wy = 0, wz = 0;
  // The window depth of the world origin is kept for GetViewCorners, which needs some depth to
  // turn a pixel back into a point.
  originDepth_ = ProjectPoint(0, 0, 0, wx, wy, wz) ? wz : 0;
  const TPoint3D target = TargetPoint();
  TPoint3D p0, p1, p2;
  if (!ProjectPoint(target.x, target.y, target.z, wx, wy, wz)) return;
  if (!UnprojectPoint(wx, wy, wz, p0.x, p0.y, p0.z)) return;
  // A smaller window depth lies nearer the viewer under the usual depth range, so the direction
  // from p0 to p1 points out of the screen.
  if (!UnprojectPoint(wx, wy, wz - 0.001, p1.x, p1.y, p1.z)) return;
  // One pixel to the right at the same depth gives the direction of screen right in scene
  // coordinates.
  if (!UnprojectPoint(wx + 1, wy, wz, p2.x, p2.y, p2.z)) return;
  TPoint3D axis;
  // Where no direction can be formed, the default set at the top stays.
  if (DirectionCosines(p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, axis.x, axis.y, axis.z)) towardViewer_ = axis;
  if (DirectionCosines(p0.x, p0.y, p0.z, p2.x, p2.y, p2.z, axis.x, axis.y, axis.z)) screenRight_ = axis;
}

bool TOJO::ProjectPoint(double x, double y, double z, double& wx, double& wy, double& wz) const {
  if (!IsReady()) return false;
  const TViewportBox& v = captured_.Viewport;
  const GLint viewport[4] = {v[0], v[1], v[2], v[3]};
  if (gluProject(x, y, z, captured_.ModelView.data(), captured_.Projection.data(), viewport, &wx, &wy, &wz) !=
      GL_TRUE) {
    return false;
  }
  // OpenGL counts window y from the bottom and the scene's callers count it from the top. In a
  // viewport 600 high, 150 becomes 450.
  wy = v[3] - wy;
  return true;
}

// The inverse of ProjectPoint, with the same turn of y applied before the call. It fails when the
// combined matrix cannot be inverted.
bool TOJO::UnprojectPoint(double wx, double wy, double wz, double& x, double& y, double& z) const {
  if (!IsReady()) return false;
  const TViewportBox& v = captured_.Viewport;
  const GLint viewport[4] = {v[0], v[1], v[2], v[3]};
  return gluUnProject(wx, v[3] - wy, wz, captured_.ModelView.data(), captured_.Projection.data(), viewport, &x, &y,
                      &z) == GL_TRUE;
}

// Takes the outermost pixels, (0, 599) and (799, 0) in a viewport of 800 by 600, at the depth of
// the world origin. Both corners must succeed; after a failure the outputs are not to be used.
bool TOJO::GetViewCorners(TPoint3D& bottomLeft, TPoint3D& topRight) const {
  const double width = viewport_.Width, height = viewport_.Height;
  return UnprojectPoint(0, height - 1, originDepth_, bottomLeft.x, bottomLeft.y, bottomLeft.z) &&
         UnprojectPoint(width - 1, 0, originDepth_, topRight.x, topRight.y, topRight.z);
}

bool TOJO::GetViewAxisAndRotation(TPoint3D& axis, TGlMatrix& rotation) const {
  if (!IsReady()) return false;
  axis = screenRight_;
  rotation = freeRotationMatrix_;
  return true;
}

// Gives the visible rectangle in the two world axes that a flat preset shows. Other presets, an
// active trackball or a scene without a drawing give false, because the screen then need not line
// up with two axes.
bool TOJO::GetViewWorldRect(double& x1, double& y1, double& x2, double& y2) const {
  if (!hasDrawing_ || IsTrackballActive()) return false;
  // Which two world axes the view shows across and up.
  int across = 0, up = 1;
  // Across and up are x and y unless changed: presets 5 and 7 show x and z, presets 6 and 8 show y
  // and z.
  switch (preset_) {
    case 0:
    case 9:
    case 21:
    case 22:
      break;
    case 5:
    case 7:
      up = 2;
      break;
    case 6:
    case 8:
      across = 1;
      up = 2;
      break;
    default:
      return false;
  }
  TPoint3D low, high;
  if (!GetViewCorners(low, high)) return false;
  const auto component = [](const TPoint3D& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; };
  // The values follow the screen corners and are not sorted, so x1 exceeds x2 when the world axis
  // runs to the left.
  x1 = component(low, across);
  y1 = component(low, up);
  x2 = component(high, across);
  y2 = component(high, up);
  return true;
}

// Selects the dash pattern of a line type. OpenGL reads the pattern from its lowest bit and
// repeats each bit by the factor: type 3 alternates two pixels off and two on. Stippling is left
// enabled afterwards, and unlisted types use a full pattern that looks solid.
void TOJO::SetLineStipple(std::int32_t lineType) {
  glEnable(GL_LINE_STIPPLE);
  switch (lineType) {
    case 2:
      glLineStipple(4, 0xF3CF);
      break;
    case 3:
      glLineStipple(2, 0xAAAA);
      break;
    case 4:
      glLineStipple(4, 0xD6B5);
      break;
    case 5:
      glLineStipple(4, 0x7ABD);
      break;
    default:
      glLineStipple(1, 0xFFFF);
      break;
  }
}

void TOJO::DrawSegment(const TPoint3D& a, const TPoint3D& b) {
  glBegin(GL_LINES);
  Vertex(a);
  Vertex(b);
  glEnd();
}

void TOJO::DrawBox(const TPoint3D& a, const TPoint3D& b) {
  // Each face: the fixed axis and its side, corners walked around it.
  glBegin(GL_QUADS);
  for (int axis = 0; axis < 3; ++axis) {
    for (const bool high : {false, true}) {
      // The four corners go round the face in order; swapping two would make the quad cross
      // itself. Low and high faces are walked in the same sense, so seen from outside their
      // windings are opposite.
      for (const auto& [u, w] : {std::pair{false, false}, {true, false}, {true, true}, {false, true}}) {
        std::array<double, 3> p{};
        const std::array<double, 3> lo{a.x, a.y, a.z}, hi{b.x, b.y, b.z};
        const auto k = static_cast<std::size_t>(axis);
        // The other two axes follow cyclically: for axis 1 they are 2 and 0.
        const std::size_t i = (k + 1) % 3, j = (k + 2) % 3;
        p[k] = high ? hi[k] : lo[k];
        p[i] = u ? hi[i] : lo[i];
        p[j] = w ? hi[j] : lo[j];
        glVertex3d(p[0], p[1], p[2]);
      }
    }
  }
  glEnd();
}

void TOJO::DrawElementLine(const tj_drawing& drawing, const TElementLoop& loop, const tj_element& element) const {
  TRgbaColour colour = element.Colour;
  if (drawing.Highlighted) colour = kOrange;
  // Black stands for no colour of its own and falls back to the loop's base colour, whatever the
  // alpha. The highlight colour is not black, so it survives this test.
  if (colour.Red == 0 && colour.Green == 0 && colour.Blue == 0) colour = loop.BaseColour;
  SetColour(colour);
  DrawSegment(element.Record.GetPoint(cxf::kPoint1), element.Record.GetPoint(cxf::kPoint2));
}

// Takes its colour by the same rules as DrawElementLine. The strip stays open: no line runs from
// the fourth point back to the first.
void TOJO::DrawElementPolyline(const tj_drawing& drawing, const TElementLoop& loop, const tj_element& element) const {
  TRgbaColour colour = element.Colour;
  if (drawing.Highlighted) colour = kOrange;
  if (colour.Red == 0 && colour.Green == 0 && colour.Blue == 0) colour = loop.BaseColour;
  SetColour(colour);
  glBegin(GL_LINE_STRIP);
  for (const std::size_t offset : {cxf::kPoint1, cxf::kPoint2, cxf::kPoint3, cxf::kPoint4}) {
    Vertex(element.Record.GetPoint(offset));
  }
  glEnd();
}

bool TOJO::IsPlacedElementShown(std::int32_t i) const { return PlacedElementAt(i) != nullptr; }

void TOJO::DrawAxisGlyph(double scale) const {
  if (!showAxisGlyph_.current || !IsReady()) return;
  glLineWidth(1);
  SetColour(255, 255, 255, 255);
  DrawArrowOutline(scale, 52, 0, 0, 0);
}

void TOJO::DrawSelectionAxes() const {
  if (!showSelectionAxes_.current || !IsReady()) return;
  TPoint3D origin;
  tj_marker marker;
  // A selected placed element takes precedence over a selected marker. With neither, the axes are
  // drawn at the default point.
  if (const tj_placed* element = PlacedElementAt(selectedElement_)) {
    origin = element->First;
  } else if (GetMarker(selectedMarker_, marker)) {
    origin = marker.Position;
  }
  SetColour(255, 0, 0, 255);
  glPointSize(3);
  glBegin(GL_POINTS);
  Vertex(origin);
  glEnd();
  glLineWidth(1);
  // scale_ is the size of a pixel in scene units, so the arrows keep their size on the screen at
  // any zoom: 50 units of the outline cover 50 pixels in a flat view from above.
  DrawArrowOutline(scale_, 50, origin.x, origin.y, origin.z);
}

void TOJO::DrawPointMarks() const {
  if (!IsWireMode()) return;
  for (std::int32_t i = 0; i < PointMarkCount(); ++i) {
    const tj_point_mark* mark = PointMarkAt(i);
    if (!mark || !mark->Visible || mark->Kind > 12) continue;
    SetColour(kOrange);
    const TPoint3D& p = mark->Position;
    glBegin(GL_LINES);
    // Four strokes run from 7 to 25 pixels out from the mark in the xy plane, leaving the middle
    // open so that the marked spot stays visible.
    for (const auto& [dx, dy] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
      glVertex3d(p.x + dx * 7 * scale_, p.y + dy * 7 * scale_, p.z);
      glVertex3d(p.x + dx * 25 * scale_, p.y + dy * 25 * scale_, p.z);
    }
    glEnd();
  }
}

void TOJO::DrawSelectionQuad() const {
  // Faces count from 1, so zero or less means that none is selected.
  if (!showSelectionQuad_ || selectedFace_ <= 0) return;
  glLineWidth(3);
  const auto& c = selectionQuad_;
  SetColour(255, 255, 255, 255);
  // The colours tell the edges apart: the first edge is white, the closing edge from corner 3 to
  // corner 0 yellow, and the other two green.
  DrawSegment(c[0], c[1]);
  SetColour(255, 255, 0, 255);
  DrawSegment(c[3], c[0]);
  SetColour(0, 255, 0, 255);
  DrawSegment(c[1], c[2]);
  DrawSegment(c[2], c[3]);
  // The width goes back to 1 so that lines drawn next are not thick.
  glLineWidth(1);
}

// Estimates how many steps are needed from the element's first point to cover the scene box. It
// uses the smaller of the two distances and adds a fifth as reserve. For a box 100 by 50 from the
// origin, a first point (10, 5) and distances 5 and 10, n is 110 / 5 = 22, then 26. A zero
// distance gives no finite number and ends as the largest count.
std::int32_t TOJO::GridPointCount(const tj_placed& element) const {
  const double e = std::min(element.Spacing, element.SecondDistance);
  const double d = std::max(std::abs(element.First.x), std::abs(element.First.y));
  const TSceneExtents& box = extents_;
  double n = std::abs(std::trunc((box.Max.x - box.Min.x + d) / e));
  if (n < box.Max.y / e) n = std::trunc((box.Max.y - box.Min.y) / e);
  n = std::abs(std::nearbyint(n * 1.2));
  // Counts beyond int32 are as unpickable as any above 1000.
  return std::isfinite(n) && n < 2147483647.0 ? static_cast<std::int32_t>(n) : 2147483647;
}

// Calls visit for each grid point inside the scene box, all at z = 0. Drawing and picking both go
// through here, so they agree on the points and their order. A tiny spacing or a count above 1000
// yields no points.
void TOJO::ForEachGridPoint(const tj_placed& element, const std::function<void(const TPoint3D&)>& visit) const {
  if (element.Spacing < 0.00001) return;
  const std::int32_t n = GridPointCount(element);
  if (n > 1000) return;
  const double d = element.SecondDistance;
  const TPoint3D& a1 = element.Axis1;
  const TPoint3D& a2 = element.Axis2;
  // Rows step along Axis2 by Spacing, points within a row along Axis1 by SecondDistance. This
  // makes 2n rows of 2n points, so n = 26 already tests 2704 points, and the work grows with the
  // square of n.
  for (std::int32_t r = -n; r <= n - 1; ++r) {
    const TPoint3D start{element.First.x + r * element.Spacing * a2.x, element.First.y + r * element.Spacing * a2.y, 0};
    for (std::int32_t j = 0; j < n; ++j) {
      const TPoint3D p{start.x + j * d * a1.x, start.y + j * d * a1.y, 0};
      if (InsideSceneBox(p)) visit(p);
    }
    // Starting at 1 keeps the row's first point from being visited twice.
    for (std::int32_t j = 1; j <= n; ++j) {
      const TPoint3D p{start.x - j * d * a1.x, start.y - j * d * a1.y, 0};
      if (InsideSceneBox(p)) visit(p);
    }
  }
}

void TOJO::DrawPlacedElements() const {
  if (!showPlaced_.current) return;
  glPointSize(3);
  for (std::int32_t i = 0; i < PlacedElementCount(); ++i) {
    if (!IsPlacedElementShown(i)) continue;
    const tj_placed& element = *PlacedElementAt(i);
    switch (element.Type) {
      case 10:
        SetColour(0, 255, 0, 255);
        glBegin(GL_POINTS);
        Vertex(element.First);
        glEnd();
        break;
      case 20:
        glLineWidth(1);
        SetColour(128, 128, 128, 255);
        DrawSegment(element.First, element.Second);
        if (IsArray(element)) {
          glPointSize(3);
          SetColour(255, 128, 0, 255);
          glBegin(GL_POINTS);
          // The first point sits at First itself, so a count of 4 ends three spacings along the
          // direction.
          for (std::int32_t k = 0; k < element.Count; ++k) Vertex(Along(element.First, k * element.Spacing, element.Direction));
          glEnd();
        }
        break;
      case 30: {
        // These lines appear only while their kind can be picked. Those with an Id above 1 also
        // need their drawing highlighted, and DrawPickPlacedElements applies the same two tests.
        if ((pickMask_ & PickBit(5)) == 0) break;
        if (element.Id > 1 && !(element.Drawing && element.Drawing->Highlighted)) break;
        const TPoint3D end = Along(element.First, element.Spacing, element.Axis1);
        if (element.Id >= 1 && element.Id <= 3) {
          SetColour(255, 0, 0, 255);
        } else {
          SetColour(0, 255, 0, 255);
        }
        DrawSegment(element.First, end);
        glPointSize(3);
        glBegin(GL_POINTS);
        Vertex(element.First);
        Vertex(end);
        glEnd();
        break;
      }
      case 40:
        if (!showSpacingMarks_ || (pickMask_ & PickBit(6)) == 0) break;
        glPointSize(2);
        SetColour(128, 128, 128, 255);
        glBegin(GL_POINTS);
        ForEachGridPoint(element, [](const TPoint3D& p) { Vertex(p); });
        glEnd();
        // Type 10 sets no point size of its own and relies on the 3 set before the loop, so it is
        // put back here.
        glPointSize(3);
        break;
      default:
        break;
    }
  }
}

void TOJO::DrawNodes() const {
  if (!showNodes_.current) return;
  for (std::int32_t i = 0; i < NodeCount(); ++i) {
    const tj_node* node = NodeAt(i);
    if (!node) continue;
    const TPoint3D& p = node->Position;
    // A node 900000 units or more from the world origin is not drawn.
    if (Distance3D(p.x, p.y, p.z, 0, 0, 0) >= 900000) continue;
    glPointSize(3);
    SetColour(40, 240, 180, 255);
    glBegin(GL_POINTS);
    Vertex(p);
    glEnd();
  }
}

void TOJO::DrawMarkerPoints() const {
  if (!showMarkers_.current) return;
  glPointSize(4);
  glBegin(GL_POINTS);
  for (std::int32_t m = 1; m <= kSceneMarkerCount; ++m) {
    if (m == selectedMarker_) {
      SetColour(128, 255, 255, 255);
    } else {
      SetColour(0, 128, 255, 255);
    }
    // Markers are numbered from 1 but stored from 0.
    Vertex(markers_[static_cast<std::size_t>(m - 1)].Position);
  }
  glEnd();
  glPointSize(1);
}

void TOJO::ForgetGlResources() {
  font_.Forget();
  // A new context holds no texture. Without this, BindLayerTexture could take the old bitmap for
  // the current one and skip the upload.
  lastUploaded_ = nullptr;
}

// False means that nothing was built by this call: either the lists exist already or the build
// failed.
bool TOJO::BuildOutlineFontLists() {
  if (font_.Built()) return false;
  return font_.Build(DefaultOutlineFontFile());
}

// Draws the text as outline glyphs in the scene, at a point and turned about z. It needs the font
// lists to be built and wire mode, and reports false otherwise.
bool TOJO::DrawText3D(std::int32_t colourNumber, const std::string& text, const TPoint3D& at, double size,
                      double angle) {
  if (!font_.Built() || !IsWireMode()) return false;
  const TRgbaColour colour = ColourIndexToRgba(colourNumber);
  glPushMatrix();
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
  // The view the drawings were drawn with, so that texts sit where their
  // drawing puts them in perspective presets and while turning too.
  glLoadMatrixd(captured_.ModelView.data());
  glTranslated(at.x, at.y, at.z);
  // The angle arrives in radians while glRotated takes degrees: 1.5708 becomes about 90.
  glRotated(angle * 57.29577951308232, 0, 0, 1);
  glScaled(size * 1.8, size * 1.8, 0.5);
  SetColour(colour);
  glListBase(kOutlineFontListBase);
  // Each byte is added to the list base and selects one glyph list, so an A, byte 65, calls the
  // list at base + 65. Reading the bytes as unsigned keeps those above 127 from turning negative.
  glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
  // The attributes pushed above do not include the list base, so it has to be reset by hand.
  glListBase(0);
  glPopAttrib();
  // glPopAttrib has just put back the earlier OpenGL colour, so the record of the colour sent last
  // no longer holds.
  colourSent_ = false;
  glPopMatrix();
  return true;
}

}  // namespace zo
