#pragma once
// The 3-D scene of one view: the part drawings placed in it (loaded from
// their compiled drawings, every coordinate already placed), the nodes,
// placed elements and markers added on top of them, the view values, render
// modes, display options, light levels and the trackball drag. Record lists
// are 0-based and may hold empty slots; an absent record is answered with
// false, -1 or null. Only rendering needs an OpenGL context.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"
#include "drawing/DxfCompiler.h"
#include "scene/LayerFinish.h"
#include "scene/ScenePanels.h"
#include "scene/TjRecords.h"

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
struct TPlacedElementSpec {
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
struct TDrawingSpec {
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

// Whether DXF folder + base name + ".dxf" or compiled folder + base name +
// ".cxf" exists (a name differing only in case counts).
bool DrawingFileExists(std::string_view name, std::string_view dxfFolder, std::string_view cxfFolder);

class TOJO {
 public:
  // The compiler brings drawings up to date; the owner may be null.
  TOJO(TDxfCompiler& compiler, TSceneOwner* owner);
  ~TOJO();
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
  std::int32_t AddDrawing(const TDrawingSpec& spec);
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
  void AddPlacedElement(std::int32_t index, const TPlacedElementSpec& spec);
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
};

}  // namespace zo
