#pragma once
// The 3-D scene of one view: the part drawings placed in it (loaded from
// their compiled drawings, every coordinate already placed), the nodes,
// placed elements and markers added on top of them, the view values, render
// modes, display options, light levels and the trackball drag. Record lists
// are 0-based and may hold empty slots; an absent record is answered with
// false, -1 or null. Only rendering needs an OpenGL context.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"
#include "drawing/DxfCompiler.h"
#include "scene/FacePickTree.h"
#include "scene/LayerFinish.h"
#include "scene/OutlineFont.h"
#include "scene/ScenePanels.h"
#include "scene/TjRecords.h"
#include "scene/ViewMatrix.h"

namespace zo {

inline constexpr std::int32_t kSceneHookCount = 500;
inline constexpr std::int32_t kSceneMarkerCount = 5;
inline constexpr std::int32_t kVisibilityFilterSize = 20;
inline constexpr std::int32_t kSizedTag = 2000000;
// Drawings reach at most the first capacity step above this many elements.
inline constexpr std::int32_t kElementLimit = 500000;
inline constexpr char kNodeLayerName[] = "R8_LAYER_NODI";

struct TSceneExtents {
  TPoint3D Min;
  TPoint3D Max;
};

struct TViewport {
  std::int32_t OriginY = 0;
  std::int32_t OriginX = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

struct TZoomPan {
  std::uint8_t Preset = 0;
  double Zoom = 1;
  double PanFactorX = 1;
  double PanFactorY = 1;
};

struct TLightLevels {
  double Ambient = 0;
  double Light1 = 0;
  double Light2 = 0;
};

struct TRubberBand {
  bool Active = false;
  std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// The geometry a placed element is given; points and axes before placement.
struct TPlacedElementRequest {
  std::int32_t Type = 0;
  std::int32_t Id = 0;
  std::int32_t Hook = 0;
  std::int32_t CallerValue1 = 0;
  std::int32_t Face = -1;
  std::int32_t DrawingIndex = -1;
  TMatrix4 PointMatrix = IdentityMatrix4;
  TMatrix4 AxisMatrix = IdentityMatrix4;
  TPoint3D First;
  TPoint3D Second;
  TPoint3D Axis1;
  TPoint3D Axis2;
  double Spacing = 0;
  std::int32_t Count = 0;
  std::int32_t CallerValue2 = 0;
  std::uint8_t CallerFlag = 0;
  const void* CallerRecord = nullptr;
};

// How a drawing is placed in the scene; the defaults are those of the main
// window's views.
struct TDrawingRequest {
  std::uint8_t Kind = 2;
  std::string DxfFolder;  // "" or ending with a separator
  std::string CxfFolder;
  std::string FileName;  // folder and extension are dropped
  std::int32_t Tag = 0;
  TDrawingOwner* Owner = nullptr;
  std::int32_t CallerValue1 = 0;
  std::int32_t CallerValue2 = 0;
  std::string Label;
  bool MakeCurrent = false;
  bool UseColour = true;
  bool ForceElementColour = false;
  bool ZoomAll = true;
  bool BackPlanes = false;
  bool SkipFaces = false;
  TRgbaColour Colour = kDefaultSceneColour;
  TMatrix4 Placement = IdentityMatrix4;
  const void* CallerLink = nullptr;
};

struct TLoadState;

inline constexpr std::int32_t kPickTableSize = 40000;
inline constexpr std::int32_t kHitListSize = 20000;
inline constexpr std::uint16_t kDefaultPickMask = 146;  // kinds 1, 4 and 7

// The matrices a view is drawn with, as loaded into OpenGL.
struct TViewMatrices {
  TViewMatrix Projection = ViewIdentity();
  TViewMatrix ModelView = ViewIdentity();
  TViewportBox Viewport{};
};

// What the element pass carries through one drawing.
struct TElementLoop {
  TRgbaColour BaseColour;
  std::int32_t Layer = -1;
};

// Pick kinds as bits of a pick mask.
constexpr std::uint16_t PickBit(std::int32_t kind) { return static_cast<std::uint16_t>(1u << kind); }

// Whether DXF folder + base name + ".dxf" or compiled folder + base name +
// ".cxf" exists (a name differing only in case counts).
bool DrawingFileExists(std::string_view name, std::string_view dxfFolder, std::string_view cxfFolder);

class TOJO {
 public:
  // The compiler brings drawings up to date; the owner may be null.
  TOJO(TDxfCompiler& compiler, TSceneOwner* owner);
  ~TOJO();
  // The workstation's temporary folder, where the compiler keeps its scratch files.
  const std::string& TemporaryFolder() const { return compiler_.TemporaryFolder; }
  TOJO(const TOJO&) = delete;
  TOJO& operator=(const TOJO&) = delete;

