// The render pass of a scene: clear colour, lights and material state, the
// projection of the current preset, the drawings with their faces, lines,
// points and texts, and the overlay painted over the finished image.

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "app/AppSettings.h"
#include "platform/TextCompare.h"
#include "scene/OJO.h"

namespace zo {
namespace {

constexpr TRgbaColour kRed{255, 0, 0, 255};
constexpr TRgbaColour kRenderOrange{255, 128, 64, 255};
// Faces in hidden-line mode all get this one dark tone, whatever colour they carry, because
// ElementColour returns it before looking at anything else.
constexpr TRgbaColour kHiddenLineFill{40, 40, 40, 255};

// Black serves as "no colour set" in this file: DrawOutline and ElementColour fall back to another
// colour when an element's own is black. Alpha plays no part in the test.
bool IsBlack(const TRgbaColour& c) { return c.Red == 0 && c.Green == 0 && c.Blue == 0; }

bool LineSmoothing() { return AppSettings().Interface.GR_GLANTIALIASING == 1; }

void SetCapability(GLenum capability, bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

void RenderVertex(const TPoint3D& p) { glVertex3d(p.x, p.y, p.z); }

// k runs from 0 to 3 and is not range-checked. Comments and edge flags that speak of corners 1 to
// 4 mean k + 1.
TPoint3D Corner(const tj_element& element, int k) {
  static constexpr std::array<std::size_t, 4> kOffsets{cxf::kPoint1, cxf::kPoint2, cxf::kPoint3, cxf::kPoint4};
  return element.Record.GetPoint(kOffsets[static_cast<std::size_t>(k)]);
}

bool IsFaceType(std::int32_t type) {
  return type == static_cast<std::int32_t>(TCxfRecordType::Face) ||
         type == static_cast<std::int32_t>(TCxfRecordType::FilledFace);
}

// Releases the render guard on every way out.
class TGuardRelease {
 public:
  // The constructor sets the flag without looking at its old value and the destructor always
  // clears it, so the caller has to test the flag first, as Render does. A nested instance would
  // release the outer one's guard.
  explicit TGuardRelease(bool& guard) : guard_(guard) { guard_ = true; }
  ~TGuardRelease() { guard_ = false; }
  TGuardRelease(const TGuardRelease&) = delete;
  TGuardRelease& operator=(const TGuardRelease&) = delete;

 private:
  bool& guard_;
};

// Texture repeats along the first and second side of a face.
std::array<double, 2> TextureRepeats(const tj_layer* layer, const tj_element& element) {
  // One repeat is the fallback when there is no layer or the layer's texture size is close to
  // zero, which also avoids a division by zero. A side of 3.0 with a texture size of 1.5 gives 2
  // repeats.
  std::array<double, 2> st{1.0, 1.0};
  if (!layer) return st;
  const auto& e = element.EdgeLengths;
  if (std::abs(layer->TextureSizeX) > 0.00001) {
    // A side that has collapsed to a point is replaced by the opposite one, so a triangle stored
    // as a four-corner face still gets a usable length. The size is tested by magnitude but
    // divided with its sign, so a negative size yields a negative repeat.
    st[0] = (std::abs(e[0]) > 0.00001 ? e[0] : e[3]) / layer->TextureSizeX;
  }
  if (std::abs(layer->TextureSizeY) > 0.00001) {
    st[1] = (std::abs(e[1]) > 0.00001 ? e[1] : e[4]) / layer->TextureSizeY;
  }
  return st;
}

}  // namespace

void TOJO::SetClearColour(float alpha) const {
  // Printing clears to white whatever the settings say. The call only stores the value; nothing is
  // painted until a glClear of the colour buffer.
  if (printing_) {
    glClearColor(1, 1, 1, alpha);
    return;
  }
  const TAppSettings& settings = AppSettings();
  glClearColor(static_cast<float>(settings.BackR), static_cast<float>(settings.BackG),
               static_cast<float>(settings.BackB), alpha);
}

void TOJO::SetColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) const {
  // White wire lines would vanish on the white background used for printing, so they turn black.
  // The swap comes before the comparison below, so the cache holds the colour really sent.
  if (printing_ && IsWireMode() && r == 255 && g == 255 && b == 255) r = g = b = 0;
  const std::array<std::uint8_t, 4> colour{r, g, b, a};
  // Repeated colours are skipped. This is right only while sentColour_ matches the GL state, so
  // code that sets a colour by another route must update the cache or clear colourSent_, as Render
  // and PaintOverlay do at their start.
  if (colourSent_ && colour == sentColour_) return;
  glColor4ub(r, g, b, a);
  sentColour_ = colour;
  colourSent_ = true;
}

void TOJO::SetRenderState(bool clear) {
  if (IsLitMode()) {
    SetCapability(GL_TEXTURE_2D, IsTexturedMode());
    // Another view may have bound its own texture since.
    lastUploaded_ = nullptr;
  } else {
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
  }
  SetClearColour(0);
  if (clear) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  SetCapability(GL_LINE_SMOOTH, LineSmoothing());
  // Hidden-line outlines lie on their faces: the fills step back a little
  // so that the outlines win the depth test.
  SetCapability(GL_POLYGON_OFFSET_FILL, IsHiddenLineMode());
  glPolygonOffset(1, 1);
  if (clear) glFlush();
}

// Call this with the scene's model-view matrix loaded, because GL transforms light positions and
// spot directions by the matrix current at the time of the call. Wire mode needs no lights and
// leaves early; the clear argument acts only there.
void TOJO::SetupLights(bool clear) {
  if (IsWireMode()) {
    glShadeModel(GL_FLAT);
    glDisable(GL_LIGHTING);
    SetClearColour(0);
    if (clear) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glFlush();
    return;
  }
  glEnable(GL_LIGHTING);
  const bool textured = IsTexturedMode();
  // Textured mode runs on ambient light alone: the two spots are switched off at the end of the
  // loop and the ambient factor doubles. With Ambient at 10 the level is 0.5 when textured and
  // 0.25 otherwise.
  const double l1 = textured ? 0 : lights_.Light1;
  const double l2 = textured ? 0 : lights_.Light2;
  const auto ambientLevel = static_cast<float>(0.05 * lights_.Ambient * (textured ? 1.0 : 0.5));
  const GLfloat ambient[] = {ambientLevel, ambientLevel, ambientLevel, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);

  const TSceneExtents& e = extents_;
  const TPoint3D centre{(e.Min.x + e.Max.x) / 2, (e.Min.y + e.Max.y) / 2, (e.Min.z + e.Max.z) / 2};
  // The spots sit at two corners of the scene box, both on its Min.y side, and are aimed at its
  // centre, so they follow the extents when the scene grows.
  const std::array<TPoint3D, 2> positions{TPoint3D{e.Min.x, e.Min.y, e.Min.z}, TPoint3D{e.Max.x, e.Min.y, e.Max.z}};
  const std::array<double, 2> levels{l1, l2};
  const std::array<GLenum, 2> lights{GL_LIGHT1, GL_LIGHT2};
  // GL accepts a spot cut-off of 0 to 90 degrees, or exactly 180, and an exponent of 0 to 128.
  // Values outside these ranges raise an error and leave the old setting in place.
  const std::array<float, 2> cutOffs{80, 90};
  const std::array<float, 2> exponents{50, 100};

  const GLfloat matAmbient[] = {0.2f, 0.2f, 0.2f, 1};
  const GLfloat matDiffuse[] = {0.8f, 0.8f, 0.8f, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, matAmbient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, matDiffuse);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10);

