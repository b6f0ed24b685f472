/*
 * Clicks the buttons and sliders of the view's control panel with synthetic mouse events and
 * checks what the scene, the OpenGL panel and the settings hold afterwards. A press reaches a
 * button of drive_, which changes the scene behind it, and the paint count of gl_ shows whether a
 * redraw followed. The later tests hook a callback into gl_ instead, so that a drag or click on
 * the drawing itself reaches the scene's zoom or pick. The settings outlive a single test, so the
 * fixture copies them before the window is shown and puts them back at the end.
 */
#include <cmath>

#include "ViewFixture.h"
#include "app/AppSettings.h"
#include "scene/gui/ViewPreset.h"

namespace zo::test {
namespace {

class DrivePanel : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // A skip in the base SetUp only leaves that function, so this one has to stop by itself before
    // it touches the window.
    if (IsSkipped()) return;
    saved_ = AppSettings();
    Show(true);
  }
  void TearDown() override {
    // TearDown runs after a skipped SetUp too. Without the test, a saved_ that was never filled
    // would overwrite the settings.
    if (!IsSkipped()) AppSettings() = saved_;
    ViewFixture::TearDown();
  }

  // Sends a full click, press and release, to the middle of the button; a button that toggles
  // therefore changes once per call.
  void Press(TViewBtn button, Qt::KeyboardModifiers shift = Qt::NoModifier) {
    QTest::mouseClick(drive_->Button(button), Qt::LeftButton, shift);
  }

  TAppSettings saved_;
};

// One click and the view it must leave. With Ctrl, d225 goes from preset 1 to 11: the azimuth
// stays 45 while the elevation changes from -70 to -90.
struct PresetCase {
  TViewBtn Button;
  bool Ctrl;
  std::int32_t Preset;
  double Elevation;
  double Azimuth;
};

TEST_F(DrivePanel, DirectionButtonsApplyTheirViewPresets) {
  // Elevation and azimuth from the table of camera presets.
  const PresetCase cases[] = {
      {TViewBtn::dhig, false, 0, 0, 0},    {TViewBtn::dhig, true, 10, 0, 0},
      {TViewBtn::d225, false, 1, -70, 45}, {TViewBtn::d225, true, 11, -90, 45},
      {TViewBtn::d000, false, 8, -90, 270}, {TViewBtn::d090, false, 7, -90, 180},
      {TViewBtn::d135, false, 2, -70, 135}, {TViewBtn::d315, true, 14, -90, 315},
      {TViewBtn::d180, false, 6, -90, 90},  {TViewBtn::d270, true, 15, -90, 0},
  };
  for (const PresetCase& c : cases) {
    // The preset number is different in each row, so it is enough to name a failing case.
    SCOPED_TRACE(c.Preset);
    // Read anew for each case, because the count keeps growing; the check below wants exactly one
    // paint per click.
    const std::int32_t before = gl_->PaintCount();
    Press(c.Button, c.Ctrl ? Qt::ControlModifier : Qt::NoModifier);
    const TOJO& scene = *drive_->Scene();
    EXPECT_EQ(scene.GetViewPreset(), c.Preset);
    EXPECT_DOUBLE_EQ(scene.Elevation(), c.Elevation);
    EXPECT_DOUBLE_EQ(scene.Azimuth(), c.Azimuth);
    EXPECT_FALSE(scene.IsFreeRotation());
    EXPECT_EQ(gl_->PaintCount(), before + 1);
    // A direction button never stays down.
    EXPECT_FALSE(drive_->Button(c.Button)->isChecked());
  }
}

TEST_F(DrivePanel, ZoomAllPutsAZoomedViewBackToTheFit) {
  // Starts from a freshly fitted view, whose scale is the reference for the end of the test.
  Press(TViewBtn::dhig);
  const double fitted = drive_->Scene()->Scale();
  ASSERT_TRUE(drive_->Scene()->ZoomByInset(40));
  // An inset of 40 pulls the view back, so the scale drops. If it did not, the last check would
  // pass even with a button that does nothing.
  ASSERT_LT(drive_->Scene()->Scale(), fitted);
  Press(TViewBtn::dzmt);
  // A fit can stay pending until the next paint, so one is forced before the scale is read.
  gl_->RedrawNow();
  EXPECT_NEAR(drive_->Scene()->Scale(), fitted, fitted * 1e-9);
}

