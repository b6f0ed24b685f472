/*
 * Drives a scene object through its public calls and reads the resulting state back, without
 * creating an OpenGL context. Drawings are written as small CXF files and added to the scene. A
 * panel size is then attached, because readiness, scale and pan depend on it. Two recording
 * doubles take the calls the scene makes to its owner and its GL panel, so button presses, timer
 * switches and repaints can be checked afterwards. Which scene is on screen is known across scene
 * objects, and the light levels go through the application settings, so some tests use a second
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"
#include "app/AppSettings.h"

namespace zo::test {
namespace {

// Keeps the mode buttons in order of arrival, repeats included, while the timer flag holds only
// the last request.
class RecordingOwner : public TSceneOwner {
 public:
  void SetModeButtonDown(TSceneModeButton button) override { buttons.push_back(button); }
  void SetAnimationTimer(bool enabled) override { timer = enabled; }

  std::vector<TSceneModeButton> buttons;
  bool timer = false;
};

// Counts repaint requests and refuses to make a context current. A test can clear the active flag
// to act as a form that has lost the focus.
class RecordingPanel : public TSceneGlPanel {
 public:
  void Invalidate() override { ++repaints; }
  bool IsFormActive() const override { return active; }
  bool MakeCurrent() override { return false; }
  void DoneCurrent() override {}

  int repaints = 0;
  bool active = true;
};

TEST_F(SceneTest, ANewOrClearedSceneHoldsNothing) {
  // The first pass sees a new scene. It then fills and clears that scene, so the second pass puts
  // the same expectations to a cleared one.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(scene.DrawingCount(), 0);
    EXPECT_FALSE(scene.IsReady());
    EXPECT_EQ(scene.FindDrawingByTag(0), -1);
    EXPECT_EQ(scene.GetDrawing(0), nullptr);
    EXPECT_EQ(scene.GetDrawingTag(0), -1);
    EXPECT_EQ(scene.GetDrawingKind(0), 0);
    // No selection reads as -1 for an element but as 0 for a marker, so the two need different
    // tests for "none".
    EXPECT_EQ(scene.GetSelectedElement(), -1);
    EXPECT_EQ(scene.GetSelectedMarker(), 0);
    EXPECT_EQ(scene.GetViewPreset(), 1);
    for (std::int32_t hook = 1; hook <= kSceneHookCount; ++hook) ASSERT_EQ(scene.HookElement(hook), -1);
    const TSceneExtents& extents = scene.SceneExtents();
    // The empty box is inside out, its minimum far above its maximum, so taking the smaller and
    // larger value with a first point gives that point for both.
    EXPECT_EQ(extents.Min.x, 2147483647.0);
    EXPECT_EQ(extents.Max.z, -2147483647.0);
    EXPECT_TRUE(scene.IsWireMode());

    WriteCxf("part", {ExtentsRecord({0, 0, 0}, {1, 1, 1})});
    ASSERT_EQ(scene.AddDrawing(RequestFor("part")), 0);
    scene.AddPlacedElement(-1, {});
    scene.AddNode(-1, 1, {}, 0, 0, 0, nullptr);
    scene.ClearScene();
    // The checks at the head of the loop do not count elements and nodes, so their removal is
    // checked here.
    EXPECT_EQ(scene.PlacedElementCount(), 0);
    EXPECT_EQ(scene.NodeCount(), 0);
  }
}

TEST_F(SceneTest, TheSceneIsReadyWithADrawingOnAPanelOfTwentyPixels) {
  WriteCxf("part", {ExtentsRecord({0, 0, 0}, {1, 1, 1})});
  ASSERT_EQ(scene.AddDrawing(RequestFor("part")), 0);
  struct Case {
    std::int32_t width, height;
    bool ready;
  };
  // Both sides must reach 20 pixels: 19 fails on either side even when the other is 200.
  for (const Case& c : {Case{19, 200, false}, Case{20, 20, true}, Case{200, 19, false}, Case{640, 480, true}}) {
    scene.AttachGlPanel(nullptr, {}, c.width, c.height, false);
    EXPECT_EQ(scene.IsReady(), c.ready) << c.width << " x " << c.height;
    // The viewport takes the new size even when it is too small for the scene to be ready.
    EXPECT_EQ(scene.GetViewport().Width, c.width);
  }
}

TEST_F(SceneTest, LightLevelsAboveZeroAreTakenAndWrittenBackRounded) {
  const SettingsKeeper keeper;
  AppSettings().LuceDiffusa = 11;
  AppSettings().Luce1 = 3;
  AppSettings().Luce2 = 4;
  // The levels are expected straight after construction, so the settings have to be filled before
  // this line.
  TOJO fresh(compiler, nullptr);
  EXPECT_EQ(fresh.GetLightLevels().Ambient, 11);
  EXPECT_EQ(fresh.GetLightLevels().Light2, 4);

  // Zero and negative levels leave their light alone, so only the 12 is taken and only Luce1
  // changes in the settings.
  fresh.SetLightLevels(0, 12, -1);
  EXPECT_EQ(fresh.GetLightLevels().Ambient, 11);
  EXPECT_EQ(fresh.GetLightLevels().Light1, 12);
  EXPECT_EQ(fresh.GetLightLevels().Light2, 4);
  EXPECT_EQ(AppSettings().Luce1, 12);
  EXPECT_EQ(AppSettings().LuceDiffusa, 11);
  fresh.SetLightLevels(6.5, 7.5, 2.4);
  EXPECT_EQ(fresh.GetLightLevels().Ambient, 6.5);
  // The scene keeps the fractions and the settings get whole numbers, with halves going to the
  // even neighbour: 6.5 becomes 6 and 7.5 becomes 8.
  EXPECT_EQ(AppSettings().LuceDiffusa, 6);
  EXPECT_EQ(AppSettings().Luce1, 8);
  EXPECT_EQ(AppSettings().Luce2, 2);
}

TEST(SceneModes, LitModesHideTheHelpersAndTheWireModeBringsThemBack) {
  TempFolder folder;
  TDxfCompiler compiler;
  RecordingOwner owner;
  TOJO scene(compiler, &owner);
  // One helper is switched off and two on, so the return to wire mode can be seen to restore these
  // choices and not simply show everything.
  scene.SetShowMarkers(false);
  scene.SetShowAxisGlyph(true);
  scene.SetShowSelectionAxes(true);
  scene.SelectMarker(2);  // not ready: ignored

  scene.SetModeShaded();
  EXPECT_TRUE(scene.IsShadedMode());
  EXPECT_TRUE(scene.IsLitMode());
  EXPECT_FALSE(scene.DrawsOutlines());
  EXPECT_FALSE(scene.ShowsAxisGlyph());
  EXPECT_FALSE(scene.ShowsSelectionAxes());
  EXPECT_FALSE(scene.ShowsNodes());
  EXPECT_FALSE(scene.ShowsPlacedElements());
  scene.SetModeHiddenLine();
  EXPECT_TRUE(scene.IsHiddenLineMode());
  EXPECT_TRUE(scene.DrawsOutlines());
  scene.SetModeTextured();
  EXPECT_TRUE(scene.IsTexturedMode());
  EXPECT_FALSE(scene.ShowsKind3Drawings());

  scene.SetModeWire();
  EXPECT_TRUE(scene.IsWireMode());
  EXPECT_FALSE(scene.ShowsMarkers());
  EXPECT_TRUE(scene.ShowsAxisGlyph());
  EXPECT_TRUE(scene.ShowsSelectionAxes());
  EXPECT_TRUE(scene.ShowsNodes());
  // Hidden-line mode reports the Shaded button as well, so four mode changes give two Shaded
  // entries in a row.
  EXPECT_EQ(owner.buttons, (std::vector<TSceneModeButton>{TSceneModeButton::Shaded, TSceneModeButton::Shaded,
                                                           TSceneModeButton::Textured, TSceneModeButton::Wire}));
}

TEST_F(SceneTest, TheSizedTagDrawingCountsOnlyAboveATenthInHeight) {
  // The limit is strict: a height of exactly 0.1 does not count, 0.11 does.
  for (const auto& [height, sized] : {std::pair{0.1, false}, std::pair{0.11, true}}) {
    scene.ClearScene();
    WriteCxf("sized", {ExtentsRecord({0, 0, 0}, {1, 1, height})});
    TDrawingRequest request = RequestFor("sized");
    request.Tag = kSizedTag;
    ASSERT_EQ(scene.AddDrawing(request), 0);
    MakeUsable();
    EXPECT_EQ(scene.HasSizedTagDrawing(), sized) << height;
    scene.SetModeTextured();
    // In textured mode the kind 3 drawings appear only while a sized drawing is present.
    EXPECT_EQ(scene.ShowsKind3Drawings(), sized);
  }
}

TEST_F(SceneTest, AFullRenderIsNeededUnlessThisSceneIsOnScreenInTheActiveForm) {
  RecordingPanel panel;
  TOJO other(compiler, nullptr);
  scene.AttachGlPanel(&panel, {}, 100, 100, false);
  EXPECT_TRUE(scene.NeedsFullRender());
  // Passing false records this scene as the one drawn on the screen, which ends the need for a
  // full render.
  scene.MarkDirty(false);
  EXPECT_FALSE(scene.NeedsFullRender());
  panel.active = false;
  EXPECT_TRUE(scene.NeedsFullRender());
  panel.active = true;
  other.MarkDirty(false);  // rendering another view takes the screen
  EXPECT_TRUE(scene.NeedsFullRender());
  EXPECT_FALSE(other.NeedsFullRender());
  scene.MarkDirty(false);
  // A change of mode cancels the drawn state that the line before has just recorded.
  scene.SetModeShaded();
  EXPECT_TRUE(scene.NeedsFullRender());
}

// A 100 x 50 x 30 box on a 260 x 160 viewport (200 x 100 usable) seen from
// above: 0.5 world units per pixel, the box starting 10 pixels in.
TEST_F(SceneTest, TheFitPutsTheBoxInsideTheMarginsAndRefitsKeepTheZoom) {
  WriteCxf("box", {ExtentsRecord({0, 0, 0}, {100, 50, 30})});
  ASSERT_EQ(scene.AddDrawing(RequestFor("box")), 0);
  scene.AttachGlPanel(nullptr, {}, 260, 160, false);
  scene.SetStandardView(0);
  scene.FitExtents();
  // Margins take 60 pixels from each side, so 100 / 200 and 50 / 100 both give 0.5. The pan is 10
  // pixels times 0.5 before the box's corner at 0.
  EXPECT_DOUBLE_EQ(scene.Scale(), 0.5);
  EXPECT_DOUBLE_EQ(scene.PanX(), -5);
  EXPECT_DOUBLE_EQ(scene.PanY(), -5);

  // Zoom and pan are factors on the fitted base: 0.5 x 2 = 1, -5 x 3 = -15 and -5 x 4 = -20.
  scene.SetZoomPan({0, 2, 3, 4});
  EXPECT_DOUBLE_EQ(scene.Scale(), 1);
  EXPECT_DOUBLE_EQ(scene.PanX(), -15);
  EXPECT_DOUBLE_EQ(scene.PanY(), -20);
  // Twice the panel: the base halves, the factors stay.
  scene.AttachGlPanel(nullptr, {}, 460, 260, true);
  // The usable area is now 400 x 200, so the base scale is 0.25 and the base pan -2.5. The factors
  // 2 and 3 make 0.5 and -7.5.
  EXPECT_DOUBLE_EQ(scene.Scale(), 0.5);
  EXPECT_DOUBLE_EQ(scene.PanX(), -7.5);
  const TZoomPan view = scene.GetZoomPan();
  EXPECT_EQ(view.Zoom, 2);
  EXPECT_EQ(view.PanFactorY, 4);

  // Preset 5 looks from -Y: x across, z up; 0.3 units per pixel for z.
  scene.SetStandardView(5);
  scene.AttachGlPanel(nullptr, {}, 260, 160, false);
  scene.FitExtents();
  // The larger scale wins so that both directions fit: 0.5 for x over 0.3 for z.
  EXPECT_NEAR(scene.Scale(), 0.5, 1e-12);
  // A width of 60 passes the 20 pixel limit, but the margins use all of it, and the fit leaves the
  // scene not ready.
  scene.AttachGlPanel(nullptr, {}, 60, 200, false);
  scene.FitExtents();
  EXPECT_FALSE(scene.IsReady());
}

TEST(SceneViews, PresetsSetTheirAngles) {
  TDxfCompiler compiler;
  TOJO scene(compiler, nullptr);
  struct Case {
    std::int32_t preset;
    double elevation, azimuth;
    std::int32_t kind;
  };
  // Presets 0, 20 and 23 share their angles; only the projection kind sets 20 apart.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{3, -70, 225, 0}, Case{9, 180, 0, 0}, Case{12, -90, 135, 1},
                        Case{19, 0, 180, 1}, Case{20, 0, 0, 2}, Case{22, 0, -90, 0}, Case{23, 0, 0, 0}}) {
    scene.SetStandardView(c.preset);
    EXPECT_EQ(scene.Elevation(), c.elevation) << c.preset;
    EXPECT_EQ(scene.Azimuth(), c.azimuth) << c.preset;
    EXPECT_EQ(TOJO::ProjectionKind(c.preset), c.kind) << c.preset;
  }
}

TEST(SceneTrackball, SpherePointsOfWindowPositions) {
  struct Case {
    std::int32_t x, y;
    TPoint3D point;
  };
  // At x = 75 the offset is 0.5 and the height before scaling is sqrt(0.5), about 0.707. Dividing
  // by the length sqrt(0.75) puts the point on the unit sphere at about (0.577, 0, 0.816). Window
  // y grows downwards, so y = 0 gives +1.
  const double h = std::sqrt(0.5);
  for (const Case& c : {Case{50, 50, {0, 0, 1}}, Case{100, 50, {1, 0, 0}}, Case{50, 0, {0, 1, 0}},
                        Case{75, 50, {0.5 / std::sqrt(0.25 + 0.5), 0, h / std::sqrt(0.25 + 0.5)}}}) {
    const TPoint3D p = TOJO::TrackballPoint(c.x, c.y, 100, 100);
    EXPECT_NEAR(p.x, c.point.x, 1e-12) << c.x << "," << c.y;
    EXPECT_NEAR(p.y, c.point.y, 1e-12) << c.x << "," << c.y;
    EXPECT_NEAR(p.z, c.point.z, 1e-12) << c.x << "," << c.y;
  }
}

TEST_F(SceneTest, ATrackballClickLeavesTheViewAndADragKeepsItSpinning) {
  RecordingOwner owner;
  RecordingPanel panel;
  TOJO view(compiler, &owner);
  WriteCxf("part", {ExtentsRecord({0, 0, 0}, {1, 1, 1})});
  ASSERT_EQ(view.AddDrawing(RequestFor("part")), 0);
  view.AttachGlPanel(&panel, {}, 100, 100, false);

  view.TrackballMouseDown(2, 50, 50);  // only the left button
  EXPECT_FALSE(view.IsTrackballActive());
  view.TrackballMouseDown(1, 50, 50);
  // No move came between press and release, so there is no step to go on turning with.
  view.TrackballMouseUp(1, 50, 50);
  EXPECT_FALSE(view.IsTrackballActive());
  EXPECT_EQ(view.TrackballStepAngle(), 0);
  view.AnimationTimerEvent();
  EXPECT_FALSE(owner.timer);
  EXPECT_EQ(panel.repaints, 1);

  // From the centre to the right edge: the sphere points (0,0,1) and (1,0,0)
  // are sqrt(2) apart, about the axis (0,0,1) x (1,0,0) = (0,1,0).
  view.TrackballMouseDown(1, 50, 50);
  view.TrackballMouseMove(100, 50);
  // The step angle is 90 times the straight distance between the points, about 127.28 degrees, not
  // the 90 degrees between their directions.
  EXPECT_NEAR(view.TrackballStepAngle(), 90 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(view.TrackballStepAxis().y, 1, 1e-12);
  EXPECT_TRUE(owner.timer);
  // The step of the last move outlives the release, which is what keeps the view turning.
  view.TrackballMouseUp(1, 100, 50);
  EXPECT_TRUE(view.IsTrackballSpinning());
  for (int tick = 0; tick < 3; ++tick) view.AnimationTimerEvent();
  EXPECT_TRUE(owner.timer);
  EXPECT_EQ(panel.repaints, 4);
  view.ResetRotation();
  EXPECT_FALSE(owner.timer);
  EXPECT_FALSE(view.IsTrackballActive());
  EXPECT_EQ(view.AccumulatedRotation()[0], 1);
  // A tick that arrives after the reset must not ask for a repaint, so the count stays at 4.
  view.AnimationTimerEvent();
  EXPECT_EQ(panel.repaints, 4);
}

}  // namespace
}  // namespace zo::test