  const GLfloat grey[] = {0.2f, 0.2f, 0.2f, 1};
  // The fourth component of 0 makes this a direction instead of a position; the spots below use 1
  // because they stand at a point.
  const GLfloat directional[] = {1, 1, 1, 0};
  glLightfv(GL_LIGHT0, GL_AMBIENT, grey);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, grey);
  glLightfv(GL_LIGHT0, GL_SPECULAR, grey);
  glLightfv(GL_LIGHT0, GL_POSITION, directional);

  for (std::size_t k = 0; k < 2; ++k) {
    const TPoint3D& p = positions[k];
    const GLfloat position[] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 1};
    glLightfv(lights[k], GL_POSITION, position);
    double dx = 0, dy = 0, dz = 0;
    // If no direction can be worked out, spotDirections_ keeps the one from an earlier pass and
    // that is sent instead.
    if (DirectionCosines(p.x, p.y, p.z, centre.x, centre.y, centre.z, dx, dy, dz)) {
      spotDirections_[k] = {dx, dy, dz};
    }
    const TPoint3D& d = spotDirections_[k];
    const GLfloat direction[] = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)};
    glLightfv(lights[k], GL_SPOT_DIRECTION, direction);
    // The setting is scaled onto a base of 0.2: level 0 gives 0.2, level 10 gives 0.6 and level 20
    // gives the full 1.0.
    const auto level = static_cast<float>(0.04 * levels[k] + 0.2);
    const GLfloat diffuse[] = {level, level, level, 1};
    const GLfloat lightAmbient[] = {0.1f, 0.1f, 0.1f, 1};
    glLightfv(lights[k], GL_AMBIENT, lightAmbient);
    glLightfv(lights[k], GL_DIFFUSE, diffuse);
    glLightfv(lights[k], GL_SPECULAR, grey);
    glLightf(lights[k], GL_SPOT_CUTOFF, cutOffs[k]);
    glLightf(lights[k], GL_SPOT_EXPONENT, exponents[k]);
    glLightf(lights[k], GL_CONSTANT_ATTENUATION, 1);
    glLightf(lights[k], GL_LINEAR_ATTENUATION, 0);
    glLightf(lights[k], GL_QUADRATIC_ATTENUATION, 0);
    SetCapability(lights[k], !textured);
  }
  // The tracked properties are chosen before tracking is enabled; the other way round, the current
  // colour would first be written into whatever properties were selected before. From here on
  // SetColour also sets the ambient and diffuse material.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  // Mesa takes a colour into the material only when it differs from the
  // current one: start from a colour no face has, so that the first face
  // colour is taken even when it equals the colour left from before.
  glColor4ub(0, 0, 0, 0);
  // The colour above bypassed SetColour, so the cache is brought into line by hand.
  sentColour_ = {0, 0, 0, 0};
  colourSent_ = true;
  glShadeModel(GL_SMOOTH);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  SetCapability(GL_LINE_SMOOTH, LineSmoothing());
  SetClearColour(0);
  glFlush();
}

