/*
 * Holds one view's scene state and works out the numbers that drawing uses: record slots, view
 * angles, scale and pan, mode switches and the trackball step. A view is set up in a fixed order:
 * the preset chooses the angles, the fit projects the scene box with them into a base scale and
 * pan, and the zoom and pan factors multiply that base. Frame validity is one pointer shared
 * between scenes, so a change in one scene also discards another's claim to the screen. Mouse
 * events store a rotation step and start a timer, whose ticks ask the panel to repaint until the
 * spin ends.
 */
#include "scene/OJO.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/AppSettings.h"
#include "drawing/DxfColourToRgb.h"

namespace zo {
namespace {

constexpr double kFar = 2147483647.0;
constexpr double kDegree = 0.017453292519943295;

// The scene whose last full render is still on screen; shared by all views.
const TOJO* currentScene = nullptr;

template <typename T>
T* SlotAt(const std::vector<std::unique_ptr<T>>& list, std::int32_t i) {
  if (i < 0 || i >= static_cast<std::int32_t>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

// Grows the list up to index i and fills that slot alone, so index 5 on an empty list gives six
// slots, five of them null. An existing record is kept, and growth moves the owning pointers but
// not the records, so raw pointers handed out earlier stay valid.
template <typename T>
bool EnsureSlot(std::vector<std::unique_ptr<T>>& list, std::int32_t i) {
  if (i < 0) return false;
  if (i >= static_cast<std::int32_t>(list.size())) list.resize(static_cast<std::size_t>(i) + 1);
  auto& slot = list[static_cast<std::size_t>(i)];
  if (!slot) slot = std::make_unique<T>();
  return true;
}

template <typename T>
void ClearRecordList(std::vector<std::unique_ptr<T>>& list) {
  list.clear();
  list.shrink_to_fit();
}

struct TPresetAngles {
  double Elevation;
  double Azimuth;
};

// Indexed by preset number, angles in degrees. Entry 20 is a placeholder that keeps 21 and 22 in
// position, because SetStandardView takes that preset's angles from the saved fields.
constexpr std::array<TPresetAngles, 23> kPresets{{{0, 0},      {-70, 45},   {-70, 135}, {-70, 225}, {-70, 315},
                                                  {-90, 0},    {-90, 90},   {-90, 180}, {-90, 270}, {180, 0},
                                                  {0, 0},      {-90, 45},   {-90, 135}, {-90, 225}, {-90, 315},
                                                  {-90, 0},    {-90, 90},   {-90, 180}, {-90, 270}, {0, 180},
                                                  {0, 0},      {0, 90},     {0, -90}}};

std::array<double, 16> IdentityColumns() {
  std::array<double, 16> m{};
  m[0] = m[5] = m[10] = m[15] = 1;
  return m;
}

}  // namespace

// Building a scene also invalidates the frame of whichever scene was current. The owner is called
// back from here through ResetRotation, so it must already be able to take SetAnimationTimer.
TOJO::TOJO(TDxfCompiler& compiler, TSceneOwner* owner) : compiler_(compiler), owner_(owner) {
  MarkDirty(true);
  hookMap_.fill(-1);
  const TAppSettings& settings = AppSettings();
  lights_ = {static_cast<double>(settings.LuceDiffusa), static_cast<double>(settings.Luce1),
             static_cast<double>(settings.Luce2)};
  ResetExtents();
  ResetRotation();
  GlIdentityMatrix(freeRotationMatrix_);
  ResetOrbitMatrices();
  selectBuffer_.assign(kPickTableSize, 0);
  // One entry more than the table size, because entry 0 is unused and numbering starts at 1.
  pickTable_.assign(kPickTableSize + 1, tj_pick{});
  hits_.assign(kHitListSize, -1);
}

TOJO::~TOJO() {
  ReleaseLayerBitmaps();
  ReleaseMaterials();
  FreeAllDrawingElements();
  // Without this, a later scene allocated at the same address would compare equal and pass as
  // already rendered.
  if (currentScene == this) currentScene = nullptr;
}

void TOJO::ClearScene() {
  // The releases run while the lists still hold their records; ClearRecordList below destroys
  // them.
  ReleaseLayerBitmaps();
  ReleaseMaterials();
  FreeAllDrawingElements();
  hasDrawing_ = false;
  currentDrawing_ = -1;
  selectedFace_ = 0;
  MarkDirty(true);
  selectedElement_ = -1;
  selectedMarker_ = 0;
  ClearRecordList(placed_);
  ClearRecordList(nodes_);
  ClearRecordList(drawings_);
  ClearRecordList(pointMarks_);
  ClearRecordList(materials_);
  hookMap_.fill(-1);
  visibilityFilter_.clear();
  std::ranges::fill(hits_, -1);
  for (tj_pick& pick : pickTable_) pick.Kind = 0;
  lastPick_ = -1;
  ResetRotation();
  ResetExtents();
}

// An inverted box, low corner above high corner, so that the first point merged in by minimum and
// maximum sets both corners.
void TOJO::ResetExtents() { extents_ = {{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}}; }

tj_drawing* TOJO::DrawingAt(std::int32_t i) const { return SlotAt(drawings_, i); }
bool TOJO::EnsureDrawingSlot(std::int32_t i) { return EnsureSlot(drawings_, i); }
tj_placed* TOJO::PlacedElementAt(std::int32_t i) const { return SlotAt(placed_, i); }
bool TOJO::EnsurePlacedElementSlot(std::int32_t i) { return EnsureSlot(placed_, i); }
tj_node* TOJO::NodeAt(std::int32_t i) const { return SlotAt(nodes_, i); }
bool TOJO::EnsureNodeSlot(std::int32_t i) { return EnsureSlot(nodes_, i); }
const tj_point_mark* TOJO::PointMarkAt(std::int32_t i) const { return SlotAt(pointMarks_, i); }
tj_layer* TOJO::MaterialAt(std::int32_t i) const { return SlotAt(materials_, i); }

// Empties the slot without erasing it, so the indices of the other materials do not shift.
void TOJO::FreeMaterialSlot(std::int32_t i) {
  if (MaterialAt(i)) materials_[static_cast<std::size_t>(i)].reset();
}

std::int32_t TOJO::GetDrawingTag(std::int32_t i) const {
  const tj_drawing* drawing = DrawingAt(i);
  return drawing ? drawing->Tag : -1;
}

std::int32_t TOJO::GetDrawingKind(std::int32_t i) const {
  const tj_drawing* drawing = DrawingAt(i);
  return drawing ? drawing->Kind : 0;
}

// Unlike DrawingAt, this answers null until a drawing is loaded and the panel is usable, even if
// the slot is filled.
tj_drawing* TOJO::GetDrawing(std::int32_t i) const { return IsReady() ? DrawingAt(i) : nullptr; }

std::int32_t TOJO::FindDrawingByTag(std::int32_t tag) const {
  if (!IsReady()) return -1;
  for (std::int32_t i = 0; i < DrawingCount(); ++i) {
    if (const tj_drawing* drawing = DrawingAt(i); drawing && drawing->Tag == tag) return i;
  }
  return -1;
}

bool TOJO::GetDrawingDirs(std::int32_t i, std::string& dxfFolder, std::string& cxfFolder) const {
  const tj_drawing* drawing = DrawingAt(i);
  if (!drawing) return false;
  dxfFolder = drawing->DxfFolder;
  cxfFolder = drawing->CxfFolder;
  return true;
}

std::string TOJO::CompiledFileName(std::int32_t i) const {
  const tj_drawing* drawing = DrawingAt(i);
  // The parts are joined without a separator, so the folder must be empty or end with one.
  return drawing ? drawing->CxfFolder + drawing->Name + ".cxf" : std::string();
}

TRgbaColour TOJO::ColourIndexToRgba(std::int32_t colourNumber) { return DxfColourToRgb(colourNumber); }

void TOJO::AttachGlPanel(TSceneGlPanel* panel, const TLayerFinishSets& finishSets, std::int32_t width,
                         std::int32_t height, bool refit) {
  glPanel_ = panel;
  finishSets_ = finishSets;
  viewport_ = {0, 0, width, height};
  // A first, loose size test. With refit, FitExtents also needs more than 60 pixels each way, so a
  // panel 50 pixels wide passes here and is then marked unusable.
  panelUsable_ = width >= 20 && height >= 20;
  if (refit) {
    // FitExtents puts these three back to 1, so they are saved first and applied to the new base,
    // which keeps the user's relative view across a resize.
    const double zoom = zoom_, panFactorX = panFactorX_, panFactorY = panFactorY_;
    FitExtents();
    zoom_ = zoom;
    panFactorX_ = panFactorX;
    panFactorY_ = panFactorY;
    scale_ = baseScale_ * zoom_;
    panX_ = basePanX_ * panFactorX_;
    panY_ = basePanY_ * panFactorY_;
  }
}

TZoomPan TOJO::GetZoomPan() const { return {preset_, zoom_, panFactorX_, panFactorY_}; }

void TOJO::SetZoomPan(const TZoomPan& view) {
  // The order matters: the fit needs the preset's angles, and it resets the zoom and pan factors
  // that are assigned after it.
  SetStandardView(view.Preset);
  FitExtents();
  zoom_ = view.Zoom;
  panFactorX_ = view.PanFactorX;
  panFactorY_ = view.PanFactorY;
  scale_ = baseScale_ * zoom_;
  panX_ = basePanX_ * panFactorX_;
  panY_ = basePanY_ * panFactorY_;
}

// A preset outside the table leaves both angles at 0. The frame is marked dirty only when the
// stored preset changes, so a caller that repeats the same preset must mark it itself.
void TOJO::SetStandardView(std::int32_t preset) {
  elevation_ = 0;
  azimuth_ = 0;
  const auto stored = static_cast<std::uint8_t>(preset);
  if (stored != preset_) MarkDirty(true);
  preset_ = stored;
  if (preset == 20) {
    elevation_ = savedElevation_;
    azimuth_ = savedAzimuth_;
  } else if (preset >= 0 && preset < static_cast<std::int32_t>(kPresets.size())) {
    elevation_ = kPresets[static_cast<std::size_t>(preset)].Elevation;
    azimuth_ = kPresets[static_cast<std::size_t>(preset)].Azimuth;
  }
}

std::int32_t TOJO::ProjectionKind(std::int32_t preset) {
  if (preset >= 10 && preset <= 19) return 1;
  return preset == 20 ? 2 : 0;
}

// Rotates the eight corners of the scene box and fits their bounding rectangle to the panel. The
// rotation is stored before the size check, so it is updated even when the panel proves too small
// and the old scale and pan remain.
void TOJO::FitExtents() {
  const double ce = std::cos(elevation_ * kDegree), se = std::sin(elevation_ * kDegree);
  const double ca = std::cos(azimuth_ * kDegree), sa = std::sin(azimuth_ * kDegree);
  fitRotation_ = {{{ca, ce * sa, se * sa, 0}, {-sa, ce * ca, se * ca, 0}, {0, -se, ce, 0}, {0, 0, 0, 1}}};
  const TMatrix4& rotation = fitRotation_;
  double minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of the corner number choose low or high per axis: corner 5 is binary 101, giving
    // high x, low y and high z.
    const TPoint3D p{corner & 1 ? extents_.Max.x : extents_.Min.x, corner & 2 ? extents_.Max.y : extents_.Min.y,
                     corner & 4 ? extents_.Max.z : extents_.Min.z};
    double x = 0, y = 0, z = 0;
    TransformPointXYZ(rotation, p.x, p.y, p.z, x, y, z);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  const double usableWidth = viewport_.Width - 60.0;
  const double usableHeight = viewport_.Height - 60.0;
  if (usableWidth < 0.00001 || usableHeight < 0.00001) {
    panelUsable_ = false;
    return;
  }
  // Scale is scene units per pixel, and the tighter direction wins. An 800 by 600 panel leaves 740
  // by 540 usable, so a box of 1480 by 270 units gives 2 and 0.5, and the scale becomes 2.
  double scale = std::max(std::abs((maxX - minX) / usableWidth), std::abs((maxY - minY) / usableHeight));
  // A box that projects to a single point would give a scale of zero.
  if (std::abs(scale) < 0.00001) scale = 1.0;
  scale_ = baseScale_ = scale;
  // Starts the view 10 pixels before the box; at scale 2 that is 20 units below minX.
  panX_ = basePanX_ = minX - 10 * scale;
  panY_ = basePanY_ = minY - 10 * scale;
  zoom_ = panFactorX_ = panFactorY_ = 1;
}

void TOJO::ZoomAll() {
  // Needed here because SetStandardView receives the preset already stored and so does not mark
  // the frame itself.
  MarkDirty(true);
  SetStandardView(preset_);
  FitExtents();
  fitPending_ = true;
}

void TOJO::ClearSelection() {
  // The "none" values differ: element and drawing indices start at 0 and use -1, while faces are
  // numbered from 1 and use 0.
  selectedElement_ = -1;
  selectedFace_ = 0;
  currentDrawing_ = -1;
  selectedMarker_ = 0;
}

// Switches off only the current half of the options and leaves the saved half alone, which is what
// SetModeWire later restores.
void TOJO::EnterLitMode(bool hiddenLine, bool textured, TSceneModeButton button) {
  lighting_ = true;
  hiddenLine_ = hiddenLine;
  textured_ = textured;
  showNodes_.current = false;
  showPlaced_.current = false;
  showMarkers_.current = false;
  showSelectionAxes_.current = false;
  showAxisGlyph_.current = false;
  showKind3_.current = textured && HasSizedTagDrawing();
  ClearSelection();
  MarkDirty(true);
  if (owner_) owner_->SetModeButtonDown(button);
}

void TOJO::SetModeShaded() { EnterLitMode(false, false, TSceneModeButton::Shaded); }
void TOJO::SetModeHiddenLine() { EnterLitMode(true, false, TSceneModeButton::Shaded); }
void TOJO::SetModeTextured() { EnterLitMode(false, true, TSceneModeButton::Textured); }

void TOJO::SetModeWire() {
  lighting_ = hiddenLine_ = textured_ = false;
  for (TOption* option : {&showNodes_, &showPlaced_, &showMarkers_, &showKind3_, &showAxisGlyph_,
                          &showSelectionAxes_}) {
    option->current = option->saved;
  }
  MarkDirty(true);
  if (owner_) owner_->SetModeButtonDown(TSceneModeButton::Wire);
}

// Writing both halves makes the choice take effect at once, even in a lit mode, and survive the
// return to wire mode.
void TOJO::SetShowMarkers(bool on) { showMarkers_ = {on, on}; }
void TOJO::SetShowSymbols(bool on) { symbols_ = on; }
void TOJO::SetShowSelectionAxes(bool on) { showSelectionAxes_ = {on, on}; }
void TOJO::SetShowAxisGlyph(bool on) { showAxisGlyph_ = {on, on}; }

bool TOJO::HasSizedTagDrawing() const {
  // A missing tag comes back as -1, which GetDrawing turns into null, so no separate test is
  // needed.
  const tj_drawing* drawing = GetDrawing(FindDrawingByTag(kSizedTag));
  return drawing && drawing->Max.z > 0.1;
}

void TOJO::SetLightLevels(double ambient, double light1, double light2) {
  TAppSettings& settings = AppSettings();
  // Settings keep whole numbers, rounded half to even.
  auto apply = [](double value, double& level, std::int32_t& setting) {
    // Written as a negation so that NaN is refused along with zero and negative values; the
    // previous level and setting then stay.
    if (!(value > 0)) return;
    // The scene keeps the fraction while the setting is rounded: 2.5 stays 2.5 here but is stored
    // as 2.
    level = value;
    setting = static_cast<std::int32_t>(std::nearbyint(value));
  };
  apply(ambient, lights_.Ambient, settings.LuceDiffusa);
  apply(light1, lights_.Light1, settings.Luce1);
  apply(light2, lights_.Light2, settings.Luce2);
}

void TOJO::SetRubberBand(bool active, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // Switching the band off leaves its corners readable, so they can still be used after the drag.
  rubberBand_.Active = active;
  if (active) {
    rubberBand_.X1 = x1;
    rubberBand_.Y1 = y1;
    rubberBand_.X2 = x2;
    rubberBand_.Y2 = y2;
  }
}

// Marking dirty clears the shared pointer whichever scene held it, and also drops this scene's
// twist. Marking clean claims the screen for this scene and thereby invalidates the previous
// holder.
void TOJO::MarkDirty(bool dirty) {
  if (dirty) {
    currentScene = nullptr;
    twist_ = 0;
  } else {
    currentScene = this;
  }
}

bool TOJO::NeedsFullRender() const {
  if (currentScene != this) return true;
  return glPanel_ && !glPanel_->IsFormActive();
}

// Maps a pixel to a unit vector on a dome over the panel, with y flipped to point up. In a 200 by
// 200 panel, pixel (150, 100) gives u 0.5, v 0 and height cos 45° = 0.707, normalised to about
// (0.577, 0, 0.816). From distance 1 outwards the height is 0, and the vector still has length
// from u and v.
TPoint3D TOJO::TrackballPoint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return {0, 0, 1};
  const double u = (2.0 * x - width) / width;
  const double v = (static_cast<double>(height) - 2.0 * y) / height;
  const double d = std::sqrt(u * u + v * v);
  TPoint3D point{u, v, d < 1 ? std::cos(d * M_PI / 2) : 0.0};
  NormalizeVector(point);
  return point;
}

void TOJO::TrackballMouseDown(std::int32_t button, std::int32_t x, std::int32_t y) {
  if (!IsReady() || button != 1) return;
  engaged_ = true;
  dragging_ = true;
  spinning_ = false;
  pressX_ = x;
  pressY_ = y;
  lastSpherePoint_ = TrackballPoint(x, y, viewport_.Width, viewport_.Height);
}

void TOJO::TrackballMouseMove(std::int32_t x, std::int32_t y) {
  if (!IsReady() || !dragging_) return;
  const TPoint3D p = TrackballPoint(x, y, viewport_.Width, viewport_.Height);
  // Equal points would give a zero axis, so the previous step is kept.
  if (p == lastSpherePoint_) return;
  const TPoint3D& last = lastSpherePoint_;
  // The angle is 90 times the chord between the two points, so a chord of 0.1 gives a step of 9.
  stepAngle_ = 90 * Distance3D(p.x, p.y, p.z, last.x, last.y, last.z);
  // Cross product of the old point with the new one; swapping them would reverse the turn. It is
  // not normalised.
  stepAxis_ = {last.y * p.z - last.z * p.y, last.z * p.x - last.x * p.z, last.x * p.y - last.y * p.x};
  // Must follow the two computations above, because last is a reference to this field.
  lastSpherePoint_ = p;
  StartAnimationTimer();
}

void TOJO::TrackballMouseUp(std::int32_t button, std::int32_t x, std::int32_t y) {
  if (!IsReady() || button != 1 || !engaged_) return;
  dragging_ = false;
  // Releasing on the pressed pixel stops the motion, even if the mouse wandered in between.
  // Releasing elsewhere keeps the last step running as a spin, and engaged_ stays set so the
  // trackball still counts as active.
  if (x == pressX_ && y == pressY_) {
    stepAngle_ = 0;
    spinning_ = false;
  } else {
    spinning_ = true;
  }
  if (!spinning_) engaged_ = false;
  // Also started when stopping, so that one more tick repaints the panel and shuts the timer down.
  StartAnimationTimer();
}

void TOJO::ResetRotation() {
  animationInstalled_ = false;
  SetAnimationTimer(false);
  dragging_ = false;
  engaged_ = false;
  spinning_ = false;
  stepAngle_ = 0;
  stepAxis_ = {0, 0, 1};
  accumulatedRotation_ = IdentityColumns();
}

void TOJO::SetAnimationTimer(bool enabled) {
  animationTimer_ = enabled;
  if (owner_) owner_->SetAnimationTimer(enabled);
}

// Calls the owner only on the first request, so a stream of mouse moves does not restart a running
// timer.
void TOJO::StartAnimationTimer() {
  MarkDirty(true);
  if (!animationInstalled_) {
    animationInstalled_ = true;
    SetAnimationTimer(true);
  }
}

void TOJO::AnimationTimerEvent() {
  if (!animationInstalled_) return;
  // Without a spin the timer lasts a single tick; further mouse moves install it again. The
  // repaint below still happens on that last tick, so the final step is shown.
  if (!spinning_) {
    SetAnimationTimer(false);
    animationInstalled_ = false;
  }
  if (glPanel_) glPanel_->Invalidate();
}

}  // namespace zo
