// The picture of a view for a sheet is rendered on a context of its own: the
// scene's font lists must be made there, for every picture.

#include <QImage>

#include "../GlSceneFixture.h"
#include "ViewFixture.h"
#include "scene/gui/RenderViewToImage.h"

namespace zo::test {
namespace {

class SheetPicture : public SceneTest {
 protected:
  void SetUp() override {
    if (!EnsureXcbApplication()) GTEST_SKIP() << "no X display: run under xvfb-run";
  }

  static int CountColour(const QImage& picture, QRgb colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) count += picture.pixel(x, y) == colour ? 1 : 0;
    return count;
  }
};

// Colour number 3 is (0, 128, 0); a second picture once showed no text, its
// font lists left in the first picture's context.
TEST_F(SheetPicture, EveryPictureShowsTheTextsOfItsDrawing) {
  std::vector<TCxfRecord> records{ExtentsRecord({0, 0, 0}, {100, 60, 0}), LayerRecord(0, "TEXT")};
  TextRecords(records, 0, {10, 10, 0}, 20, 3, "AB");
  WriteCxf("text", records);
  ASSERT_EQ(scene.AddDrawing(RequestFor("text")), 0);
  scene.SetShowSymbols(true);
  ASSERT_TRUE(scene.IsWireMode());
  const QRgb green = qRgb(0, 128, 0);
  const QImage first = RenderViewToImage(scene, QSize(400, 300), {}, 0);
  const QImage second = RenderViewToImage(scene, QSize(400, 300), {}, 0);
  ASSERT_FALSE(first.isNull());
  EXPECT_GT(CountColour(first, green), 100);
  EXPECT_EQ(CountColour(second, green), CountColour(first, green));
  EXPECT_FALSE(scene.OutlineFontBuilt()) << "the view's own context builds its lists anew";
}

}  // namespace
}  // namespace zo::test
