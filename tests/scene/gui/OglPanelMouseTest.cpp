/*
 * Sends presses, moves and releases to the OpenGL panel and checks what its mouse callback sees
 * and what state is left behind. The fixture installs a callback that records the state code and
 * the cursor of each call; tests that need more replace it with their own. State and cursor have
 * to be read inside the callback, because the panel resets both once the event is done. Further
 * tests cover the rubber band, world coordinates, failing or nested callbacks, events during a
 * paint, and the tool cursors.
 */
#include <stdexcept>
#include <vector>

#include "ViewFixture.h"

namespace zo::test {
namespace {

class OglPanelMouse : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    if (IsSkipped()) return;
    Show(false);
    gl_->SetForeProcess(
        [this](TLvOglPanel& panel) {
          TOglMouseState state;
          panel.GetMouseState(state);
          codes_.push_back(state.State);
          // The cursor in force during the call, which the panel changes back afterwards.
          cursors_.push_back(panel.GetCursor());
        },
        nullptr);
  }

  std::vector<std::int32_t> codes_;
  std::vector<std::int16_t> cursors_;
};

using Codes = std::vector<std::int32_t>;

struct PressCase {
  Qt::MouseButton Button;
  Qt::KeyboardModifiers Shift;
  std::int32_t Code;
};

// Two rows are not obvious: the right button with Shift and Ctrl together counts as Shift alone,
// and the middle button counts as a plain left one.
TEST_F(OglPanelMouse, PressesAreClassifiedByButtonAndKeys) {
  const PressCase cases[] = {
      {Qt::LeftButton, Qt::NoModifier, kMouseLeftDown},
      {Qt::LeftButton, Qt::ShiftModifier, kMouseLeftShift},
      {Qt::LeftButton, Qt::ControlModifier, kMouseLeftCtrl},
      {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, kMouseLeftShiftCtrl},
      {Qt::RightButton, Qt::NoModifier, kMouseRight},
      {Qt::RightButton, Qt::ShiftModifier, kMouseRightShift},
      {Qt::RightButton, Qt::ControlModifier, kMouseRightCtrl},
      {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, kMouseRightShift},
      {Qt::MiddleButton, Qt::NoModifier, kMouseLeftDown},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.Code);
    // The release is recorded as well, so old codes must go before front() can stand for this
    // case's press.
    codes_.clear();
    QTest::mousePress(gl_, c.Button, c.Shift, QPoint(50, 40));
    QTest::mouseRelease(gl_, c.Button, c.Shift, QPoint(50, 40));
    ASSERT_FALSE(codes_.empty());
    EXPECT_EQ(codes_.front(), c.Code);
    TOglMouseState state;
    gl_->GetMouseState(state);
    // After the release the state falls back to a plain move, whatever the button was.
    EXPECT_EQ(state.State, kMouseMoved);
  }
}

// Expected lists the codes in order of arrival: 1 is the left press, 0 a move, 2 the left release
// and 4 the right button, which has the same code for press and release.
struct DragCase {
  const char* Name;
  bool RectangleMode;
  Qt::MouseButton Button;
  bool Move;
  Codes Expected;
};

