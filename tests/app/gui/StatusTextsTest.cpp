// Status texts written into the components a form names, the timed status
// text, and the prompt dialog that closes itself.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include "app/RecordingUserInterface.h"
#include "app/gui/PromptDlg.h"
#include "app/gui/StatusTexts.h"

namespace zo {
namespace {

class StatusTextsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt reads the platform when the application is constructed, so it is set first. The arguments
    // are static because QApplication keeps referring to them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zo_app_gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
  }
  // Collects prompts instead of showing them; each test gets a new fixture and so starts with an
  // empty list.
  test::RecordingUserInterface userInterface_;
};

TEST_F(StatusTextsTest, TheModeChoosesTheTargetAndOnlyAPanelCountsAsWritten) {
  QWidget mainForm;
  auto* bar1 = new TPanelStatusBar("StatusBar1", {100, 100, 560}, &mainForm);
  struct Case {
    int mode;
    bool written;
    int panel;  // of StatusBar1, -1 none
  };
  // In StatusBar1 the panel is the mode less 2: 4 writes panel 2, 3 panel 1 and 2 panel 0. Modes 5
  // and 0 find no target.
  for (const Case& c : {Case{4, true, 2}, Case{3, true, 1}, Case{2, true, 0}, Case{5, false, -1}, Case{0, false, -1}}) {
    // Emptied before each case, so that the loop below proves that one panel at most was written.
    for (int panel = 0; panel < 3; ++panel) bar1->SetPanelText(panel, "");
    EXPECT_EQ(SetStatusText(&mainForm, c.mode, "text"), c.written) << c.mode;
    for (int panel = 0; panel < 3; ++panel) EXPECT_EQ(bar1->PanelText(panel), panel == c.panel ? "text" : "") << c.mode;
  }
  EXPECT_FALSE(SetStatusText(nullptr, 4, "text"));
}

TEST_F(StatusTextsTest, StatusBarComesBeforeStatusBar1AndAMissingPanelFallsThrough) {
  QWidget form;
  auto* bar = new TPanelStatusBar("StatusBar", {100, 100, 100}, &form);
  auto* bar1 = new TPanelStatusBar("StatusBar1", {100, 100, 560}, &form);
  // In StatusBar the panel is the mode less 1, so 3 means panel 2. Mode 4 would need panel 3 and
  // goes on to StatusBar1, where it is panel 2.
  EXPECT_TRUE(SetStatusText(&form, 3, "two"));
  EXPECT_EQ(bar->PanelText(2), "two");
  EXPECT_EQ(bar1->PanelText(1), "");
  EXPECT_TRUE(SetStatusText(&form, 4, "four"));  // StatusBar has no panel 3
  EXPECT_EQ(bar1->PanelText(2), "four");
}

TEST_F(StatusTextsTest, TheShortBarTakesTheTextButTheUserIsPromptedToo) {
  QWidget form;
  auto* shortBar = new QStatusBar(&form);
  shortBar->setObjectName("StatShort");
  // The text is shown, yet the result is false; that is why ShowStatusOrPrompt goes on to prompt
  // as well.
  EXPECT_FALSE(SetStatusText(&form, 4, "short"));
  EXPECT_EQ(shortBar->currentMessage(), "short");
  ShowStatusOrPrompt(&form, "short");
  ASSERT_EQ(userInterface_.prompts.size(), 1u);
  // A prompt is recorded as caption, '|' and text. Cutting at the mark leaves the caption out of
  // the comparison.
  EXPECT_EQ(userInterface_.prompts[0].substr(userInterface_.prompts[0].find('|')), "|short");
}

TEST_F(StatusTextsTest, ModeOneMovesTheProgressBarToAWholeNumber) {
  QWidget form;
  auto* progress = new QProgressBar(&form);
  progress->setObjectName("ProgressBar1");
  // This bar is there for both calls, yet "forty" returns false: in mode 1 the result depends on
  // the progress bar taking the number.
  new TPanelStatusBar("StatusBar", {100}, &form);
  EXPECT_TRUE(SetStatusText(&form, 1, "42"));
  EXPECT_EQ(progress->value(), 42);
  EXPECT_FALSE(SetStatusText(&form, 1, "forty"));
  EXPECT_EQ(progress->value(), 42);
}

TEST_F(StatusTextsTest, ATimedStatusClearsItselfThroughTheFormsHandler) {
  QWidget form;
  auto* bar1 = new TPanelStatusBar("StatusBar1", {100, 100, 560}, &form);
  int fired = 0;
  // The handler receives the timer and must call ClearTimedStatus, which empties the panel and
  // disposes of the timer.
  ShowTimedStatus(&form, "for a while", [&](QTimer* timer) {
    ++fired;
    ClearTimedStatus(timer, &form);
  });
  EXPECT_EQ(bar1->PanelText(2), "for a while");
  const auto timers = form.findChildren<QTimer*>();
  ASSERT_EQ(timers.size(), 1);
  EXPECT_EQ(timers[0]->interval(), kTimedStatusMilliseconds);
  EXPECT_TRUE(timers[0]->isActive());
  timers[0]->setInterval(1);  // not five seconds of the test's time
  // Stops at the first firing; the limit of 200 rounds makes a timer that never fires fail the
  // test instead of hanging it.
  for (int i = 0; i < 200 && fired == 0; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
  // Deletion requested with deleteLater() is not certain to happen inside processEvents(), so it
  // is carried out here before the timers are looked for.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(bar1->PanelText(2), "");
  EXPECT_TRUE(form.findChildren<QTimer*>().isEmpty());

  // Without a status bar the text becomes a prompt and no timer is made.
  QWidget bare;
  ShowTimedStatus(&bare, "prompted", [](QTimer*) {});
  EXPECT_TRUE(bare.findChildren<QTimer*>().isEmpty());
  // The one prompt comes from the bare form; the timed status on the form with a bar made none.
  EXPECT_EQ(userInterface_.prompts.size(), 1u);
}

TEST_F(StatusTextsTest, ThePromptDialogClosesItself) {
  TPromptDlg dialog("Attention");
  EXPECT_EQ(dialog.windowTitle(), "Attention");
  EXPECT_EQ(dialog.Timer1->interval(), 3000);
  EXPECT_TRUE(dialog.Timer1->isActive());
  dialog.Prompt1->setText("text");
  // Restarts the timer with 1 ms instead of 3000. exec() runs its own event loop, and only the
  // timeout ends it, here with Accepted.
  dialog.Timer1->start(1);
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace zo