  void ClearScene();
  void ResetExtents();

  // Record lists.
  tj_drawing* DrawingAt(std::int32_t i) const;
  bool EnsureDrawingSlot(std::int32_t i);
  bool DrawingExists(std::int32_t i) const { return DrawingAt(i) != nullptr; }
  tj_placed* PlacedElementAt(std::int32_t i) const;
  bool EnsurePlacedElementSlot(std::int32_t i);
  bool PlacedElementExists(std::int32_t i) const { return PlacedElementAt(i) != nullptr; }
  tj_node* NodeAt(std::int32_t i) const;
  bool EnsureNodeSlot(std::int32_t i);
  bool NodeExists(std::int32_t i) const { return NodeAt(i) != nullptr; }
  const tj_point_mark* PointMarkAt(std::int32_t i) const;
  std::int32_t PointMarkCount() const { return static_cast<std::int32_t>(pointMarks_.size()); }
  tj_layer* MaterialAt(std::int32_t i) const;
  void FreeMaterialSlot(std::int32_t i);
  std::int32_t PlacedElementCount() const { return static_cast<std::int32_t>(placed_.size()); }
  std::int32_t NodeCount() const { return static_cast<std::int32_t>(nodes_.size()); }

  // Drawings.
  std::int32_t DrawingCount() const { return static_cast<std::int32_t>(drawings_.size()); }
  std::int32_t GetDrawingTag(std::int32_t i) const;
  std::int32_t GetDrawingKind(std::int32_t i) const;
  tj_drawing* GetDrawing(std::int32_t i) const;
  std::int32_t FindDrawingByTag(std::int32_t tag) const;
  bool GetDrawingDirs(std::int32_t i, std::string& dxfFolder, std::string& cxfFolder) const;
  std::string CompiledFileName(std::int32_t i) const;
  static TRgbaColour ColourIndexToRgba(std::int32_t colourNumber);
  std::int32_t CurrentDrawing() const { return currentDrawing_; }

  // Loading (places one compiled drawing; -1 when neither its DXF nor its
  // compiled file exists).
  std::int32_t AddDrawing(const TDrawingRequest& request);
  // Reads the compiled file into the drawing; true when it measured extents.
  bool LoadDrawingRecords(std::int32_t drawingIndex, bool forceElementColour, bool backPlanes,
                          TRgbaColour colour);
  bool AddDrawingElement(std::int32_t drawingIndex, const TCxfRecord& record);
  bool FacePlane(std::span<const TPoint3D, 4> corners, std::array<float, 4>& plane);
  bool GetDrawingExtents(std::int32_t drawingIndex, TSceneExtents& extents) const;
  bool GetSceneExtents(TSceneExtents& extents) const;
  const TSceneExtents& SceneExtents() const { return extents_; }
  tj_element* GetDrawingElement(std::int32_t drawingIndex, std::int32_t number) const;
  void FreeDrawingElements(std::int32_t drawingIndex);
  void FreeAllDrawingElements();

  // Materials and textures.
  void ApplyLayerFinish(std::int32_t drawingIndex, std::int32_t layer);
  void LoadLayerTexture(std::int32_t drawingIndex, std::int32_t layer, std::string_view layerName,
                        const std::string& pathWithoutExtension);
  bool BindLayerTexture(std::int32_t drawingIndex, std::int32_t layer);
  void ReleaseLayerBitmaps();
  void ReleaseMaterials();
  void DeleteMaterial(std::int32_t i);