// With pick set, both matrix stacks are pushed and not popped here, so the caller must pop both.
// The model-view stack is left current, which Render relies on when it reloads its matrix after
// the lights.
void TOJO::SetupProjection(bool pick, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  const TViewMatrices view = ViewMatricesFor(pick, x, y, w, h);
  glViewport(viewport_.OriginX, viewport_.OriginY, viewport_.Width, viewport_.Height);
  glMatrixMode(GL_PROJECTION);
  if (pick) glPushMatrix();
  glLoadMatrixd(view.Projection.data());
  glMatrixMode(GL_MODELVIEW);
  if (pick) glPushMatrix();
  glLoadMatrixd(view.ModelView.data());
}

// The height is 0.3 of the sum of the z bounds instead of their midpoint: bounds of 0 and 10 give
// 3, while x and y would give 5. The perspective view looks at this point.
TPoint3D TOJO::TargetPoint() const {
  const TSceneExtents& e = extents_;
  return {(e.Min.x + e.Max.x) * 0.5, (e.Min.y + e.Max.y) * 0.5, (e.Min.z + e.Max.z) * 0.3};
}

// Computes the matrices from the preset, pan, scale and angles without loading them into GL, so
// Render can work on them first. It is not a pure query: it applies the preset again and, for
// parallel views, rewrites viewRotation_.
TViewMatrices TOJO::ViewMatricesFor(bool pick, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  SetStandardView(preset_);
  TViewMatrices view;
  view.Viewport = {viewport_.OriginX, viewport_.OriginY, viewport_.Width, viewport_.Height};
  const TSceneExtents& e = extents_;
  const double span = std::max({std::abs(e.Max.x - e.Min.x), std::abs(e.Max.y - e.Min.y), std::abs(e.Max.z - e.Min.z)});
  // The window's extent in view units is its pixel size times the scale: 800 pixels at a scale of
  // 0.01 span 8 units, starting at the pan value.
  const double left = panX_, right = panX_ + viewport_.Width * scale_;
  const double bottom = panY_, top = panY_ + viewport_.Height * scale_;
  // The pick matrix must go in before the frustum or ortho matrix, since it narrows the finished
  // projection to the pick area. y counts down from the top while GL counts up, so y = 10 in a
  // 600-pixel-high view becomes 590.
  if (pick) ApplyPickMatrix(view.Projection, x, viewport_.Height - y, w, h, view.Viewport);
  if (ProjectionKind(preset_) == 1) {
    ApplyFrustum(view.Projection, left, right, bottom, top, 1, 10000);
    // Presets 11 to 14 put the eye further back: for a span of 10 it stands at 28 instead of 17.5.
    const double factor = preset_ >= 11 && preset_ <= 14 ? 4.0 : 2.5;
    ApplyLookAt(view.ModelView, 0, 0, factor * 0.7 * span, 0, 0, 0, 0, 1, 0);
    ApplyRotate(view.ModelView, twist_, 0, 0, 1);
    ApplyRotate(view.ModelView, elevation_, 1, 0, 0);
    ApplyRotate(view.ModelView, azimuth_, 0, 0, 1);
    const TPoint3D target = TargetPoint();
    ApplyTranslate(view.ModelView, -target.x, -target.y, -target.z);
  } else {
    // The depth range reaches equally far before and behind the origin. A span of 3 is raised to
    // 10 and gives 20; a span of 8000 would give 16000 and is capped at 10000.
    const double depth = std::min(2 * std::max(span, 10.0), 10000.0);
    ApplyOrtho(view.Projection, left, right, bottom, top, -depth, depth);
    // viewRotation_ leaves out the twist. It is refreshed only in this branch, so after a
    // perspective view it still holds the rotation of the last parallel one.
    viewRotation_ = ViewIdentity();
    ApplyRotate(viewRotation_, elevation_, 1, 0, 0);
    ApplyRotate(viewRotation_, azimuth_, 0, 0, 1);
    ApplyRotate(view.ModelView, twist_, 0, 0, 1);
    ApplyRotate(view.ModelView, elevation_, 1, 0, 0);
    ApplyRotate(view.ModelView, azimuth_, 0, 0, 1);
  }
  if (freeRotation_) {
    // Moving to the pivot, rotating and moving back keeps the pivot in place on screen while the
    // scene turns about it.
    const TPoint3D pivot = GetPivot();
    ApplyTranslate(view.ModelView, pivot.x, pivot.y, pivot.z);
    view.ModelView = ViewMultiply(view.ModelView, ViewFromGl(freeRotationMatrix_));
    ApplyTranslate(view.ModelView, -pivot.x, -pivot.y, -pivot.z);
  }
  return view;
}

