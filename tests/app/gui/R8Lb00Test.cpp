// Panel titles folding their panel inside a splitter and outside one, the
// arrow they draw and its colours under the mouse.

#include "app/gui/R8Lb00.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QImage>
#include <QTest>
#include <vector>

#include "app/gui/OffscreenApplication.h"
#include "app/gui/TitledPanelForm.h"

namespace zo {
namespace {

using test::TitledPanelForm;
constexpr int kPanelTitleHeight = TitledPanelForm::kTitleHeight;

class R8Lb00Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }
};

// While folded, State() holds the open height to return to and SplitHeight() the neighbour's
// height before the fold; State() is 0 when open. The two heights add up to 400 throughout, so the
// neighbour gets 400 - 22 = 378.
TEST_F(R8Lb00Test, AFoldGivesTheFreedHeightToTheNeighbourAndTheUnfoldTakesItBack) {
  TitledPanelForm form(100, 300);
  ASSERT_EQ(form.neighbour->height(), 100);
  ASSERT_EQ(form.panel->height(), 300);

  QTest::mouseClick(form.label, Qt::LeftButton);
  // The splitter and the layouts may answer through posted requests, so heights are read only
  // after these have run.
  TitledPanelForm::Settle();
  EXPECT_EQ(form.panel->height(), kPanelTitleHeight);
  EXPECT_EQ(form.neighbour->height(), 400 - kPanelTitleHeight);
  EXPECT_EQ(form.label->State(), 300);
  EXPECT_EQ(form.label->SplitHeight(), 100);
  EXPECT_FALSE(form.content->isVisible());
  EXPECT_EQ(form.label->ArrowCaption(), "4");

  QTest::mouseClick(form.label, Qt::LeftButton);
  TitledPanelForm::Settle();
  EXPECT_EQ(form.panel->height(), 300);
  EXPECT_EQ(form.neighbour->height(), 100);
  EXPECT_EQ(form.label->State(), 0);
  EXPECT_TRUE(form.content->isVisible());
  EXPECT_EQ(form.label->ArrowCaption(), "6");
}

TEST_F(R8Lb00Test, AFoldedPanelKeepsToItsTitleWhileTheWindowGrowsAndUnfoldsIntoTheNewRoom) {
  TitledPanelForm form(100, 300);
  form.Toggle();
  // The handle takes part of the form's height; adding it leaves exactly 600 for the two panels,
  // 578 and 22 while folded.
  form.form.resize(300, 600 + form.splitter->handleWidth());
  TitledPanelForm::Settle();
  EXPECT_EQ(form.panel->height(), kPanelTitleHeight);
  EXPECT_EQ(form.neighbour->height(), 600 - kPanelTitleHeight);
  form.Toggle();
  // The neighbour gets its height from before the fold, the panel the rest.
  EXPECT_EQ(form.neighbour->height(), 100);
  EXPECT_EQ(form.panel->height(), 500);
}

TEST_F(R8Lb00Test, AnUnfoldWithANeighbourHeightThatNoLongerFitsLeavesBothVisible) {
  TitledPanelForm form(100, 300);
  // The panels share 400 pixels: 0 and -40 would leave the neighbour nothing, 400 and 5000 would
  // leave the panel nothing. No exact split is required, only that both show and fill the room.
  for (const int splitHeight : {0, -40, 400, 5000}) {
    // A first value other than 0 marks the panel as folded, so the Toggle() that follows unfolds
    // it. This also lets one form serve all the heights.
    form.label->ApplySavedState(300, splitHeight);
    form.Toggle();
    EXPECT_GT(form.neighbour->height(), 0) << splitHeight;
    EXPECT_GT(form.panel->height(), kPanelTitleHeight) << splitHeight;
    EXPECT_EQ(form.neighbour->height() + form.panel->height(), 400) << splitHeight;
  }
}

TEST_F(R8Lb00Test, APanelOutsideASplitterFoldsAloneAndTheNeighbourKeepsItsHeight) {
  QWidget window;
  window.resize(300, 500);
  auto* neighbour = new QWidget(&window);
  neighbour->setGeometry(0, 0, 300, 100);
  auto* panel = new QWidget(&window);
  panel->setGeometry(0, 100, 300, 300);
  auto* title = new QWidget(panel);
  title->setGeometry(0, 0, 300, kPanelTitleHeight);
  auto* content = new QWidget(panel);
  content->setGeometry(0, kPanelTitleHeight, 300, 300 - kPanelTitleHeight);
  // Lives on the stack although it has a parent. Declared after the window, it is destroyed first
  // and leaves its parent's child list, so the window does not delete it again.
  TR8Lb00 label("Attributes", title);
  label.SetPanelTitle(title);
  label.SetPanelDad(panel);
  label.SetPanelSon(content);
  // Takes the neighbour whose height is shared, not a splitter; here both panels are plain
  // children of the window.
  label.SetPanelSplitter(neighbour);
  window.show();

  label.ToggleCollapse();
  EXPECT_EQ(panel->height(), kPanelTitleHeight);
  EXPECT_EQ(neighbour->height(), 100);
  EXPECT_EQ(label.State(), 300);
  label.ToggleCollapse();
  EXPECT_EQ(panel->height(), 300);
  EXPECT_EQ(label.State(), 0);
}

