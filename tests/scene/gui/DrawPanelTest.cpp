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

}  // namespace
}  // namespace zo::test