// Each call adds one more step to accumulatedRotation_, so it must run once per drawn frame; a
// second call would turn the scene twice as far. Marking the scene dirty makes the next Render a
// full pass as well.
void TOJO::FoldTrackballStep(TViewMatrix& modelView) {
  MarkDirty(true);
  const TSceneExtents& e = extents_;
  const TPoint3D centre{(e.Min.x + e.Max.x) / 2, (e.Min.y + e.Max.y) / 2, (e.Min.z + e.Max.z) / 2};
  TViewMatrix step = ViewIdentity();
  ApplyTranslate(step, centre.x, centre.y, centre.z);
  ApplyRotate(step, stepAngle_, stepAxis_.x, stepAxis_.y, stepAxis_.z);
  ApplyTranslate(step, -centre.x, -centre.y, -centre.z);
  // The new step goes on the left, so it acts after all the turns gathered so far.
  accumulatedRotation_ = ViewMultiply(step, accumulatedRotation_);
  modelView = ViewMultiply(modelView, accumulatedRotation_);
}

void TOJO::Render(bool draw) {
  // With nothing changed, only the depth buffer is cleared: the colours of the last image stay,
  // and what is painted next is not hidden by old depths.
  if (!NeedsFullRender()) {
    SetRenderState(false);
    SetClearColour(0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glFlush();
    return;
  }
  // The flag is cleared before the work starts, so that a trackball step or a fit further down can
  // set it again for the next pass.
  MarkDirty(false);
  colourSent_ = false;
  SetRenderState(true);
  if (!hasDrawing_) return;
  ApplyHookVisibility();
  // A call that arrives while a pass is under way stops here, so passes never nest.
  if (renderGuard_) return;
  bool again = false;
  {
    const TGuardRelease guard(renderGuard_);
    TViewMatrices view = ViewMatricesFor(false, 0, 0, 0, 0);
    if (engaged_) FoldTrackballStep(view.ModelView);
    SetupProjection(false, 0, 0, 0, 0);
    SetupLights(true);
    // SetupProjection computed its own matrices, without the trackball rotation. The lights were
    // placed under those; the drawings need the matrix that includes the turn.
    glLoadMatrixd(view.ModelView.data());
    glLineWidth(1);
    // Captured before culling and fitting, and kept for PaintOverlay, which loads these matrices
    // again to land on the same image.
    CaptureViewMatrices(view);
    if (fitPending_) {
      // The dirty mark lets the repeated pass get beyond the early return, and dropping the
      // request first keeps that pass from fitting again. The second fit runs on matrices rebuilt
      // after the first one; only if both succeed is the pass repeated.
      MarkDirty(true);
      fitPending_ = false;
      if (FitProjectedScene()) {
        view = ViewMatricesFor(false, 0, 0, 0, 0);
        CaptureViewMatrices(view);
        again = FitProjectedScene();
      }
      // A refused fit still shows the scene, with the view values it has.
      if (!again) {
        view = ViewMatricesFor(false, 0, 0, 0, 0);
        SetupProjection(false, 0, 0, 0, 0);
        CaptureViewMatrices(view);
      }
    }
    if (!again && draw) DrawEntities();
    glFlush();
  }
  // This has to stay outside the block above: while the guard is still held, the inner call would
  // return without drawing.
  if (again) Render(draw);
}

// Projects the eight corners of the drawing's box and compares the rectangle around them with the
// viewport. It needs current view matrices, hence the capture in Render before any drawing.
bool TOJO::IsDrawingCulled(const tj_drawing& drawing) const {
  double minX = 2147483647.0, minY = 2147483647.0, maxX = -2147483647.0, maxY = -2147483647.0;
  bool any = false;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the corner number choose between Min and Max: corner 5 is binary 101 and
    // takes Max.x, Min.y and Max.z.
    const TPoint3D p{corner & 1 ? drawing.Max.x : drawing.Min.x, corner & 2 ? drawing.Max.y : drawing.Min.y,
                     corner & 4 ? drawing.Max.z : drawing.Min.z};
    double wx = 0, wy = 0, wz = 0;
    if (!ProjectPoint(p.x, p.y, p.z, wx, wy, wz)) continue;
    any = true;
    minX = std::min(minX, wx);
    maxX = std::max(maxX, wx);
    minY = std::min(minY, wy);
    maxY = std::max(maxY, wy);
  }
  // A corner that cannot be projected is left out; if none can be, the drawing is skipped.
  if (!any) return true;
  // A box seen edge-on or as a dot still counts as one pixel wide and high.
  maxX = std::max(maxX, minX + 1);
  maxY = std::max(maxY, minY + 1);
  return maxX < 0 || maxY < 0 || minX > viewport_.Width || minY > viewport_.Height;
}