// Each pass removes one of the three links from a fresh form. A fold that began and then stopped
// halfway would show in the state, the arrow, a height or the content's visibility.
TEST_F(R8Lb00Test, WithoutTitlePanelOrContentAClickChangesNothing) {
  for (int missing = 0; missing < 3; ++missing) {
    TitledPanelForm form(100, 300);
    if (missing == 0) form.label->SetPanelTitle(nullptr);
    if (missing == 1) form.label->SetPanelDad(nullptr);
    if (missing == 2) form.label->SetPanelSon(nullptr);
    form.Toggle();
    EXPECT_EQ(form.label->State(), 0) << missing;
    EXPECT_EQ(form.label->ArrowCaption(), "6") << missing;
    EXPECT_EQ(form.panel->height(), 300) << missing;
    EXPECT_EQ(form.neighbour->height(), 100) << missing;
    EXPECT_TRUE(form.content->isVisible()) << missing;
  }
}

// The dark pixels of the arrow: how many there are, and how many stand in the
// first and last rows and columns that have any.
struct Ink {
  int total = 0, firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
};

// Paints the widget into an image and counts the pixels with a grey below 80, per row and per
// column. A white arrow would count as no ink, so the arrow must be dark when this is called.
Ink InkOf(QWidget& arrow) {
  const QImage image = arrow.grab().toImage();
  std::vector<int> rows(image.height()), columns(image.width());
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 80) {
        ++rows[y];
        ++columns[x];
        ++ink.total;
      }
  // Each pass overwrites its result until the final non-empty entry, so the forward one ends with
  // the last count and the backward one with the first. {0, 9, 5, 1, 0} gives first 9 and last 1;
  // without ink both stay 0.
  const auto ends = [](const std::vector<int>& counts, int& first, int& last) {
    for (int count : counts)
      if (count > 0) last = count;
    for (auto it = counts.rbegin(); it != counts.rend(); ++it)
      if (*it > 0) first = *it;
  };
  ends(rows, ink.firstRow, ink.lastRow);
  ends(columns, ink.firstColumn, ink.lastColumn);
  return ink;
}

TEST_F(R8Lb00Test, TheArrowStandsLeftOfTheCaptionAndPointsDownOpenAndRightFolded) {
  TitledPanelForm form(100, 300);
  auto* arrow = form.title->findChild<TR8Lb00Arrow*>();
  ASSERT_NE(arrow, nullptr);
  // Left 20 - 14, top 4 - 2, height 14 + 5.
  EXPECT_EQ(arrow->geometry(), QRect(6, 2, 14, 19));
  // The distance is both the gap to the label and the arrow's width: the label starts at 20, so
  // the left edge is 20 - 10 = 10 and the width 10.
  form.label->SetIDistLeft(10);
  EXPECT_EQ(arrow->geometry(), QRect(10, 2, 10, 19));
  form.label->SetIDistLeft(14);

  form.label->RestoreArrowColor();
  // A triangle pointing down is widest at its top, one pointing right tallest at its left.
  const Ink open = InkOf(*arrow);
  // The base must hold at least three times the ink of the tip, which leaves room for smoothed
  // edges. The bound on the first column rules out a triangle pointing right, whose left edge is
  // its tallest.
  EXPECT_GE(open.firstRow, 3 * open.lastRow);
  EXPECT_LE(open.firstColumn, 2);
  form.Toggle();
  const Ink folded = InkOf(*arrow);
  EXPECT_GE(folded.firstColumn, 3 * folded.lastColumn);
  EXPECT_LE(folded.firstRow, 2);

  // Without a caption there is nothing to point at, and the arrow is not drawn.
  form.label->setText(QString());
  EXPECT_EQ(InkOf(*arrow).total, 0);
}

TEST_F(R8Lb00Test, TheMouseOverTheCaptionTurnsItWhiteAndLeavingTurnsTitleCaptionAndArrowBlack) {
  TitledPanelForm form(100, 300);
  const auto textColour = [](const QWidget* widget) { return widget->palette().color(QPalette::WindowText); };
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  // Sent directly, the event is handled before the call returns and does not depend on where the
  // pointer really is.
  QCoreApplication::sendEvent(form.label, &enter);
  EXPECT_EQ(textColour(form.label), QColor(Qt::white));
  EXPECT_EQ(form.label->ArrowColor(), QColor(Qt::white));

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(form.label, &leave);
  EXPECT_EQ(textColour(form.title), QColor(Qt::black));
  EXPECT_EQ(textColour(form.label), QColor(Qt::black));
  EXPECT_EQ(form.label->ArrowColor(), QColor(Qt::black));

  // Without a title bar the colours stay as the mouse left them.
  form.label->SetPanelTitle(nullptr);
  // The arrow was black before these two events. White afterwards means that entering still
  // colours it without a title bar, and that leaving no longer resets it.
  QCoreApplication::sendEvent(form.label, &enter);
  QCoreApplication::sendEvent(form.label, &leave);
  EXPECT_EQ(form.label->ArrowColor(), QColor(Qt::white));
}

// The arrow is placed in the coordinates of the label's parent, as its geometry test shows. It
// does not move or die with the label by itself, so the label has to take it along and delete it.
TEST_F(R8Lb00Test, TheArrowFollowsItsLabelIntoANewParentAndGoesWithIt) {
  QWidget first;
  QWidget second;
  auto* label = new TR8Lb00("Title", &first);
  EXPECT_EQ(first.findChildren<TR8Lb00Arrow*>().size(), 1);
  label->setParent(&second);
  EXPECT_TRUE(first.findChildren<TR8Lb00Arrow*>().isEmpty());
  EXPECT_EQ(second.findChildren<TR8Lb00Arrow*>().size(), 1);
  delete label;
  EXPECT_TRUE(second.findChildren<TR8Lb00Arrow*>().isEmpty());
}

}  // namespace
}  // namespace zo