// The shading button alternates: from wire to shaded, then hidden line, then shaded again. Coming
// from textured mode it starts at shaded, not at hidden line.
TEST_F(DrivePanel, RenderModeButtonsFollowTheScene) {
  TOJO& scene = *drive_->Scene();
  EXPECT_TRUE(drive_->IsButtonDown(TViewBtn::dnor));
  Press(TViewBtn::dsha);
  EXPECT_TRUE(scene.IsShadedMode());
  Press(TViewBtn::dsha);
  EXPECT_TRUE(scene.IsHiddenLineMode());
  Press(TViewBtn::dsha);
  EXPECT_TRUE(scene.IsShadedMode());
  EXPECT_TRUE(drive_->IsButtonDown(TViewBtn::dsha));
  EXPECT_FALSE(drive_->IsButtonDown(TViewBtn::dnor));
  Press(TViewBtn::dren);
  EXPECT_TRUE(scene.IsTexturedMode());
  Press(TViewBtn::dsha);
  EXPECT_TRUE(scene.IsShadedMode());
  Press(TViewBtn::dnor);
  EXPECT_TRUE(scene.IsWireMode());
  // Pressing the down mode again, or putting it up from code, keeps it down.
  Press(TViewBtn::dnor);
  // Changes the button behind the panel's back, without a click; the panel has to put it down
  // again, since one render mode is in force at any time.
  drive_->Button(TViewBtn::dnor)->setChecked(false);
  EXPECT_TRUE(drive_->IsButtonDown(TViewBtn::dnor));
  EXPECT_FALSE(drive_->IsButtonDown(TViewBtn::dsha));
  EXPECT_FALSE(drive_->IsButtonDown(TViewBtn::dren));
}

TEST_F(DrivePanel, OneToolAtMostAndReleaseKeepsTheMode) {
  Press(TViewBtn::dzoo);
  EXPECT_TRUE(drive_->IsButtonDown(TViewBtn::dzoo));
  Press(TViewBtn::dpan);
  EXPECT_TRUE(drive_->IsButtonDown(TViewBtn::dpan));
  EXPECT_FALSE(drive_->IsButtonDown(TViewBtn::dzoo));
  // A second click on the tool in use puts it up and leaves no tool down.
  Press(TViewBtn::dpan);
  EXPECT_FALSE(drive_->IsButtonDown(TViewBtn::dpan));

  // Leaves the wire mode of the start, so that a release which reset the mode would be noticed.
  Press(TViewBtn::dsha);
  drive_->StartWheelZoom(30);
  EXPECT_TRUE(drive_->IsButtonDown(TViewBtn::dzoomrt));
  EXPECT_EQ(drive_->GetWheelZoom(), 30);
  drive_->ReleaseTools();
  EXPECT_FALSE(drive_->IsButtonDown(TViewBtn::dzoomrt));
  EXPECT_EQ(drive_->GetWheelZoom(), 0);
  EXPECT_TRUE(drive_->IsButtonDown(TViewBtn::dsha));
}

TEST_F(DrivePanel, LightSlidersSetTheLevelsAndTheSettings) {
  // The member pointers name the level and the setting that belong to a slider, so one loop can
  // check all three.
  struct SliderCase {
    std::int32_t Index;
    std::int32_t Position;
    double TLightLevels::*Level;
    std::int32_t TAppSettings::*Setting;
  };
  const SliderCase cases[] = {{0, 12, &TLightLevels::Ambient, &TAppSettings::LuceDiffusa},
                              {1, 2, &TLightLevels::Light1, &TAppSettings::Luce1},
                              {2, 20, &TLightLevels::Light2, &TAppSettings::Luce2}};
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(c.Index);
    // A copy, so that moving the slider cannot change the values compared against.
    const TLightLevels before = drive_->Scene()->GetLightLevels();
    std::int32_t paints = gl_->PaintCount();
    // A Qt slider reports only a changed value; starting on the target position would test
    // nothing.
    ASSERT_NE(drive_->TrackBar(c.Index)->value(), c.Position);
    drive_->TrackBar(c.Index)->setValue(c.Position);
    const TLightLevels& after = drive_->Scene()->GetLightLevels();
    // The position is taken over unscaled: 12 on the first bar gives an ambient level of 12 and
    // the same number in the settings.
    EXPECT_DOUBLE_EQ(after.*c.Level, c.Position);
    EXPECT_EQ(AppSettings().*c.Setting, c.Position);
    // The other two levels stay.
    EXPECT_DOUBLE_EQ(after.Ambient + after.Light1 + after.Light2 - after.*c.Level,
                     before.Ambient + before.Light1 + before.Light2 - before.*c.Level);
    EXPECT_EQ(gl_->PaintCount(), paints + 1);
    // The same position again neither changes the scene nor redraws.
    paints = gl_->PaintCount();
    // Calls the handler directly, because setValue with an unchanged value would emit no signal
    // and never get there.
    drive_->TrackChange(c.Index, c.Position);
    EXPECT_EQ(gl_->PaintCount(), paints);
  }
  // The ambient bar stops at 8, the others at 1.
  EXPECT_EQ(drive_->TrackBar(0)->minimum(), 8);
  EXPECT_EQ(drive_->TrackBar(1)->minimum(), 1);
  EXPECT_EQ(drive_->TrackBar(2)->maximum(), 20);
}

