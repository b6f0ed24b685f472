// The camera of a scene worked out without OpenGL: where each preset puts
// the viewer, the projections through the captured view, the fit of the
// projected scene and every navigation step, against values worked out by
// hand from the view values.

#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"

namespace zo::test {
namespace {

constexpr double kSin70 = 0.93969262078590838, kCos70 = 0.34202014332566873;
constexpr double kHalf = 0.70710678118654752;

class CameraTest : public SceneTest {
 protected:
  // A 100 x 50 x 30 box from the origin on a 400 x 300 panel.
  void SetUp() override { Load({0, 0, 0}, {100, 50, 30}, 400, 300); }

  void Load(const TPoint3D& low, const TPoint3D& high, std::int32_t width, std::int32_t height) {
    scene.ClearScene();
    WriteCxf("box", {ExtentsRecord(low, high), FaceRecord(0, low, {high.x, low.y, low.z}, high, {low.x, high.y, high.z})});
    ASSERT_EQ(scene.AddDrawing(RequestFor("box")), 0);
    scene.AttachGlPanel(nullptr, {}, width, height, false);
  }

  void Capture() { scene.CaptureViewMatrices(scene.ViewMatricesFor(false, 0, 0, 0, 0)); }

  void View(std::int32_t preset) {
    scene.SetStandardView(preset);
    scene.FitExtents();
    Capture();
  }

