#include "ViewFixture.h"

namespace zo::test {
namespace {

class DrawPanel : public ViewFixture {};

TEST_F(DrawPanel, LayoutPlacesTheRulersBesideTheGlPanel) {
  Show(false);
  draw_->setFixedSize(400, 300);
  draw_->SetSubType(kPanScaled);
  draw_->SetBarThick(22);
  draw_->SetBarDistance(10);
  draw_->TopRuler()->show();
  draw_->SideRuler()->show();
  draw_->LayoutChildren();
  // 400 - 10 - 10 - 22 across, 300 - 10 - 10 - 22 down.
  EXPECT_EQ(gl_->geometry(), QRect(10, 32, 358, 258));
  EXPECT_EQ(draw_->TopRuler()->geometry(), QRect(10, 10, 358, 22));
  EXPECT_EQ(draw_->SideRuler()->geometry(), QRect(368, 32, 22, 258));

  // Sized to the world window's 2:1 inside the 358 x 258 box, centred.
  draw_->SetSubType(kPanScaled | kPanWorldSized);
  draw_->World_x1 = 0, draw_->World_y1 = 0, draw_->World_x2 = 200, draw_->World_y2 = 100;
  draw_->LayoutChildren();
  EXPECT_EQ(gl_->geometry(), QRect(10, 32 + 39, 358, 179));

  // Without the scaled sub-type the rulers go and the GL panel fills the panel.
  draw_->SetSubType(kPanNormal);
  draw_->SetBarDistance(0);
  draw_->LayoutChildren();
  EXPECT_EQ(draw_->BarThick(), 0);
  EXPECT_FALSE(draw_->RulersShown());
  EXPECT_EQ(gl_->geometry(), QRect(0, 0, 400, 300));
  SendMove(gl_, QPoint(40, 50));
  QCoreApplication::processEvents();
  EXPECT_EQ(draw_->CrosshairX(), kNoBand);
}

TEST_F(DrawPanel, AnUnchangedViewRepaintsNoRuler) {
  draw_->SetSubType(kPanScaled);
  draw_->SetBarThick(22);
  Show(true);
  QTest::mouseClick(drive_->Button(TViewBtn::dhig), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(draw_->RulersShown());
  // Showing the rulers made the GL panel smaller: the view settles once more.
  gl_->RedrawNow();
  QCoreApplication::processEvents();
  const std::int32_t repaints = draw_->RulerRepaints();
  gl_->RedrawNow();
  QCoreApplication::processEvents();
  EXPECT_EQ(draw_->RulerRepaints(), repaints);
  ASSERT_TRUE(drive_->Scene()->ZoomByInset(30));
  gl_->RedrawNow();
  QCoreApplication::processEvents();
  EXPECT_EQ(draw_->RulerRepaints(), repaints + 1);
  // A view without a world rectangle (an axonometric one) hides the rulers.
  QTest::mouseClick(drive_->Button(TViewBtn::d225), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_FALSE(draw_->RulersShown());
}

TEST_F(DrawPanel, OutputRectIsTheGlPanelOnTheScreen) {
  Show(false);
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_TRUE(draw_->GetOutputRect(left, top, right, bottom));
  const QPoint origin = gl_->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(left, origin.x());
  EXPECT_EQ(top, origin.y());
  EXPECT_EQ(right, origin.x() + gl_->width() - 1);
  EXPECT_EQ(bottom, origin.y() + gl_->height() - 1);
}

// The labelled sub-type marks the window's width under the GL panel and its
// height left of it, between extension lines at the panel's edges.
TEST_F(DrawPanel, LabelledPanelsMarkTheWorldWidthAndHeight) {
  draw_->SetBarColor(QColor(255, 0, 0));
  draw_->SetFieldColor(Qt::black);
  Show(false);
  draw_->setFixedSize(400, 300);
  draw_->SetBarThick(0);
  draw_->SetBarDistance(30);
  draw_->World_x1 = 0, draw_->World_y1 = 0, draw_->World_x2 = 12.5, draw_->World_y2 = 3;
  const auto marks = [this] {
    draw_->LayoutChildren();
    const QImage image = draw_->grab().toImage();
    const QRect box = gl_->geometry();
    const auto red = [&image](int x, int y) { return qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80; };
    // Extension lines below both lower corners, and left of both left corners.
    return red(box.left(), box.bottom() + 6) && red(box.right(), box.bottom() + 6) &&
           red(box.left() - 6, box.top()) && red(box.left() - 6, box.bottom());
  };
  draw_->SetSubType(kPanNormal);
  EXPECT_FALSE(marks());
  draw_->SetSubType(kPanNormal | kPanLabelled);
  EXPECT_EQ(draw_->StyleCode(), 2);
  EXPECT_TRUE(marks());
  // A degenerate window is not marked.
  draw_->World_x2 = 0;
  EXPECT_FALSE(marks());
}

}  // namespace
}  // namespace zo::test