TEST_F(DrivePanel, HeldButtonsRepeatAfter400ThenEvery100Milliseconds) {
  TViewButton* button = drive_->Button(TViewBtn::dzmt);
  int repeats = 0;
  QObject::connect(button, &TViewButton::Repeated, [&repeats] { ++repeats; });
  const std::int32_t before = gl_->PaintCount();
  QTest::mousePress(button, Qt::LeftButton);
  EXPECT_TRUE(button->RepeatTimer().isActive());
  EXPECT_EQ(button->RepeatTimer().interval(), 400);
  // The macro runs the event loop, without which the timer could not fire. Two repeats need about
  // 400 + 100 milliseconds; the 5000 only leave room for a slow machine.
  QTRY_VERIFY_WITH_TIMEOUT(repeats >= 2, 5000);
  EXPECT_EQ(button->RepeatTimer().interval(), 100);
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_FALSE(button->RepeatTimer().isActive());
  // The panel acts on the press only.
  EXPECT_EQ(gl_->PaintCount(), before + 1);
  // Direction buttons do not repeat.
  QTest::mousePress(drive_->Button(TViewBtn::dhig), Qt::LeftButton);
  EXPECT_FALSE(drive_->Button(TViewBtn::dhig)->RepeatTimer().isActive());
  QTest::mouseRelease(drive_->Button(TViewBtn::dhig), Qt::LeftButton);
}

// With no drawing panel attached, clicks leave the preset and the render mode alone, but
// OnMouseDown still reports each button in order.
TEST_F(DrivePanel, WithoutADrawPanelNothingActsButTheEventFires) {
  TLvDrivePanel lone(nullptr, folder_.path().string() + "/");
  lone.show();
  std::vector<TViewBtn> fired;
  lone.OnMouseDown = [&fired](Qt::MouseButton, Qt::KeyboardModifiers, TViewBtn button) { fired.push_back(button); };
  const std::uint8_t preset = lone.Scene()->GetViewPreset();
  QTest::mouseClick(lone.Button(TViewBtn::d045), Qt::LeftButton);
  QTest::mouseClick(lone.Button(TViewBtn::dsha), Qt::LeftButton);
  EXPECT_EQ(lone.Scene()->GetViewPreset(), preset);
  EXPECT_TRUE(lone.Scene()->IsWireMode());
  EXPECT_EQ(fired, (std::vector<TViewBtn>{TViewBtn::d045, TViewBtn::dsha}));
}

TEST_F(DrivePanel, VisibleSetsAndDistancesPlaceTheControls) {
  // One bit per button number: 0x1FF has bits 0 to 8 set, so the first nine buttons show and the
  // rest hide.
  drive_->SetVisibleButtons(0x1FF);
  drive_->SetVisibleTracks(0);
  for (std::int32_t i = 0; i < kViewButtonCount; ++i) {
    EXPECT_EQ(drive_->Button(static_cast<TViewBtn>(i))->isVisible(), i < 9) << i;
  }
  for (std::int32_t j = 0; j < kTrackBarCount; ++j) EXPECT_FALSE(drive_->TrackBar(j)->isVisible());
  // s = 14, L = 5, T = 5: the compass, then the tools 5 pixels lower.
  EXPECT_EQ(drive_->Button(TViewBtn::d045)->geometry(), QRect(33, 5, 14, 14));
  // x is L + s = 5 + 14 = 19; y is four rows below the top plus the gap, 5 + 4 * 14 + 5 = 66.
  EXPECT_EQ(drive_->Button(TViewBtn::dpanrt)->geometry(), QRect(19, 66, 14, 14));
  // The bars are hidden by the zero mask, yet they are still given their place.
  EXPECT_EQ(drive_->TrackBar(1)->geometry(), QRect(5, 113, 40, 18));
  // Only T changes, from 5 to 7, so the button moves down by 2 and keeps its x.
  drive_->SetTopDistance(7);
  EXPECT_EQ(drive_->Button(TViewBtn::d045)->geometry(), QRect(33, 7, 14, 14));
}