// An exception ends the whole loop, so later drawings are missing from that image. The result is
// false then, but Render does not look at it.
bool TOJO::DrawEntities() {
  try {
    for (std::int32_t i = 0; i < DrawingCount(); ++i) {
      tj_drawing* drawing = DrawingAt(i);
      if (!drawing) continue;
      if (drawing->Kind == 2 && !symbols_) continue;
      if (drawing->Kind == 3 && !showKind3_.current) continue;
      if (IsDrawingCulled(*drawing)) continue;
      // Such drawings appear only as the edges of their box, and their ChangeState stays as it
      // was.
      if (drawing->SkipFaces) {
        DrawDrawing(*drawing);
        continue;
      }
      TElementLoop loop;
      // The current drawing is red even when it is also highlighted.
      loop.BaseColour = i == currentDrawing_ ? kRed : drawing->Highlighted ? kRenderOrange : drawing->Colour;
      // A text is spread over several records, so its placement, colour and pieces must outlive
      // one turn of the element loop.
      TPoint3D textPoint;
      double textHeight = 0, textAngle = 0;
      std::int32_t textColour = 0, textChunks = 0, chunksRead = 0;
      std::string text;
      std::int32_t faceNumber = 0;
      for (tj_element& element : drawing->Elements) {
        const TCxfRecord& record = element.Record;
        const std::int32_t type = record.Type();
        // Everything else is drawn after the faces before it.
        if (!IsFaceType(type)) EndFaceBatch();
        const std::int32_t layer = record.Layer();
        // The layer test comes first because it guards the array index. An element outside the
        // scene layers counts as visible; a layer flag of 1 hides its elements.
        const bool visible = !IsSceneLayer(layer) || drawing->Layers[static_cast<std::size_t>(layer)].Flags != 1;
        loop.Layer = layer;
        switch (static_cast<TCxfRecordType>(type)) {
          case TCxfRecordType::TextHead:
          case TCxfRecordType::Colour:
          case TCxfRecordType::LineType:
          case TCxfRecordType::MeshStart:
          case TCxfRecordType::MeshEnd:
          case TCxfRecordType::Extents:
            // Each of these record types overwrites the placement, so the last one before the
            // final chunk decides where the text goes.
            textPoint = record.GetPoint(cxf::kPoint1);
            textHeight = record.GetDouble(cxf::kTextHeight);
            textAngle = record.GetDouble(cxf::kTextAngle);
            break;
          case TCxfRecordType::TextCount:
            textColour = record.GetInt32(cxf::kTextColour);
            textChunks = record.GetInt32(cxf::kTextChunkCount);
            chunksRead = 0;
            text.clear();
            break;
          case TCxfRecordType::TextChunk:
            // With a count of 3, the text is drawn when the third chunk arrives and further chunks
            // are ignored; a count of 0 draws nothing. Chunks on a hidden layer are still counted,
            // and visibility is decided by the last one.
            if (chunksRead < textChunks) {
              text += record.GetShortString(cxf::kTextChunk, cxf::kTextChunkLength);
              ++chunksRead;
              if (chunksRead == textChunks && visible) {
                DrawText3D(textColour, text, textPoint, textHeight, textAngle);
              }
            }
            break;
          case TCxfRecordType::Point:
            if (IsSceneLayer(layer) &&
                CompareText(drawing->Layers[static_cast<std::size_t>(layer)].Name, kNodeLayerName, true) == 0) {
              break;
            }
            glPointSize(3);
            SetColour(200, 200, 40, 255);
            glBegin(GL_POINTS);
            RenderVertex(record.GetPoint(cxf::kPoint1));
            glEnd();
            break;
          case TCxfRecordType::Line:
            if (visible && !IsTexturedMode()) DrawElementLine(*drawing, loop, element);
            break;
          case TCxfRecordType::Polyline3:
            if (visible && !IsTexturedMode()) DrawElementPolyline(*drawing, loop, element);
            break;
          case TCxfRecordType::Face:
          case TCxfRecordType::FilledFace:
            // Hidden faces are counted too, so selectedFace_, which starts at 1, keeps meaning the
            // same face when layers are switched off. The selected corners are copied on each pass
            // for the same reason, visible or not.
            ++faceNumber;
            if (i == currentDrawing_ && faceNumber == selectedFace_) {
              for (int k = 0; k < 4; ++k) selectionQuad_[static_cast<std::size_t>(k)] = Corner(element, k);
            }
            if (visible) DrawElements(*drawing, i, loop, element);
            break;
          default:
            break;
        }
      }
      // The last faces of a drawing may have left a triangle list open, and the next drawing may
      // begin with calls that GL refuses inside one.
      EndFaceBatch();
      drawing->ChangeState = 1;
    }
  } catch (const std::exception&) {
    // Without this, GL would stay between glBegin and glEnd and reject most calls that follow.
    EndFaceBatch();
    return false;
  }
  return true;
}