  // Readiness and the attached panel.
  bool IsReady() const { return hasDrawing_ && panelUsable_; }
  void AttachGlPanel(TSceneGlPanel* panel, const TLayerFinishSets& finishSets, std::int32_t width,
                     std::int32_t height, bool refit);
  const TViewport& GetViewport() const { return viewport_; }
  // The panel and finish sets of the last AttachGlPanel, to bind them again.
  TSceneGlPanel* GlPanel() const { return glPanel_; }
  const TLayerFinishSets& FinishSets() const { return finishSets_; }
  TZoomPan GetZoomPan() const;
  void SetZoomPan(const TZoomPan& view);

  // View preset, fit and the view values they set.
  void SetStandardView(std::int32_t preset);
  std::uint8_t GetViewPreset() const { return preset_; }
  static std::int32_t ProjectionKind(std::int32_t preset);
  void FitExtents();
  void ZoomAll();
  double Elevation() const { return elevation_; }
  double Azimuth() const { return azimuth_; }
  double Twist() const { return twist_; }
  double Scale() const { return scale_; }
  double PanX() const { return panX_; }
  double PanY() const { return panY_; }
  bool FitPending() const { return fitPending_; }

  // Render modes and display options.
  void SetModeShaded();
  void SetModeHiddenLine();
  void SetModeTextured();
  void SetModeWire();
  bool IsWireMode() const { return !lighting_ && !hiddenLine_ && !textured_; }
  bool IsShadedMode() const { return lighting_ && !hiddenLine_ && !textured_; }
  bool IsHiddenLineMode() const { return lighting_ && hiddenLine_; }
  bool IsTexturedMode() const { return lighting_ && textured_; }
  bool IsLitMode() const { return !IsWireMode(); }
  bool DrawsOutlines() const { return IsWireMode() || IsHiddenLineMode(); }
  void SetShowMarkers(bool on);
  void SetShowSymbols(bool on);
  void SetShowSelectionAxes(bool on);
  void SetShowAxisGlyph(bool on);
  bool ShowsNodes() const { return showNodes_.current; }
  bool ShowsPlacedElements() const { return showPlaced_.current; }
  bool ShowsMarkers() const { return showMarkers_.current; }
  bool ShowsKind3Drawings() const { return showKind3_.current; }
  bool ShowsAxisGlyph() const { return showAxisGlyph_.current; }
  bool ShowsSelectionAxes() const { return showSelectionAxes_.current; }
  bool ShowsSymbols() const { return symbols_; }
  bool HasSizedTagDrawing() const;

  // Light levels, written back to the settings.
  const TLightLevels& GetLightLevels() const { return lights_; }
  void SetLightLevels(double ambient, double light1, double light2);