TEST_F(OglPanelMouse, ClicksAndDragsDispatchTheirStates) {
  const DragCase cases[] = {
      // A click without movement in rectangle mode has no band to zoom to.
      {"left click, band", true, Qt::LeftButton, false, {1, 0}},
      {"left drag, band", true, Qt::LeftButton, true, {1, 0, 2}},
      {"left click", false, Qt::LeftButton, false, {1, 2}},
      {"left drag", false, Qt::LeftButton, true, {1, 0, 2}},
      // A right drag reports its press and release only.
      {"right drag", false, Qt::RightButton, true, {4, 4}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The panel is shared by the cases and keeps its mode, so each case sets or clears it
    // explicitly.
    if (c.RectangleMode) {
      draw_->SetDragOnly();
    } else {
      draw_->ClearDragOnly();
    }
    codes_.clear();
    QTest::mousePress(gl_, c.Button, Qt::NoModifier, QPoint(20, 30));
    if (c.Move) SendMove(gl_, QPoint(120, 90));
    // Without a move the release must hit the pressed point, or it would itself give the band an
    // extent.
    QTest::mouseRelease(gl_, c.Button, Qt::NoModifier, c.Move ? QPoint(120, 90) : QPoint(20, 30));
    EXPECT_EQ(codes_, c.Expected);
  }
}

// The press fixes the first corner and each move sets the second. The release clears the live band
// to kNoBand, while LastBand still holds the full rectangle for whoever zooms to it.
TEST_F(OglPanelMouse, TheRubberBandKeepsTheDraggedRectangle) {
  draw_->SetDragOnly();
  QTest::mousePress(gl_, Qt::LeftButton, Qt::NoModifier, QPoint(100, 75));
  SendMove(gl_, QPoint(200, 150));
  EXPECT_EQ(gl_->Band().X2, 200);
  SendMove(gl_, QPoint(300, 225));
  QTest::mouseRelease(gl_, Qt::LeftButton, Qt::NoModifier, QPoint(300, 225));
  const TBandRect& last = gl_->LastBand();
  EXPECT_EQ((std::vector<std::int32_t>{last.X1, last.Y1, last.X2, last.Y2}),
            (std::vector<std::int32_t>{100, 75, 300, 225}));
  EXPECT_TRUE(gl_->BandHadExtent());
  EXPECT_EQ(gl_->Band().X1, kNoBand);
}

TEST_F(OglPanelMouse, WorldPositionFollowsTheWorldWindow) {
  // 0..100 across the panel's width, y upward: hand values from the pixel size.
  gl_->SetWorldWindow(0, 0, 100, 100);
  // Held as doubles, so that the divisions below keep their fractions.
  const double w = gl_->width(), h = gl_->height();
  std::vector<TOglMouseState> states;
  gl_->SetForeProcess(
      [&states](TLvOglPanel& panel) {
        TOglMouseState state;
        // A right click passes this filter twice, once for the press and once for the release, so
        // entries 0 and 2 are the presses.
        if (panel.GetMouseState(state) && state.State == kMouseRight) states.push_back(state);
      },
      nullptr);
  // (0, 0) would mean the middle to QTest: pixel (1, 1) stands for the corner.
  const QPoint points[] = {{1, 1}, {gl_->width() / 2, gl_->height() / 4}};
  for (const QPoint point : points) QTest::mouseClick(gl_, Qt::RightButton, Qt::NoModifier, point);
  ASSERT_EQ(states.size(), 4u);  // press and release of each click
  // World x is pixel * 100 / width, and y is counted from the bottom. On a panel of 400 by 300,
  // pixel (1, 1) gives 0.25 and about 99.67, and the second point, (200, 75), gives 50 and 75.
  EXPECT_NEAR(states[0].WorldX, 100 / w, 1e-9);
  EXPECT_NEAR(states[0].WorldY, 100 - 100 / h, 1e-9);
  // The halving stays in whole numbers like the click's own: at a width of 401 the pixel is 200,
  // not 200.5.
  EXPECT_NEAR(states[2].WorldX, (gl_->width() / 2) * 100 / w, 1e-9);
  EXPECT_NEAR(states[2].WorldY, 100 - (gl_->height() / 4) * 100 / h, 1e-9);
  EXPECT_EQ(states[2].RawX, gl_->width() / 2);
}

TEST_F(OglPanelMouse, BusyEventsShowTheWaitCursorAndRestoreIt) {
  gl_->CursorSelect();
  QTest::mouseClick(gl_, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  // Two entries, for press and release; each call sees the wait cursor, and the one chosen before
  // is back afterwards.
  EXPECT_EQ(cursors_, (std::vector<std::int16_t>{kCursorWait, kCursorWait}));
  EXPECT_EQ(gl_->GetCursor(), kCursorSelect);
}

TEST_F(OglPanelMouse, AFailingOrReenteredCallbackLeavesThePanelUsable) {
  int calls = 0;
  gl_->SetForeProcess(
      [this, &calls](TLvOglPanel& panel) {
        ++calls;
        // A nested event while the callback runs is refused.
        SendMove(&panel, QPoint(5, 5));
        throw std::runtime_error("handler failed");
      },
      nullptr);
  gl_->CursorSelect();
  QTest::mouseClick(gl_, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  // One call each for press and release. Had the nested moves been let through, the count would be
  // higher.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(gl_->GetCursor(), kCursorSelect);
  // A further move still gets to the callback, so the exception did not leave the panel marked as
  // busy.
  SendMove(gl_, QPoint(30, 30));
  EXPECT_EQ(calls, 3);
}

TEST_F(OglPanelMouse, MouseEventsWhilePaintingAreHandledAndPaintingGoesOn) {
  int draws = 0;
  gl_->OnGLDraw = [this, &draws] {
    // Clicks during the first drawing only, so that the second redraw is a plain one.
    if (++draws == 1) QTest::mouseClick(gl_, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
  };
  gl_->RedrawNow();
  EXPECT_EQ(codes_, (Codes{1, 2}));
  EXPECT_FALSE(IsScenePainting());
  gl_->RedrawNow();
  // Exactly two: the click inside the first paint neither stopped later paints nor started one of
  // its own.
  EXPECT_EQ(draws, 2);
}

TEST_F(OglPanelMouse, MovesMarkTheRulersAndShowTheToolCursor) {
  draw_->SetSubType(kPanScaled);
  draw_->SetBarThick(22);
  draw_->SetBarDistance(10);
  draw_->TopRuler()->show();
  draw_->SideRuler()->show();
  draw_->LayoutChildren();
  SendMove(gl_, QPoint(40, 60));
  QCoreApplication::processEvents();
  // The rulers mark the pointer at the panel's own pixel position, here (40, 60).
  EXPECT_EQ(draw_->CrosshairX(), 40);
  EXPECT_EQ(draw_->CrosshairY(), 60);
  EXPECT_EQ(gl_->GetCursor(), kCursorSelect);

  const std::pair<TViewBtn, std::int16_t> tools[] = {{TViewBtn::dzoo, kCursorZoom},
                                                     {TViewBtn::dpan, kCursorPan},
                                                     {TViewBtn::dpanrt, kCursorPanRt},
                                                     {TViewBtn::dzoomrt, kCursorZoomRt},
                                                     {TViewBtn::dorbit, kCursorOrbit}};
  for (const auto& [tool, cursor] : tools) {
    // The tool checked in the round before is not released here; the cursor has to follow the
    // newly checked one.
    drive_->Button(tool)->setChecked(true);
    // The tool's number is added to x, so that the pointer really moves between the rounds.
    SendMove(gl_, QPoint(41 + static_cast<int>(tool), 61));
    QCoreApplication::processEvents();
    EXPECT_EQ(gl_->GetCursor(), cursor);
  }
  // With no tool down, the next move brings the selection cursor back.
  drive_->ReleaseTools();
  SendMove(gl_, QPoint(42, 62));
  QCoreApplication::processEvents();
  EXPECT_EQ(gl_->GetCursor(), kCursorSelect);
}

// The mouse information read inside the callback shows the press; after a
// release the panel reports no button down.
TEST_F(OglPanelMouse, MouseInfoShowsTheLastPress) {
  std::vector<TOglMouseInfo> infos;
  gl_->SetForeProcess([&infos](TLvOglPanel& panel) { infos.push_back(panel.GetMouseInfo()); }, nullptr);
  QTest::mousePress(gl_, Qt::RightButton, Qt::ControlModifier, QPoint(30, 40));
  QTest::mouseRelease(gl_, Qt::RightButton, Qt::ControlModifier, QPoint(30, 40));
  // The first entry comes from the press, the second from the release.
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].Panel, gl_);
  EXPECT_TRUE(infos[0].Pressed);
  EXPECT_EQ(infos[0].RawX, 30);
  EXPECT_EQ(infos[0].RawY, 40);
  EXPECT_EQ(infos[0].Button, Qt::RightButton);
  EXPECT_EQ(infos[0].Shift, Qt::ControlModifier);
  // Asked through the drawing panel this time. Only the pressed flag is gone; the position of the
  // last event stays readable.
  const TOglMouseInfo after = draw_->GetMouseInfo();
  EXPECT_FALSE(after.Pressed);
  EXPECT_EQ(after.RawX, 30);
}

}  // namespace
}  // namespace zo::test