void TOJO::DrawElements(const tj_drawing& drawing, std::int32_t drawingIndex, const TElementLoop& loop,
                        tj_element& element) {
  if (!IsFaceType(element.Type())) return;
  // The fill comes before the outline. In shaded mode DrawFace leaves its triangle list open, so
  // this order depends on that mode drawing no outlines, which need a glBegin of their own.
  if (IsLitMode() && ElementHasPlane(element)) DrawFace(drawing, drawingIndex, element, loop);
  if (DrawsOutlines()) DrawOutline(drawing, element, loop);
}

void TOJO::DrawFace(const tj_drawing& drawing, std::int32_t drawingIndex, tj_element& element,
                    const TElementLoop& loop) {
  SetColour(ElementColour(drawing, element, loop));
  bool textured = false;
  std::array<double, 2> st{1.0, 1.0};
  if (IsTexturedMode()) {
    textured = BindLayerTexture(drawingIndex, loop.Layer);
    const tj_layer* layer = IsSceneLayer(loop.Layer) ? &drawing.Layers[static_cast<std::size_t>(loop.Layer)] : nullptr;
    st = TextureRepeats(layer, element);
  }
  // This is a reference: the flip below is stored in the element, which is why the element is not
  // const.
  auto& plane = element.Plane;
  const TPoint3D& v = towardViewer_;
  // The normal is turned towards the viewer so that the visible side is the lit one. With the
  // viewer along (0, 0, 1), a normal of (0, 0, -1) gives -1 and is reversed. The small tolerance
  // leaves faces seen edge-on alone.
  if (plane[0] * v.x + plane[1] * v.y + plane[2] * v.z < -1e-5) {
    for (float& value : plane) value = -value;
  }
  glNormal3f(plane[0], plane[1], plane[2]);
  const std::array<std::array<double, 2>, 4> coordinates{
      {{0, 0}, {st[0], 0}, {st[0], st[1]}, {0, st[1]}}};
  auto corner = [&](int k) {
    // glVertex takes the texture coordinate current at that moment, so it has to be set first.
    if (textured) glTexCoord2d(coordinates[static_cast<std::size_t>(k)][0], coordinates[static_cast<std::size_t>(k)][1]);
    RenderVertex(Corner(element, k));
  };
  const auto& e = element.EdgeLengths;
  const auto longer = [](float length) { return length > 1e-5f; };
  if (IsShadedMode()) {
    // Faces that follow one another go into one triangle list: a begin-end
    // pair per face costs the driver more than the face itself. The whole
    // quadrilateral is cut as the driver cuts a polygon, corners 2-3-1 and
    // 3-4-1, so that every pixel stays as a polygon draws it.
    if (!faceBatchOpen_) glBegin(GL_TRIANGLES);
    faceBatchOpen_ = true;
    const bool whole = longer(e[0]) && longer(e[1]) && longer(e[3]) && longer(e[4]);
    if (whole) {
      for (const int k : {1, 2, 0, 2, 3, 0}) corner(k);
      return;
    }
    // A face with a collapsed side is filled by halves, split along the diagonal e[2] between
    // corners 2 and 4, and a half is drawn only if its three sides have length. If corner 4 equals
    // corner 3, e[3] is 0, so this half is drawn and the next is dropped.
    if (longer(e[0]) && longer(e[4]) && longer(e[2])) {
      for (const int k : {0, 1, 3}) corner(k);
    }
    if (longer(e[2]) && longer(e[1]) && longer(e[3])) {
      for (const int k : {3, 2, 1}) corner(k);
    }
    return;
  }
  // The unbatched path closes each glBegin itself, so a texture can be bound before the next face.
  if (longer(e[0]) && longer(e[1]) && longer(e[3]) && longer(e[4])) {
    glBegin(GL_POLYGON);
    for (int k = 0; k < 4; ++k) corner(k);
    glEnd();
    return;
  }
  glBegin(GL_TRIANGLES);
  if (longer(e[0]) && longer(e[4]) && longer(e[2])) {
    corner(0);
    corner(1);
    corner(3);
  }
  if (longer(e[2]) && longer(e[1]) && longer(e[3])) {
    corner(3);
    corner(2);
    corner(1);
  }
  glEnd();
}

