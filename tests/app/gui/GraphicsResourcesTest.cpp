// The cursors, check marks, pens and stock objects of the graphics start-up.

#include <gtest/gtest.h>

#include <QImage>

#include "app/gui/GraphicsResources.h"
#include "app/gui/OffscreenApplication.h"

namespace zo {
namespace {

// Every test fills its own resources_, so no test depends on what another has loaded.
class GraphicsResourcesTest : public ::testing::Test {
 protected:
  // Cursors and pixmaps need a running GUI application, just as widgets do.
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }
  TGraphicsResources resources_;
};

TEST_F(GraphicsResourcesTest, TheScreenCursorsAreTheWaitCursorAndTheProgramsOwnByNumber) {
  RegisterProgramCursors(resources_);
  const std::pair<int, Qt::CursorShape> cases[] = {
      {50, Qt::WaitCursor},         {51, Qt::ArrowCursor},   {52, Qt::CrossCursor},
      {53, Qt::OpenHandCursor},     {55, Qt::PointingHandCursor}, {57, Qt::ClosedHandCursor},
      {58, Qt::SizeVerCursor},      {59, Qt::SizeAllCursor},
  };
  for (const auto& [number, shape] : cases) {
    // Asserted before at(), which would throw for a number that is not registered.
    ASSERT_EQ(resources_.ScreenCursors.count(number), 1u) << number;
    EXPECT_EQ(resources_.ScreenCursors.at(number).shape(), shape) << number;
  }
  // Ten entries in all: the eight checked above and two whose shapes are not looked at here.
  // Registering another cursor means changing this count.
  EXPECT_EQ(resources_.ScreenCursors.size(), 10u);
  // A number nobody registered shows the arrow.
  EXPECT_EQ(ScreenCursor(49).shape(), Qt::ArrowCursor);
}

// The same resources_ is loaded again with other sizes, so the null checks also show that a wrong
// size clears marks loaded earlier. One wrong side is enough, as with 14 x 16 and 16 x 14.
TEST_F(GraphicsResourcesTest, CheckMarksAreMadeOnlyForMarksOfFourteenPixels) {
  LoadCheckMarks(resources_, 14, 14);
  ASSERT_EQ(resources_.CheckMarkOn.size(), QSize(14, 14));
  ASSERT_EQ(resources_.CheckMarkOff.size(), QSize(14, 14));
  // Compared as images because QPixmap has no comparison of its own.
  EXPECT_NE(resources_.CheckMarkOn.toImage(), resources_.CheckMarkOff.toImage());
  for (const QSize other : {QSize(13, 13), QSize(14, 16), QSize(16, 14)}) {
    LoadCheckMarks(resources_, other.width(), other.height());
    EXPECT_TRUE(resources_.CheckMarkOn.isNull()) << other.width() << "x" << other.height();
    EXPECT_TRUE(resources_.CheckMarkOff.isNull()) << other.width() << "x" << other.height();
  }
}

TEST_F(GraphicsResourcesTest, TheDefaultPenIsTwoWideAndAFreshPainterDrawsWithABlackPenAndNoBrush) {
  InitPensAndStockObjects(resources_, false);
  EXPECT_EQ(resources_.DefaultPen.width(), 2);
  EXPECT_EQ(resources_.FreshPen.color(), QColor(Qt::black));
  EXPECT_EQ(resources_.FreshBrush.style(), Qt::NoBrush);
  // Stock objects are variants, and std::get throws if the entry holds another type, so these
  // lines check the kind of object at each number as well as its look.
  EXPECT_EQ(std::get<QPen>(resources_.Stock[8].Object).style(), Qt::NoPen);
  EXPECT_EQ(std::get<QBrush>(resources_.Stock[6].Object).color(), QColor(Qt::white));
}

}  // namespace
}  // namespace zo
