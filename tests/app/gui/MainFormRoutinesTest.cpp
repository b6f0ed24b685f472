// The main form's notification, its status text and the owner of the core's
// dialogs, through the program's user interface.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <vector>

#include "app/AppGlobals.h"
#include "app/gui/DialogOwner.h"
#include "app/gui/GuiUserInterface.h"
#include "app/gui/MainFormMessage.h"
#include "app/gui/OffscreenApplication.h"
#include "app/gui/StatusTexts.h"

namespace zo {
namespace {

// A main form that keeps the codes of the notifications it receives.
class TNotedForm : public QWidget {
 public:
  std::vector<int> codes;

 protected:
  // The cast is valid only after the type check. The event is still handed on, so the form
  // otherwise behaves like a plain widget.
  bool event(QEvent* event) override {
    if (event->type() == TMainFormMessage::kType) codes.push_back(static_cast<TMainFormMessage*>(event)->Code());
    return QWidget::event(event);
  }
};

class MainFormRoutinesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }
  void SetUp() override { InstallUserInterface(&userInterface_); }
  // Takes the pointer back before the member it points to is destroyed.
  void TearDown() override { InstallUserInterface(nullptr); }
  TGuiUserInterface userInterface_;
};

TEST_F(MainFormRoutinesTest, TheNotificationIsPostedToTheMainFormOnceItExists) {
  PostMainFormMessage(7);  // no main form yet: nothing, no crash
  TNotedForm form;
  userInterface_.SetMainForm(&form);
  PostMainFormMessage(3);
  PostMainFormMessage(-1);
  EXPECT_TRUE(form.codes.empty());  // posted, not sent
  // Delivers the posted events, in the order they were posted.
  QCoreApplication::processEvents();
  EXPECT_EQ(form.codes, (std::vector<int>{3, -1}));
  // The form is local and dies before the fixture's interface, which must not keep a pointer to
  // it.
  userInterface_.SetMainForm(nullptr);
}

TEST_F(MainFormRoutinesTest, TheStatusTextOfAFormAndOfTheMainForm) {
  QWidget form;
  // The form owns the bar. Panels count from 0, so the text checked below is in the third one.
  auto* bar = new TPanelStatusBar("StatusBar1", {100, 100, 560}, &form);
  EXPECT_TRUE(SetFormStatusText(&form, "on the form"));
  EXPECT_EQ(bar->PanelText(2), "on the form");
  EXPECT_FALSE(SetMainStatusText("no main form"));
  userInterface_.SetMainForm(&form);
  // The accented letter checks that text outside ASCII comes back from the panel unchanged.
  EXPECT_TRUE(SetMainStatusText("città"));
  EXPECT_EQ(bar->PanelText(2), "città");
  userInterface_.SetMainForm(nullptr);
}

TEST_F(MainFormRoutinesTest, ADialogIsOwnedByTheTopmostChildOfTheWindowGiven) {
  QWidget window;
  EXPECT_EQ(GetDialogOwnerWindow(&window), nullptr);
  auto* first = new QWidget(&window);
  auto* second = new QWidget(&window);
  // Among siblings the one created last lies on top, until raise() changes the order.
  EXPECT_EQ(GetDialogOwnerWindow(&window), second);
  first->raise();
  EXPECT_EQ(GetDialogOwnerWindow(&window), first);

  window.show();
  // Whether show() also activates the window depends on the platform, so both outcomes are
  // allowed: the active window if there is one, otherwise the visible one.
  EXPECT_EQ(GetDialogOwnerWindow(nullptr), QApplication::activeWindow() ? QApplication::activeWindow() : &window);
}

}  // namespace
}  // namespace zo