// Safe to call with no batch open. It must run before anything other than vertices and their
// colour, normal or texture coordinates is sent, which is why DrawEntities calls it ahead of every
// non-face element.
void TOJO::EndFaceBatch() {
  if (!faceBatchOpen_) return;
  glEnd();
  faceBatchOpen_ = false;
}

void TOJO::DrawOutline(const tj_drawing& drawing, const tj_element& element, const TElementLoop& loop) const {
  if (drawing.Highlighted || ElementIsSelected(element)) {
    // The line pattern cannot be changed between glBegin and glEnd, so it is set here and put back
    // to 1 at the end for the lines that follow.
    SetLineStipple(3);
    SetColour(kRenderOrange);
  } else {
    SetLineStipple(1);
    SetColour(IsBlack(element.Colour) ? loop.BaseColour : element.Colour);
  }
  // Bit k - 1 of the face's edge flags hides edge k, as group 70 of a 3DFACE
  // and a negative polyface index do; flags of 0 or less draw the whole outline.
  const std::int32_t hidden = element.Record.GetInt32(cxf::kFaceEdgeFlags);
  if (hidden <= 0) {
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < 4; ++k) RenderVertex(Corner(element, k));
    glEnd();
  } else {
    glBegin(GL_LINES);
    for (int k = 0; k < 4; ++k) {
      // Flags of 5 have bits 0 and 2 set: edges 1 and 3 are left out and the lines from corner 2
      // to 3 and from 4 to 1 remain.
      if (hidden & (1 << k)) continue;
      RenderVertex(Corner(element, k));
      RenderVertex(Corner(element, (k + 1) % 4));
    }
    glEnd();
  }
  SetLineStipple(1);
}