  // Window point of a world point, y from the top.
  std::array<double, 2> Window(const TPoint3D& p) const {
    double wx = 0, wy = 0, wz = 0;
    EXPECT_TRUE(scene.ProjectPoint(p.x, p.y, p.z, wx, wy, wz));
    return {wx, wy};
  }
};

void ExpectCameraPoint(const TPoint3D& actual, const TPoint3D& expected, double tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Where every preset puts the viewer and which world direction runs to the
// right of the screen, from the table of view descriptions.
TEST_F(CameraTest, EveryPresetLooksFromItsSideWithItsScreenAxes) {
  struct Case {
    std::int32_t preset;
    TPoint3D towardViewer;
    TPoint3D right;
  };
  const double s = kSin70 * kHalf;
  const Case cases[] = {
      {0, {0, 0, 1}, {1, 0, 0}},
      {1, {-s, -s, kCos70}, {kHalf, -kHalf, 0}},
      {2, {-s, s, kCos70}, {-kHalf, -kHalf, 0}},
      {3, {s, s, kCos70}, {-kHalf, kHalf, 0}},
      {4, {s, -s, kCos70}, {kHalf, kHalf, 0}},
      {5, {0, -1, 0}, {1, 0, 0}},
      {6, {-1, 0, 0}, {0, -1, 0}},
      {7, {0, 1, 0}, {-1, 0, 0}},
      {8, {1, 0, 0}, {0, 1, 0}},
      {9, {0, 0, -1}, {1, 0, 0}},
      {10, {0, 0, 1}, {1, 0, 0}},
      {11, {-kHalf, -kHalf, 0}, {kHalf, -kHalf, 0}},
      {12, {-kHalf, kHalf, 0}, {-kHalf, -kHalf, 0}},
      {13, {kHalf, kHalf, 0}, {-kHalf, kHalf, 0}},
      {14, {kHalf, -kHalf, 0}, {kHalf, kHalf, 0}},
      {15, {0, -1, 0}, {1, 0, 0}},
      {16, {-1, 0, 0}, {0, -1, 0}},
      {17, {0, 1, 0}, {-1, 0, 0}},
      {18, {1, 0, 0}, {0, 1, 0}},
      {19, {0, 0, 1}, {-1, 0, 0}},
      {20, {0, 0, 1}, {1, 0, 0}},
      {21, {0, 0, 1}, {0, -1, 0}},
      {22, {0, 0, 1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    View(c.preset);
    const std::string what = "preset " + std::to_string(c.preset);
    // A perspective view's axes are taken at the target point, where the
    // eye looks straight at it.
    ExpectCameraPoint(scene.TowardViewerAxis(), c.towardViewer, 1e-6, what);
    ExpectCameraPoint(scene.ScreenRightAxis(), c.right, 1e-6, what);
  }
}

TEST_F(CameraTest, OrthographicPresetsMapTheFittedBoxOntoKnownPixels) {
  // Plan view: 340 x 240 usable pixels, scale max(100 / 340, 50 / 240), the
  // box 10 pixels from the left and bottom edges.
  View(0);
  const double s = 100.0 / 340;
  EXPECT_DOUBLE_EQ(scene.Scale(), s);
  const auto origin = Window({0, 0, 0});
  EXPECT_NEAR(origin[0], 10, 1e-9);
  EXPECT_NEAR(origin[1], 290, 1e-9);
  const auto corner = Window({100, 50, 30});
  EXPECT_NEAR(corner[0], 350, 1e-9);
  EXPECT_NEAR(corner[1], 300 - 10 - 50 / s, 1e-9);
  // The window depth of the origin, halfway into the +-200 depth range.
  EXPECT_NEAR(scene.GetOriginDepth(), 0.5, 1e-12);

  // From -Y: x across, z up; 30 units of height over 240 pixels lose to
  // 100 units of width over 340.
  View(5);
  const auto top = Window({100, 0, 30});
  EXPECT_NEAR(top[0], 350, 1e-9);
  EXPECT_NEAR(top[1], 290 - 30 / s, 1e-9);

  // Unprojecting a projected point gives it back.
  View(3);
  double wx = 0, wy = 0, wz = 0, x = 0, y = 0, z = 0;
  ASSERT_TRUE(scene.ProjectPoint(12, 34, 5, wx, wy, wz));
  ASSERT_TRUE(scene.UnprojectPoint(wx, wy, wz, x, y, z));
  ExpectCameraPoint({x, y, z}, {12, 34, 5}, 1e-9, "round trip");
}

// The rulers' world rectangle: the world under the bottom-left and top-right
// pixels, along the two axes the preset shows.
TEST_F(CameraTest, TheViewWorldRectangleFollowsThePresetsAxes) {
  struct Case {
    std::int32_t preset;
    bool answers;
  };
  for (const Case& c : {Case{0, true}, Case{5, true}, Case{6, true}, Case{21, true}, Case{1, false}, Case{12, false}}) {
    View(c.preset);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(scene.GetViewWorldRect(x1, y1, x2, y2), c.answers) << c.preset;
    if (!c.answers) continue;
    const double s = scene.Scale(), px = scene.PanX(), py = scene.PanY();
    // Pixel (0, 299) is one pixel above the bottom edge, (399, 0) the top.
    if (c.preset == 21) {
      // Turned 90 degrees, world X runs up the screen and world -Y to the
      // right; the answer is still world X, then world Y.
      EXPECT_NEAR(x1, py + s, 1e-9);
      EXPECT_NEAR(y1, -px, 1e-9);
      EXPECT_NEAR(x2, py + 300 * s, 1e-9);
      EXPECT_NEAR(y2, -(px + 399 * s), 1e-9);
      continue;
    }
    // Preset 6 looks from -X: world -Y runs to the right.
    const double sign = c.preset == 6 ? -1 : 1;
    EXPECT_NEAR(x1, sign * px, 1e-9) << c.preset;
    EXPECT_NEAR(y1, py + s, 1e-9) << c.preset;
    EXPECT_NEAR(x2, sign * (px + 399 * s), 1e-9) << c.preset;
    EXPECT_NEAR(y2, py + 300 * s, 1e-9) << c.preset;
  }
}

TEST_F(CameraTest, DepthRangesAndEyeDistancesFollowTheSceneSize) {
  struct Case {
    TPoint3D high;
    std::int32_t preset;
    double depth;  // orthographic half-range, or eye distance to the target
  };
  for (const Case& c : {Case{{2, 1, 1}, 3, 20}, Case{{8000, 10, 10}, 3, 10000}, Case{{40, 20, 10}, 0, 80},
                        Case{{100, 50, 30}, 12, 280}, Case{{100, 50, 30}, 15, 175}, Case{{100, 50, 30}, 10, 175}}) {
    Load({0, 0, 0}, c.high, 400, 300);
    View(c.preset);
    const TViewMatrices& view = scene.CapturedView();
    if (TOJO::ProjectionKind(c.preset) == 0) {
      EXPECT_NEAR(view.Projection[10], -1 / c.depth, 1e-15) << c.preset;
      continue;
    }
    // The eye looks at the target (half the box, 0.3 of its height) from
    // the given distance.
    const TPoint3D target{c.high.x * 0.5, c.high.y * 0.5, c.high.z * 0.3};
    const auto& m = view.ModelView;
    const double eyeZ = m[2] * target.x + m[6] * target.y + m[10] * target.z + m[14];
    const double eyeX = m[0] * target.x + m[4] * target.y + m[8] * target.z + m[12];
    EXPECT_NEAR(eyeZ, -c.depth, 1e-9) << c.preset;
    EXPECT_NEAR(eyeX, 0, 1e-9) << c.preset;
  }
}

// Bounding rectangle of the box's eight corners in window pixels.
struct TPixelBox {
  double MinX = 1e9, MinY = 1e9, MaxX = -1e9, MaxY = -1e9;
};

TEST_F(CameraTest, TheProjectedFitLeavesTheMarginOfItsPreset) {
  const auto fit = [this](const TPoint3D& high, std::int32_t preset) {
    Load({0, 0, 0}, high, 400, 300);
    View(preset);
    // Twice, as the renderer runs it.
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_TRUE(scene.FitProjectedScene()) << preset;
      Capture();
    }
    TPixelBox box;
    for (int corner = 0; corner < 8; ++corner) {
      const auto w = Window({corner & 1 ? high.x : 0, corner & 2 ? high.y : 0, corner & 4 ? high.z : 0});
      box = {std::min(box.MinX, w[0]), std::min(box.MinY, w[1]), std::max(box.MaxX, w[0]), std::max(box.MaxY, w[1])};
    }
    return box;
  };
  // Presets with the margin by size: the box plus the margin fills the
  // tighter direction, from the left and bottom edges.
  struct Case {
    TPoint3D high;
    std::int32_t preset;
    double margin;
  };
  for (const Case& c : {Case{{100, 50, 30}, 1, 5}, Case{{5, 4, 3}, 2, 10}, Case{{50, 40, 30}, 4, 5},
                        Case{{100, 50, 30}, 15, 1}}) {
    const TPixelBox box = fit(c.high, c.preset);
    const std::string what = "preset " + std::to_string(c.preset);
    EXPECT_NEAR(box.MinX, c.margin, 1.0) << what;
    EXPECT_NEAR(300 - box.MaxY, c.margin, 1.0) << what;
    const bool fillsWidth = std::abs(box.MaxX - (400 - c.margin)) < 1.0;
    const bool fillsHeight = std::abs(box.MinY - c.margin) < 1.0;
    EXPECT_TRUE(fillsWidth || fillsHeight) << what << " " << box.MaxX << " " << box.MinY;
  }
  // The 60-pixel margin asks for a window larger than the viewport, which
  // zooms out as if the window were centred: scale x 1.25 puts the box at
  // 48..320 across (116..252 down); the second pass zooms in by 392 / 400
  // from (-12, 312), leaving 60 / 0.98 pixels left and below.
  for (const std::int32_t preset : {0, 6}) {
    const TPixelBox box = fit({100, 50, 30}, preset);
    EXPECT_NEAR(box.MinX, 60 / 0.98, 1e-6) << preset;
    EXPECT_NEAR(300 - box.MaxY, 60 / 0.98, 1e-6) << preset;
    if (preset == 0) {
      EXPECT_NEAR(box.MaxX, 60 / 0.98 + 272 / 0.98, 1e-6);
    }
  }
}

TEST_F(CameraTest, ZoomWindowZoomsInOutOrNotAtAll) {
  View(0);
  const double s = scene.Scale(), px = scene.PanX(), py = scene.PanY();
  EXPECT_FALSE(scene.ZoomWindow(100, 100, 101, 101));
  EXPECT_EQ(scene.Scale(), s);
  // In: the rectangle's lower-left pixel becomes the viewport's.
  ASSERT_TRUE(scene.ZoomWindow(300, 200, 100, 50));
  EXPECT_DOUBLE_EQ(scene.PanX(), px + 100 * s);
  EXPECT_DOUBLE_EQ(scene.PanY(), py + 100 * s);
  EXPECT_DOUBLE_EQ(scene.Scale(), s / 2);
  EXPECT_DOUBLE_EQ(scene.ZoomFactor(), 0.5);
  // Out: a rectangle twice the viewport around it doubles the scale.
  Capture();
  const double px2 = scene.PanX(), s2 = scene.Scale();
  ASSERT_TRUE(scene.ZoomWindow(-200, -150, 600, 450));
  EXPECT_DOUBLE_EQ(scene.PanX(), px2 - 200 * s2);
  EXPECT_DOUBLE_EQ(scene.Scale(), 2 * s2);
  // Two pixels in one direction are enough.
  Capture();
  EXPECT_TRUE(scene.ZoomWindow(10, 10, 12, 11));
}

TEST_F(CameraTest, ZoomingStopsBelowFiveHundredthsAcrossTheViewportButNotByRubberBand) {
  View(0);
  for (int step = 0; step < 40 && scene.CanZoomIn(); ++step) {
    ASSERT_TRUE(scene.ZoomWindow(150, 100, 250, 200));
    Capture();
  }
  ASSERT_FALSE(scene.CanZoomIn());
  const double s = scene.Scale();
  EXPECT_FALSE(scene.ZoomWindow(150, 100, 250, 200));
  EXPECT_FALSE(scene.ZoomWindow(-400, -300, 800, 600));
  EXPECT_FALSE(scene.ZoomByInset(-20));
  EXPECT_EQ(scene.Scale(), s);
  scene.SetRubberBand(true, 0, 0, 200, 150);
  scene.ZoomToRubberBand();
  EXPECT_DOUBLE_EQ(scene.Scale(), s / 2);
}

TEST_F(CameraTest, RubberBandZoomNeedsFivePixels) {
  View(0);
  const double s = scene.Scale(), px = scene.PanX(), py = scene.PanY();
  scene.SetRubberBand(true, 10, 10, 14, 14);
  scene.ZoomToRubberBand();
  EXPECT_EQ(scene.Scale(), s);
  scene.SetRubberBand(true, 10, 20, 15, 21);
  scene.ZoomToRubberBand();
  EXPECT_DOUBLE_EQ(scene.Scale(), s * 5 / 400);
  EXPECT_DOUBLE_EQ(scene.PanX(), px + 10 * s);
  EXPECT_DOUBLE_EQ(scene.PanY(), py + 279 * s);
  EXPECT_EQ(scene.GetRubberBand().X1, 15);
  EXPECT_EQ(scene.GetRubberBand().Y1, 21);
}

TEST_F(CameraTest, PanAndRealTimeStepsMoveFromTheAnchor) {
  View(0);
  const double s = scene.Scale(), px = scene.PanX(), py = scene.PanY();
  scene.Pan(0, 0, 10, -5);
  EXPECT_DOUBLE_EQ(scene.PanX(), px - 10 * s);
  EXPECT_DOUBLE_EQ(scene.PanY(), py - 5 * s);

  scene.SetRubberBand(true, 100, 100, 100, 100);
  scene.RealTimePanStep(110, 100);
  EXPECT_DOUBLE_EQ(scene.PanX(), px - 20 * s);
  EXPECT_EQ(scene.GetRubberBand().X1, 110);
  EXPECT_TRUE(scene.GetRubberBand().Active);

  // Four pixels up do nothing; five zoom in by an inset of five pixels.
  Capture();
  const double px2 = scene.PanX(), py2 = scene.PanY();
  EXPECT_FALSE(scene.RealTimeZoomStep(110, 96));
  EXPECT_EQ(scene.Scale(), s);
  EXPECT_EQ(scene.GetRubberBand().Y1, 96);
  EXPECT_TRUE(scene.RealTimeZoomStep(110, 91));
  EXPECT_DOUBLE_EQ(scene.Scale(), s * 389 / 400);
  // About the centre (200, 150) of the 400 x 300 viewport: each half loses 11 / 400 of itself.
  EXPECT_NEAR(scene.PanX(), px2 + 200 * s * 11 / 400, 1e-12);
  EXPECT_NEAR(scene.PanY(), py2 + 150 * s * 11 / 400, 1e-12);
  // Downward zooms out.
  Capture();
  const double s3 = scene.Scale();
  EXPECT_TRUE(scene.RealTimeZoomStep(110, 101));
  EXPECT_GT(scene.Scale(), s3);
}

// An inset zoom, in or out, on a viewport wider than high: every point moves
// towards or away from the viewport's centre (200, 150) by the change of
// scale, so what is in the middle stays there notch after notch.
TEST_F(CameraTest, InsetZoomsKeepTheCentreOfTheViewport) {
  View(1);
  for (const std::int32_t inset : {36, 36, 36, -36, 5}) {
    const TPoint3D p{80, 10, 20};
    const auto before = Window(p);
    const double scale = scene.Scale();
    ASSERT_TRUE(scene.ZoomByInset(inset));
    Capture();
    const double grown = scale / scene.Scale();
    const auto after = Window(p);
    EXPECT_NEAR(after[0], 200 + (before[0] - 200) * grown, 1e-6) << inset;
    EXPECT_NEAR(after[1], 150 + (before[1] - 150) * grown, 1e-6) << inset;
  }
}

TEST(SceneNavigation, WheelNotchesGiveTheInsetOfTheZoom) {
  for (const auto& [delta, amount] : {std::pair{120, 36}, {-120, -36}, {10, 3}, {15, 3}, {-15, -3}, {240, 72}}) {
    EXPECT_EQ(TOJO::WheelAmount(delta), amount) << delta;
  }
}

// A fit whose lower-left corner lands on the world origin has base pans of
// 0: the view still zooms, answers true and keeps finite factors.
TEST_F(CameraTest, ZeroBasePansNeitherDivideByZeroNorRefuseTheZoom) {
  Load({10, 10, 0}, {350, 250, 1}, 400, 300);
  View(0);
  ASSERT_EQ(scene.PanX(), 0);
  ASSERT_EQ(scene.PanY(), 0);
  ASSERT_TRUE(scene.ZoomWindow(0, 150, 200, 300));
  EXPECT_TRUE(std::isfinite(scene.PanFactorX()));
  EXPECT_TRUE(std::isfinite(scene.PanFactorY()));
  EXPECT_DOUBLE_EQ(scene.ZoomFactor(), 0.5);
}

TEST_F(CameraTest, SmallScenesAndPanels) {
  // A point-sized scene fits with scale 1.
  Load({5, 5, 5}, {5, 5, 5}, 400, 300);
  View(0);
  EXPECT_EQ(scene.Scale(), 1.0);
  // A scene too small to tell apart across the viewport keeps the fit of
  // its extents: the projected fit is refused.
  Load({0, 0, 0}, {0.01, 0.01, 0.01}, 400, 300);
  View(0);
  const double s = scene.Scale();
  EXPECT_FALSE(scene.FitProjectedScene());
  EXPECT_EQ(scene.Scale(), s);
  Load({0, 0, 0}, {100, 50, 30}, 61, 61);
  View(0);
  EXPECT_TRUE(scene.IsReady());
  EXPECT_DOUBLE_EQ(scene.Scale(), 100.0);
}

TEST_F(CameraTest, AnOrbitDragTurnsAboutOneAxisOnly) {
  View(1);
  scene.EnableFreeRotation();
  // 30 right and 30 up: a tie counts as horizontal, a turn about world Z.
  scene.SetRubberBand(true, 200, 150, 200, 150);
  scene.OrbitStep(230, 120);
  const TGlMatrix& turn = scene.FreeRotationMatrix();
  EXPECT_FLOAT_EQ(turn[10], 1);
  for (const int k : {2, 6, 8, 9}) EXPECT_FLOAT_EQ(turn[static_cast<std::size_t>(k)], 0) << k;
  EXPECT_LT(turn[0], 0.999f);
  EXPECT_EQ(scene.GetRubberBand().X1, 230);
  // Straight up: a turn about the horizontal screen axis tilts Z.
  scene.OrbitStep(230, 90);
  EXPECT_LT(scene.FreeRotationMatrix()[10], 0.999f);
  // The view turns about the pivot, the centre of the box, which stays put.
  Capture();
  const auto before = Window({50, 25, 15});
  scene.DisableFreeRotation();
  Capture();
  const auto after = Window({50, 25, 15});
  EXPECT_NEAR(before[0], after[0], 1e-6);
  EXPECT_NEAR(before[1], after[1], 1e-6);
  scene.ResetOrbitMatrices();
  EXPECT_EQ(scene.FreeRotationMatrix()[0], 1);
}

}  // namespace
}  // namespace zo::test