  // Rubber band.
  void SetRubberBand(bool active, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  const TRubberBand& GetRubberBand() const { return rubberBand_; }
  bool IsRubberBandActive() const { return rubberBand_.Active; }

  // Frame validity: the scene whose last full render is on screen.
  void MarkDirty(bool dirty);
  bool NeedsFullRender() const;

  // Trackball drag (window pixels).
  void TrackballMouseDown(std::int32_t button, std::int32_t x, std::int32_t y);
  void TrackballMouseMove(std::int32_t x, std::int32_t y);
  void TrackballMouseUp(std::int32_t button, std::int32_t x, std::int32_t y);
  bool IsTrackballActive() const { return dragging_ || engaged_; }
  bool IsTrackballSpinning() const { return spinning_; }
  void ResetRotation();
  static TPoint3D TrackballPoint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  double TrackballStepAngle() const { return stepAngle_; }
  const TPoint3D& TrackballStepAxis() const { return stepAxis_; }
  // Column-major, as OpenGL returns it; the renderer folds the step into it.
  std::array<double, 16>& AccumulatedRotation() { return accumulatedRotation_; }
  bool AnimationTimerEnabled() const { return animationTimer_; }
  // One tick of the 100 ms timer.
  void AnimationTimerEvent();

  // Nodes.
  void AddNode(std::int32_t index, std::uint8_t flag, const TPoint3D& position, std::int32_t kind,
               std::int32_t drawingIndex, std::int32_t callerValue, const void* owner);
  bool ToggleNodeFlag(std::int32_t i, std::uint8_t& flag);
  bool GetNodePosition(std::int32_t i, TPoint3D& position) const;
  void SetNodeDrawing(std::int32_t i, std::int32_t drawingIndex);
  std::int32_t NodeDrawing(std::int32_t i) const;

  // Placed elements.
  void AddPlacedElement(std::int32_t index, const TPlacedElementRequest& request);
  tj_placed* GetPlacedElement(std::int32_t i) const;
  bool GetPlacedElementGeometry(std::int32_t i, TPoint3D& first, TPoint3D& second, TPoint3D& axis1,
                                TPoint3D& axis2, std::int32_t& face) const;
  std::int32_t GetElementId(std::int32_t i) const;
  void SetPlacedElementDrawing(std::int32_t i, std::int32_t drawingIndex);
  std::int32_t PlacedElementDrawing(std::int32_t i) const;
  void SetElementHidden(std::int32_t i, bool hidden);
  void SetHookHidden(std::int32_t hook, bool hidden);
  void ApplyHookVisibility();
  // At most 20 identifiers; while any are set only those elements show.
  void SetVisibilityFilter(std::span<const std::int32_t> ids);
  // Ties the placed elements not yet examined to the face when they lie on
  // it. Faces are numbered from 1 in file order, so that 0 means no face.
  void AttachElementsToFace(std::int32_t face, tj_drawing& drawing, std::span<const TPoint3D, 4> corners);
  std::int32_t HookElement(std::int32_t hook) const;
  bool InsideSceneBox(const TPoint3D& point) const;

  // Markers.
  void ResetMarkers();
  bool GetMarker(std::int32_t m, tj_marker& marker) const;
  void SetMarkerCoord(std::int32_t m, std::int32_t axis, double value);

  // Highlight and selection.
  bool HighlightDrawingsByTag(std::int32_t tag, bool highlighted);
  void SelectPlacedElement(std::int32_t i);
  void SelectMarker(std::int32_t m);
  std::int32_t GetSelectedElement() const { return selectedElement_; }
  std::int32_t GetSelectedMarker() const { return selectedMarker_; }
  std::int32_t GetSelectedFace() const { return selectedFace_; }
  void SelectNext();

 // Rendering (an OpenGL context must be current).
  void Render(bool draw);
  void PaintOverlay();
  void SetClearColour(float alpha) const;
  void SetRenderState(bool clear);
  void SetupLights(bool clear);
  // Loads the projection and model-view of the current preset and view
  // values; with pick, a pick matrix of w x h pixels around window point
  // (x, y) (y from the top) comes first and both matrices are pushed.
  void SetupProjection(bool pick, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  // The same matrices without OpenGL.
  TViewMatrices ViewMatricesFor(bool pick, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  bool DrawEntities();
  void DrawDrawing(const tj_drawing& drawing);
  void DrawElements(const tj_drawing& drawing, std::int32_t drawingIndex, const TElementLoop& loop,
                    tj_element& element);
  TRgbaColour ElementColour(const tj_drawing& drawing, const tj_element& element, const TElementLoop& loop) const;
  void SetColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) const;
  void SetColour(const TRgbaColour& colour) const { SetColour(colour.Red, colour.Green, colour.Blue, colour.Alpha); }
  // Whether a print output is active: the background is white and white
  // wire-frame lines are drawn black.
  void SetPrinting(bool printing) { printing_ = printing; }
  bool IsPrinting() const { return printing_; }
  bool IsDrawingCulled(const tj_drawing& drawing) const;
  void DrawAxisGlyph(double scale) const;
  void DrawSelectionAxes() const;
  void DrawPointMarks() const;
  // Builds the outline-font lists on the current context once; true when
  // this call built them.
  bool BuildOutlineFontLists();
  bool OutlineFontBuilt() const { return font_.Built(); }
  // A new context holds none of the font lists and textures made before.
  void ForgetGlResources();
  // Draws a text of the drawings (CP1252 bytes) with the outline-font lists,
  // in wire-frame mode only; true when drawn.
  bool DrawText3D(std::int32_t colourNumber, const std::string& text, const TPoint3D& at, double size,
                  double angle);

  // Free rotation about the pivot, set by the orbit tool.
  void EnableFreeRotation();
  void DisableFreeRotation();
  bool IsFreeRotation() const { return freeRotation_; }
  TPoint3D GetPivot();
  const TGlMatrix& FreeRotationMatrix() const { return freeRotationMatrix_; }
  // The drive panel's preset buttons put the orbit back to none.
  void ResetOrbitMatrices();

  // Navigation (window pixels, y from the top).
  bool FitProjectedScene();
  bool ZoomWindow(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  bool CanZoomIn() const;
  void ZoomToRubberBand();
  void Pan(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void PanByRubberBand();
  // Drag steps measured from the rubber band's first corner to (x, y); each
  // then moves the anchor to (x, y).
  void RealTimePanStep(std::int32_t x, std::int32_t y);
  bool RealTimeZoomStep(std::int32_t x, std::int32_t y);
  // The viewport inset by w pixels on every side; nothing below 5 pixels.
  bool ZoomByInset(std::int32_t w);
  static std::int32_t WheelAmount(std::int32_t delta) { return delta / 10 * 3; }
  void OrbitStep(std::int32_t x, std::int32_t y);
  // Move the rubber band's second corner to (x, y) and draw the band again
  // by inverting the pixels under it on the attached panel: the old figure
  // is inverted back first, so the rendered image is never touched.
  void XorRubberRect(std::int32_t x, std::int32_t y);
  void XorRubberLine(std::int32_t x, std::int32_t y);
  const TMatrix4& FitRotation() const { return fitRotation_; }
  double ZoomFactor() const { return zoom_; }
  double PanFactorX() const { return panFactorX_; }
  double PanFactorY() const { return panFactorY_; }
  double BaseScale() const { return baseScale_; }

  // Captured view and the projections through it.
  void CaptureViewMatrices(const TViewMatrices& view);
  const TViewMatrices& CapturedView() const { return captured_; }
  const TViewMatrix& ViewRotation() const { return viewRotation_; }
  double GetOriginDepth() const { return originDepth_; }
  const TPoint3D& TowardViewerAxis() const { return towardViewer_; }
  const TPoint3D& ScreenRightAxis() const { return screenRight_; }
  TPoint3D TargetPoint() const;
  bool ProjectPoint(double x, double y, double z, double& wx, double& wy, double& wz) const;
  bool UnprojectPoint(double wx, double wy, double wz, double& x, double& y, double& z) const;
  bool GetViewCorners(TPoint3D& bottomLeft, TPoint3D& topRight) const;
  bool GetViewAxisAndRotation(TPoint3D& axis, TGlMatrix& rotation) const;
  bool GetViewWorldRect(double& x1, double& y1, double& x2, double& y2) const;

  // Drawing helpers.
  static void SetLineStipple(std::int32_t lineType);
  static void DrawSegment(const TPoint3D& a, const TPoint3D& b);
  static void DrawBox(const TPoint3D& low, const TPoint3D& high);
  void DrawElementLine(const tj_drawing& drawing, const TElementLoop& loop, const tj_element& element) const;
  void DrawElementPolyline(const tj_drawing& drawing, const TElementLoop& loop, const tj_element& element) const;
  bool IsPlacedElementShown(std::int32_t i) const;
  void DrawSelectionQuad() const;
  void DrawPlacedElements() const;
  void DrawNodes() const;
  void DrawMarkerPoints() const;
  void SetShowSelectionQuad(bool on) { showSelectionQuad_ = on; }
  void SetShowPlacedSpacingMarks(bool on) { showSpacingMarks_ = on; }
  void SetShowNodes(bool on) { showNodes_ = {on, on}; }
  void SetShowPlacedElements(bool on) { showPlaced_ = {on, on}; }
  const std::array<TPoint3D, 4>& SelectionQuad() const { return selectionQuad_; }
  std::int32_t GridPointCount(const tj_placed& element) const;

  // Picking (wire-frame mode only; the attached panel's context is made
  // current for the pass and released after it).
  // Hands the selection buffer to the current context (a new one has none).
  void InitSelectBuffer();
  void SetPickMask(std::uint16_t mask) { pickMask_ = mask; }
  std::uint16_t GetPickMask() const { return pickMask_; }
  std::int32_t PickPass(std::int32_t x, std::int32_t y, std::span<std::int32_t, kHitListSize> hits, std::int32_t w,
                        std::int32_t h);
  std::int32_t PickAt(std::int32_t x, std::int32_t y, std::int32_t position, bool& changed);
  std::int32_t GetPickHit(std::int32_t position) const;
  const std::int32_t* GetPickHits() const;
  std::int32_t GetPickHitCount() const;
  bool GetPickEntry(std::int32_t entry, tj_pick& pick) const;
  std::int32_t ChoosePickHit(std::uint16_t preference) const;
  std::int32_t DrawingOfPick(const tj_pick& pick) const;
  std::int32_t PickCount() const { return pickCount_; }

 private:
  struct TOption {
    bool current = false;
    bool saved = false;
  };

  // Compiles the drawing when needed and widens the scene by its stored box;
  // false when the box could not be used.
  bool PrepareDrawing(std::int32_t drawingIndex, bool first);
  void WidenSceneExtents(const TPoint3D& low, const TPoint3D& high, const TMatrix4& placement);
  void HandleLoadedRecord(tj_drawing& drawing, std::int32_t drawingIndex, tj_element& element,
                          TLoadState& state);
  void AddFace(tj_drawing& drawing, tj_element& element, TLoadState& state, bool widenAllCorners);
  TRgbaColour LoadedColour(const tj_drawing& drawing, const TCxfRecord& record, const TLoadState& state) const;
  bool IsOnNodeLayer(const tj_drawing& drawing, std::int32_t layer) const;
  void AddBackPlanes(tj_drawing& drawing, std::int32_t drawingIndex, TLoadState& state);
  void ClearSelection();
  void EnterLitMode(bool hiddenLine, bool textured, TSceneModeButton button);
  void StartAnimationTimer();
  void SetAnimationTimer(bool enabled);
  void SearchIntoBox(tj_placed& element) const;
  void RecomputeFactors();
  void XorRubber(std::int32_t x, std::int32_t y, bool rectangle);
  void FoldTrackballStep(TViewMatrix& modelView);
  void DrawFace(const tj_drawing& drawing, std::int32_t drawingIndex, tj_element& element, const TElementLoop& loop);
  void DrawOutline(const tj_drawing& drawing, const tj_element& element, const TElementLoop& loop) const;
  // Ends the triangle list the shaded mode collects its faces into (one
  // begin-end pair for the faces that follow one another in a drawing).
  void EndFaceBatch();
  bool NextPickName(const tj_pick& pick);
  void DrawPickItems();
  void DrawPickPlacedElements();
  // False when the pick table filled up on the way.
  bool DrawPickFaces(std::int32_t drawingIndex);
  const TFacePickTree& FaceTree(std::int32_t drawingIndex);
  void ForEachGridPoint(const tj_placed& element, const std::function<void(const TPoint3D&)>& visit) const;
  std::int32_t IndexOfDrawing(const tj_drawing* drawing) const;

  TDxfCompiler& compiler_;
  TSceneOwner* owner_;
  TSceneGlPanel* glPanel_ = nullptr;
  TLayerFinishSets finishSets_;

  double elevation_ = 0, azimuth_ = 0, twist_ = 0;
  double savedElevation_ = 0, savedAzimuth_ = 0;
  double scale_ = 1;
  double zoom_ = 1, panFactorX_ = 1, panFactorY_ = 1;
  double baseScale_ = 1, basePanX_ = 0, basePanY_ = 0;
  double panX_ = 0, panY_ = 0;
  TSceneExtents extents_;
  bool hasDrawing_ = false;
  bool panelUsable_ = false;

  std::vector<std::unique_ptr<tj_placed>> placed_;
  std::vector<std::unique_ptr<tj_node>> nodes_;
  std::vector<std::unique_ptr<tj_drawing>> drawings_;
  std::vector<std::unique_ptr<tj_point_mark>> pointMarks_;
  std::vector<std::unique_ptr<tj_layer>> materials_;

  std::array<std::int32_t, kSceneHookCount> hookMap_{};
  std::array<tj_marker, kSceneMarkerCount> markers_{};

  std::int32_t selectedElement_ = -1;
  std::int32_t currentDrawing_ = -1;
  std::int32_t selectedFace_ = 0;
  std::int32_t selectedMarker_ = 0;
  TRubberBand rubberBand_;
  std::uint8_t preset_ = 1;
  TLightLevels lights_;
  TViewport viewport_;
  bool fitPending_ = false;
  bool lighting_ = false, hiddenLine_ = false, textured_ = false;

  TOption showNodes_{true, true}, showPlaced_{true, true}, showMarkers_{true, true}, showKind3_{false, false},
      showAxisGlyph_{true, true}, showSelectionAxes_{false, false};
  bool symbols_ = false;

  const TTextureBitmap* lastUploaded_ = nullptr;

  // Trackball.
  double stepAngle_ = 0;
  TPoint3D stepAxis_{0, 0, 1};
  bool dragging_ = false, spinning_ = false, engaged_ = false;
  TPoint3D lastSpherePoint_;
  std::int32_t pressX_ = 0, pressY_ = 0;
  bool animationInstalled_ = false;
  bool animationTimer_ = false;
  std::array<double, 16> accumulatedRotation_{};

  std::vector<std::int32_t> visibilityFilter_;

  // Rendering.
  bool printing_ = false;
  TOutlineFont font_;
  // The colour last sent: sending the same colour again with colour
  // material on would cut the batch of faces the driver collects.
  mutable std::array<std::uint8_t, 4> sentColour_{};
  mutable bool colourSent_ = false;
  bool renderGuard_ = false;
  bool faceBatchOpen_ = false;
  // Counts the loads and releases of drawing elements.
  std::uint64_t contentSerial_ = 0;
  TViewMatrices captured_;
  TViewMatrix viewRotation_ = ViewIdentity();
  double originDepth_ = 0;
  TPoint3D towardViewer_{0, 0, 1};
  TPoint3D screenRight_{0, 1, 0};
  std::array<TPoint3D, 4> selectionQuad_{};
  TMatrix4 fitRotation_ = IdentityMatrix4;
  bool freeRotation_ = false;
  TGlMatrix freeRotationMatrix_{};
  TGlMatrix horizontalOrbit_{};
  TGlMatrix verticalOrbit_{};
  TPoint3D pivot_;
  std::array<TPoint3D, 2> spotDirections_{{{0, -1, -0.3}, {0, -1, -0.3}}};
  bool showSelectionQuad_ = false;
  bool showSpacingMarks_ = false;

  // Picking.
  std::vector<std::uint32_t> selectBuffer_;
  std::vector<tj_pick> pickTable_;  // entries 1..40000; 0 unused
  std::int32_t pickCount_ = 0;
  std::uint16_t pickMask_ = kDefaultPickMask;
  std::vector<std::int32_t> hits_;
  std::int32_t lastPick_ = -1;
  // Projection times model-view of the pass running.
  TViewMatrix pickClip_ = ViewIdentity();
  // The face trees of the drawings, by drawing index, with what each was built from.
  struct TFaceTreeSlot {
    const tj_drawing* Drawing = nullptr;
    const tj_element* Elements = nullptr;
    std::size_t ElementCount = 0;
    std::uint64_t ContentSerial = 0;
    std::unique_ptr<TFacePickTree> Tree;
  };
  std::vector<TFaceTreeSlot> faceTrees_;
};

}  // namespace zo