// The first colour that is not black wins: the element's own, then the base colour chosen in
// DrawEntities, then the layer's finish. An element with its own colour therefore keeps it even in
// the current drawing, whose base is red.
TRgbaColour TOJO::ElementColour(const tj_drawing& drawing, const tj_element& element, const TElementLoop& loop) const {
  if (IsHiddenLineMode()) return kHiddenLineFill;
  if (!IsBlack(element.Colour)) return element.Colour;
  if (!IsBlack(loop.BaseColour)) return loop.BaseColour;
  if (IsSceneLayer(loop.Layer)) return drawing.Layers[static_cast<std::size_t>(loop.Layer)].FinishColour;
  return kDefaultSceneColour;
}

void TOJO::DrawDrawing(const tj_drawing& drawing) {
  // DrawEntities has already made these tests; repeating them keeps the rules in force for a
  // direct call.
  if (drawing.Kind == 2 && !symbols_) return;
  if (drawing.Kind == 3 && !showKind3_.current) return;
  if (IsDrawingCulled(drawing)) return;
  glLineWidth(1);
  SetLineStipple(1);
  const bool current = DrawingAt(currentDrawing_) == &drawing;
  SetColour(current ? kRed : drawing.Highlighted ? kRenderOrange : drawing.Colour);
  const TPoint3D& a = drawing.Min;
  const TPoint3D& b = drawing.Max;
  glBegin(GL_LINES);
  for (int edge = 0; edge < 12; ++edge) {
    // Four edges along each axis: the axis varies, the other two are fixed.
    const int axis = edge / 4, fixed = edge % 4;
    auto pick = [&](int k, bool high) { return high ? (k == 0 ? b.x : k == 1 ? b.y : b.z) : (k == 0 ? a.x : k == 1 ? a.y : a.z); };
    // Edge 6 has axis 1 and fixed 2: u is z, taken low because bit 0 is clear, w is x, taken high
    // because bit 1 is set, and the line runs along y from Min to Max.
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    for (const bool end : {false, true}) {
      std::array<double, 3> p{};
      p[static_cast<std::size_t>(axis)] = pick(axis, end);
      p[static_cast<std::size_t>(u)] = pick(u, (fixed & 1) != 0);
      p[static_cast<std::size_t>(w)] = pick(w, (fixed & 2) != 0);
      glVertex3d(p[0], p[1], p[2]);
    }
  }
  glEnd();
}

// Reloads the matrices and viewport captured by the last full Render, so marks fall on the image
// already on screen even if the view values have changed since. The colour cache is dropped first
// because the GL colour may have been changed in between.
void TOJO::PaintOverlay() {
  if (!hasDrawing_ || IsTrackballActive()) return;
  colourSent_ = false;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(captured_.Projection.data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(captured_.ModelView.data());
  const TViewportBox& v = captured_.Viewport;
  glViewport(v[0], v[1], v[2], v[3]);
  DrawPointMarks();
  DrawSelectionQuad();
  DrawAxisGlyph(scale_);
  DrawSelectionAxes();
  DrawPlacedElements();
  DrawNodes();
  DrawMarkerPoints();
  glFlush();
}

}  // namespace zo
