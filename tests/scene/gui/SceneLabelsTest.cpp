#include <QImage>
#include <QPainter>

#include "ViewFixture.h"
#include "app/gui/DrawingOutput.h"
#include "scene/gui/RenderViewToImage.h"
#include "scene/gui/SceneLabels.h"

namespace zo::test {
namespace {

// Half a cell right and up of the projected point, pulled back so that a
// label of one cell by one line stays inside the output rectangle.
TEST(SceneLabelPosition, BesideThePointAndInsideTheRectangle) {
  const TDeviceRect rect{100, 50, 499, 349};
  const TDevicePosition origin{100, 50};
  const struct {
    double X, Y;
    std::int32_t Px, Py;
  } cases[] = {{200, 100, 304, 146}, {390, 100, 479, 146}, {200, 5, 304, 68}, {600.4, 2, 479, 68}};
  for (const auto& c : cases) {
    const TDevicePosition at = SceneLabelPosition(rect, origin, c.X, c.Y, 4, 20, 18);
    EXPECT_EQ(at.X, c.Px) << c.X;
    EXPECT_EQ(at.Y, c.Py) << c.Y;
  }
}

class SceneLabels : public ViewFixture {};

// Labels are drawn on the bound output in wire-frame mode only.
TEST_F(SceneLabels, DrawnInWireFrameOnly) {
  Show(true);
  QImage image(gl_->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TDrawingOutput& out = GrState();
  out.SetOutputDevice(kScreenDevice);
  out.SetOutputCanvas(&painter, gl_);
  TOJO& scene = *drive_->Scene();
  double wx = 0, wy = 0, wz = 0;
  ASSERT_TRUE(scene.ProjectPoint(50, 30, 0, wx, wy, wz));
  EXPECT_TRUE(DrawSceneLabel(false, draw_, drive_, 50, 30, "1200"));
  EXPECT_EQ(out.TextFontName, "Tahoma");
  scene.SetModeShaded();
  EXPECT_FALSE(DrawSceneLabel(false, draw_, drive_, 50, 30, "800"));
  out.SetOutputCanvas(nullptr, nullptr);
  painter.end();
  std::int32_t inked = 0;
  for (int y = std::max(0, int(wy) - 40); y <= std::min(image.height() - 1, int(wy)); ++y) {
    for (int x = std::max(0, int(wx)); x <= std::min(image.width() - 1, int(wx) + 80); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) ++inked;
    }
  }
  EXPECT_GT(inked, 20);
}

// The picture of a view for a sheet carries the side lengths where the view
// shows their points: a label above the cube's middle lands in the picture's
// upper half, not mirrored into the lower one.
TEST_F(SceneLabels, ASheetPictureWritesTheSideLengthWhereItsPointIs) {
  Show(true);
  TOJO& scene = *drive_->Scene();
  TCompositionSides sides;
  sides.HasBranchList = true;
  sides.Sides[0] = {true, "LATO1", 100};  // the label's point: (50, 50) on the cube of 100 x 60
  const QImage plain = RenderViewToImage(scene, QSize(400, 300), {}, 0);
  const QImage labelled = RenderViewToImage(scene, QSize(400, 300), sides, 0);
  ASSERT_FALSE(plain.isNull());
  ASSERT_EQ(plain.size(), labelled.size());
  std::int64_t inked = 0, rows = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x)
      if (plain.pixel(x, y) != labelled.pixel(x, y)) {
        ++inked;
        rows += y;
      }
  ASSERT_GT(inked, 10) << "the label is drawn";
  EXPECT_LT(rows / inked, plain.height() / 2) << "mean row of the label";
}

}  // namespace
}  // namespace zo::test