// A rubber band dragged over half the panel's width and height, handed to
// the scene's zoom window, shows half the world window.
TEST_F(DrivePanel, RubberBandZoomHalvesTheWorldWindow) {
  Press(TViewBtn::dhig);
  // The world window is brought up to date by a notice posted after the paint, so it must be
  // delivered before the sizes are read.
  QCoreApplication::processEvents();
  const double width = draw_->World_x2 - draw_->World_x1, height = draw_->World_y2 - draw_->World_y1;
  draw_->SetDragOnly();
  gl_->SetForeProcess(
      [this](TLvOglPanel& panel) {
        TOglMouseState state;
        panel.GetMouseState(state);
        // The callback also runs for the press and the moves; zooming then would use an unfinished
        // band.
        if (state.State != kMouseLeftUp) return;
        const TBandRect& band = panel.LastBand();
        drive_->Scene()->ZoomWindow(band.X1, band.Y1, band.X2, band.Y2);
        panel.RedrawNow();
      },
      nullptr);
  // From a quarter to three quarters is half of each side: on a width of 400 the band runs from
  // 100 to 300.
  const int w = gl_->width(), h = gl_->height();
  QTest::mousePress(gl_, Qt::LeftButton, Qt::NoModifier, QPoint(w / 4, h / 4));
  SendMove(gl_, QPoint(w / 2, h / 2));
  QCoreApplication::processEvents();
  SendMove(gl_, QPoint(3 * w / 4, 3 * h / 4));
  QCoreApplication::processEvents();
  QTest::mouseRelease(gl_, Qt::LeftButton, Qt::NoModifier, QPoint(3 * w / 4, 3 * h / 4));
  QCoreApplication::processEvents();
  // The 2 percent allow for band corners that fall on whole pixels.
  EXPECT_NEAR(draw_->World_x2 - draw_->World_x1, width / 2, width * 0.02);
  EXPECT_NEAR(draw_->World_y2 - draw_->World_y1, height / 2, height * 0.02);
}

// A click on the cube's middle picks it; a click on the empty corner nothing.
TEST_F(DrivePanel, AClickPicksTheDrawingUnderIt) {
  Press(TViewBtn::dhig);
  TOJO& scene = *drive_->Scene();
  scene.SetPickMask(0xFFFF);
  std::vector<std::int32_t> hits;
  gl_->SetForeProcess(
      [&scene, &hits](TLvOglPanel& panel) {
        TOglMouseState state;
        panel.GetMouseState(state);
        // Skips the release, so that each click adds exactly one entry to hits.
        if (state.State != kMouseLeftDown) return;
        bool changed = false;
        scene.PickAt(state.X, state.Y, 1, changed);
        hits.push_back(scene.GetPickHitCount());
      },
      nullptr);
  QTest::mouseClick(gl_, Qt::LeftButton, Qt::NoModifier, QPoint(gl_->width() / 2, gl_->height() / 2));
  // Not (0, 0), which QTest would take as no position and replace by the middle, right on the
  // cube.
  QTest::mouseClick(gl_, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_GT(hits[0], 0);
  EXPECT_EQ(hits[1], 0);
  EXPECT_FALSE(IsScenePainting());
}

// The side-detail view's preset switch: a new preset (or a forced one)
// resets the rotation and fits; the same preset only redraws.
TEST_F(DrivePanel, SetViewPresetChangesOnlyANewOrForcedPreset) {
  TOJO& scene = *drive_->Scene();
  ASSERT_TRUE(SetViewPreset(drive_, 5, false));
  EXPECT_EQ(scene.GetViewPreset(), 5);
  EXPECT_DOUBLE_EQ(scene.Elevation(), -90);
  // Zooms out from the fit, so that a later fit shows as a larger scale and a plain redraw as an
  // unchanged one.
  ASSERT_TRUE(scene.ZoomByInset(20));
  const double zoomed = scene.Scale();
  const std::int32_t paints = gl_->PaintCount();
  // False means that the preset was not applied again; the view is still painted once.
  EXPECT_FALSE(SetViewPreset(drive_, 5, false));
  EXPECT_EQ(gl_->PaintCount(), paints + 1);
  EXPECT_DOUBLE_EQ(scene.Scale(), zoomed);
  EXPECT_TRUE(SetViewPreset(drive_, 5, true));
  EXPECT_GT(scene.Scale(), zoomed);

  TLvDrivePanel lone(nullptr, folder_.path().string() + "/");
  // Forcing does not help without a drawing panel or without any control panel: both calls are
  // refused.
  EXPECT_FALSE(SetViewPreset(&lone, 3, true));
  EXPECT_FALSE(SetViewPreset(nullptr, 3, true));
}

}  // namespace
}  // namespace zo::test
