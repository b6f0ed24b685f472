// The overlay painted over a rendered frame and the XOR rubber band,
// checked pixel by pixel.

#include <gtest/gtest.h>

#include "GlSceneFixture.h"

namespace zo::test {
namespace {

class OverlayTest : public GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(Load("frame", {ExtentsRecord({-100, -100, 0}, {100, 100, 0})}), 0);
    scene.SetStandardView(0);
    RenderFully(true);
  }

  void Paint() {
    ASSERT_TRUE(gl.MakeCurrent());
    scene.MarkDirty(true);
    scene.Render(true);
    scene.PaintOverlay();
    pixels = gl.ReadPixels();
  }

  // Whether the pixel of a world point or one next to it has the colour.
  bool Shows(const TPoint3D& p, const TPixel& colour) const {
    const auto xy = PixelOf(p);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = xy[0] + dx, y = xy[1] + dy;
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && At(x, y) == colour) return true;
      }
    }
    return false;
  }
};

TEST_F(OverlayTest, TheHelpersShowInTheirColours) {
  TPlacedElementRequest point;
  point.Type = 10;
  point.First = {-60, 60, 0};
  scene.AddPlacedElement(-1, point);
  TPlacedElementRequest segment;
  segment.Type = 20;
  segment.First = {-80, -60, 0};
  segment.Second = {-20, -60, 0};
  scene.AddPlacedElement(-1, segment);
  scene.AddNode(-1, 0, {60, 60, 0}, 0, 0, 0, nullptr);
  scene.AddNode(-1, 0, {900000, 0, 0}, 0, 0, 0, nullptr);
  scene.SelectMarker(2);
  Paint();
  const double s = scene.Scale();
  struct Probe {
    TPoint3D at;
    TPixel colour;
    bool shown;
  };
  const TPixel white{255, 255, 255};
  // A point, a segment, a node, the selected and another marker, the two
  // arrow tips of the axis glyph 52 pixels from the origin, nothing beyond
  // them, and no point for the node 900,000 units away.
  for (const Probe& probe :
       {Probe{{-60, 60, 0}, {0, 255, 0}, true}, Probe{{-50, -60, 0}, {128, 128, 128}, true},
        Probe{{60, 60, 0}, {40, 240, 180}, true}, Probe{{100, 100, 0}, {128, 255, 255}, true},
        Probe{{-100, -100, 0}, {0, 128, 255}, true}, Probe{{0, 51 * s, 0}, white, true},
        Probe{{51 * s, 0, 0}, white, true}, Probe{{0, 60 * s, 0}, white, false}}) {
    EXPECT_EQ(Shows(probe.at, probe.colour), probe.shown) << probe.at.x << "," << probe.at.y;
  }
  // One node point of 3 x 3 pixels.
  EXPECT_LE(Count({40, 240, 180}), 9);
  // While printing the white glyph turns black on the white page.
  scene.SetPrinting(true);
  Paint();
  EXPECT_TRUE(Shows({0, 51 * s, 0}, {0, 0, 0}));
  // Shaded mode hides them all.
  scene.SetPrinting(false);
  scene.SetModeShaded();
  Paint();
  EXPECT_EQ(Count({0, 0, 0}), kWidth * kHeight);
}

TEST_F(OverlayTest, TheRubberBandInvertsAndRestoresThePixelsUnderIt) {
  scene.SetRubberBand(true, 10, 10, 10, 10);
  scene.XorRubberRect(50, 40);
  pixels = gl.ReadPixels();
  for (const auto& [x, y] : {std::pair{30, 10}, {50, 25}, {30, 40}, {10, 25}}) {
    EXPECT_EQ(At(x, y), (TPixel{255, 255, 255})) << x << "," << y;
  }
  EXPECT_TRUE(At(30, 25).IsBlack());
  // Moving the corner takes the old edges away.
  scene.XorRubberRect(60, 50);
  pixels = gl.ReadPixels();
  EXPECT_TRUE(At(50, 25).IsBlack());
  EXPECT_EQ(At(60, 30), (TPixel{255, 255, 255}));
  EXPECT_EQ(scene.GetRubberBand().X2, 60);
  // Back to a point: nothing is left.
  scene.XorRubberRect(10, 10);
  pixels = gl.ReadPixels();
  EXPECT_EQ(Count({0, 0, 0}), kWidth * kHeight);
  scene.XorRubberLine(40, 30);
  pixels = gl.ReadPixels();
  EXPECT_EQ(At(25, 20), (TPixel{255, 255, 255}));
  scene.XorRubberLine(10, 10);
  pixels = gl.ReadPixels();
  EXPECT_EQ(Count({0, 0, 0}), kWidth * kHeight);
}

}  // namespace
}  // namespace zo::test
