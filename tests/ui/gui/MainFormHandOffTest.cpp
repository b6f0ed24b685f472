// A document handed over by a later start opens only while the window is
// idle: never under a dialog, a menu, a document command or the engine's
// work, where it would replace the configuration they work on. It waits and
// opens once the window is idle again, and a dialog that is up stays above
// the window the hand-off raised.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "WindowWait.h"
#include "app/UserInterface.h"
#include "config/LdsLookups.h"
#include "lisp/LvDialogs.h"
#include "lisp/LvLispCore.h"
#include "platform/InstanceLock.h"
#include "tests/ui/gui/MainFormFixture.h"
#include "tests/ui/gui/ModalAnswers.h"
#include "ui/gui/AttributeCombo.h"
#include "ui/gui/AttributePanel.h"
#include "ui/gui/ReportPreviewPage.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLockName = "zo-hand-off-test";

// The rules' messages shown while the engine keeps the window's events
// flowing, as a change that reports a limited value does; `whileShown` runs
// inside the first.
class TPumpingDialogs final : public TLvDialogs {
 public:
  TPumpingDialogs(TLvLispCore& lisp, std::function<void()> whileShown)
      : lisp_(lisp), previous_(lisp.Dialogs()), whileShown_(std::move(whileShown)) {
    lisp_.SetDialogs(this);
  }
  ~TPumpingDialogs() override { lisp_.SetDialogs(previous_); }
  TPumpingDialogs(const TPumpingDialogs&) = delete;
  TPumpingDialogs& operator=(const TPumpingDialogs&) = delete;

  void ShowMessage(const std::string& text) override {
    Messages.push_back(text);
    if (whileShown_) std::exchange(whileShown_, nullptr)();
  }
  int MessageBox(const std::string&, const std::string&, int style) override { return DefaultButton(style); }
  bool InputDialog(const std::string&, const std::string&, std::string&) override { return false; }

  std::vector<std::string> Messages;

 private:
  TLvLispCore& lisp_;
  TLvDialogs* previous_;
  std::function<void()> whileShown_;
};

// The window's events handled whenever the engine lets them through, as
// the program's own interface does.
class TEventPump final : public TUserInterface {
 public:
  TEventPump() : previous_(&UserInterface()) { InstallUserInterface(this); }
  ~TEventPump() override { InstallUserInterface(previous_); }
  TEventPump(const TEventPump&) = delete;
  TEventPump& operator=(const TEventPump&) = delete;

  void ShowMessage(std::string_view, TMessageKind) override {}
  void ShowCaptionedMessage(std::string_view, std::string_view) override {}
  void Beep() override {}
  void ProcessMessages() override { QApplication::processEvents(); }
  void ShowPrompt(std::string_view, std::string_view) override {}

 private:
  TUserInterface* previous_;
};

class MainFormHandOffTest : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(lock_.State(), TInstanceLock::TState::Acquired);
    form_->ListenForActivation(lock_);
  }

  std::string Line() { return Current("LINEA"); }

  fs::path LineDocument(const std::string& line) {
    const fs::path file = folder_.path() / (line + ".qxc");
    std::string bytes = "\xFF\xFE";
    for (const char c : "<att_attrib><conf_save>ZO[" + line + "[LINEA[" + line + "[</conf_save></att_attrib>")
      bytes += std::string{c, '\0'};
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  // A later start hands the document over.
  void HandOver(const fs::path& document) {
    std::ofstream(Work() / "ProjectToLoad") << document.string();
    ASSERT_TRUE(TInstanceLock::RequestActivation(kLockName));
  }

  // Lets the window handle its events until the hand-offs reach it (a loaded
  // machine passes them on late), then a while more, in which a wrongful
  // opening would happen.
  void AwaitHandOffsHeld(std::size_t count) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_->HandOffsHeld() >= count; }, zo::test::kWindowWaitMs));
    QTest::qWait(600);
  }

  // Inside the work that holds the window: hands the document over, lets the
  // window handle its events a while and checks that nothing was opened and
  // that a dialog up keeps the focus.
  void HandOverAndCheckHeld(const fs::path& document, const std::string& lineBefore) {
    QWidget* dialog = QApplication::activeModalWidget();
    HandOver(document);
    AwaitHandOffsHeld(1);
    EXPECT_EQ(form_->HandOffsHeld(), 1u) << "the hand-off was opened inside the work, or lost";
    EXPECT_EQ(Line(), lineBefore);
    if (dialog != nullptr) {
      EXPECT_EQ(QApplication::activeModalWidget(), dialog);
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_EQ(QApplication::activeWindow(), dialog) << "the dialog went behind the raised window";
    }
  }

  void ExpectOpenedOnceIdle(const std::string& line) {
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, zo::test::kWindowWaitMs));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return !fs::exists(Work() / "ProjectToLoad") && form_->HandOffsHeld() == 0; },
        zo::test::kWindowWaitMs))
        << "the held hand-off was never opened";
    Settle();
    EXPECT_EQ(Line(), line);
  }

  TReportPreviewPage* SystemSheet() {
    form_->pc_Qx_Conf->setCurrentWidget(form_->cfReport);
    Settle();
    return form_->PanAnteprima;
  }

  const ScopedEnv runtime_{"XDG_RUNTIME_DIR", folder_.path().c_str()};
  // The close keeps the settings in the registry: the test's own.
  const std::string registryFolder_ = (folder_.path() / "registry").string();
  const ScopedEnv registry_{"ZO_REGISTRY_FOLDER", registryFolder_.c_str()};
  TInstanceLock lock_{kLockName};
};

// The share of the popup's pixels that the screen shows where the popup is:
// near 1 while it is on top, low once a window covers it.
double PopupShownOnScreen(QWidget* popup) {
  const QImage drawn = popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect area(popup->mapToGlobal(QPoint(0, 0)), popup->size());
  const QImage shown =
      popup->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage().convertToFormat(
          QImage::Format_RGB32);
  if (drawn.size() != shown.size() || drawn.isNull()) return 0;
  std::int64_t same = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) same += drawn.pixel(x, y) == shown.pixel(x, y) ? 1 : 0;
  return static_cast<double>(same) / (static_cast<double>(drawn.width()) * drawn.height());
}

TEST_F(MainFormHandOffTest, AHandOffWaitsForEveryDialogAndOpensWhenTheWindowIsIdle) {
  struct TCase {
    const char* name;
    std::function<void()> open;  // opens a modal dialog and returns once it is closed
  };
  const std::vector<TCase> cases{
      {"the code-list colour dialog", [this] { form_->muExportlistcodesforKalvocsv->trigger(); }},
      {"the PDF save dialog of the system sheet", [this] { SystemSheet()->PdfButton()->click(); }},
      {"the printer set-up of the system sheet",
       [this] { SystemSheet()->findChild<QToolButton*>("sbImpPrint")->click(); }},
      {"File > Open's dialog", [this] { form_->muOpen->trigger(); }},
  };
  const std::vector<std::string> lines{"ZO70", "ZO35", "ZO70", "ZO35"};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string before = Line();
    const fs::path document = LineDocument(lines[i]);
    // Once the dialog is up: the hand-off, the checks, and the dialog closed.
    bool checked = false;
    QTimer whenUp;
    QObject::connect(&whenUp, &QTimer::timeout, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr || checked) return;
      checked = true;
      HandOverAndCheckHeld(document, before);
      dialog->close();
    });
    whenUp.start(50);
    cases[i].open();
    whenUp.stop();
    Settle();
    EXPECT_TRUE(checked) << "no dialog came up";
    ExpectOpenedOnceIdle(lines[i]);
    form_->pc_Qx_Conf->setCurrentWidget(form_->pgMainConf);
  }
}

// While a change of a value is worked out, the engine reports a limited
// length and keeps the window's events flowing: a hand-off then waited for
// no one and was opened inside the change.
TEST_F(MainFormHandOffTest, AHandOffWaitsForTheEnginesWorkOnAChange) {
  const fs::path zo35 = LineDocument("ZO35");
  TPumpingDialogs messages(headless_.Conf().Lisp(), [&] {
    HandOver(zo35);
    const TEventPump pump;
    const QDeadlineTimer arrival(zo::test::kWindowWaitMs);
    while (form_->HandOffsHeld() == 0 && !arrival.hasExpired()) ProcessMessagesOnce();
    const QDeadlineTimer deadline(600);
    while (!deadline.hasExpired()) ProcessMessagesOnce();
    EXPECT_EQ(form_->HandOffsHeld(), 1u) << "the hand-off was opened inside the change, or lost";
    EXPECT_EQ(Line(), "ZO50");
  });
  // Once the change is done, the hand-off asks about it, as any hand-off after a change does.
  TModalAnswers answers({Click("Don't save")});
  Type("LUNGHEZZA", "3000");
  ASSERT_EQ(messages.Messages.size(), 1u) << "the change reported no limited length";
  ExpectOpenedOnceIdle("ZO35");
}

// An open menu is the user in the middle of a choice.
TEST_F(MainFormHandOffTest, AHandOffWaitsForAnOpenMenu) {
  form_->mainFile->popup(form_->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitFor([this] { return form_->mainFile->isVisible(); }, zo::test::kWindowWaitMs));
  HandOver(LineDocument("ZO70"));
  AwaitHandOffsHeld(1);
  EXPECT_EQ(form_->HandOffsHeld(), 1u);
  EXPECT_EQ(Line(), "ZO50");
  form_->mainFile->close();
  ExpectOpenedOnceIdle("ZO70");
}

// Without a window manager the raised window covered an open list or menu,
// which kept the mouse unseen: the next click chose a value in it.
TEST_F(MainFormHandOffTest, AnOpenListOrMenuStaysOnTopAndHoldsTheHandOff) {
  struct TCase {
    const char* name;
    std::function<QWidget*()> open;  // the popup shown
    std::function<void()> close;
  };
  auto* profile = form_->AttributePanel->findChild<TAttrCombo*>("LINEA");
  ASSERT_NE(profile, nullptr);
  const std::vector<TCase> cases{
      {"the list of a combo",
       [profile] {
         profile->showPopup();
         return profile->view()->window();
       },
       [profile] { profile->hidePopup(); }},
      {"the File menu",
       [this] {
         form_->mainFile->popup(form_->mapToGlobal(QPoint(10, 10)));
         return form_->mainFile;
       },
       [this] { form_->mainFile->close(); }},
  };
  const std::vector<std::string> lines{"ZO70", "ZO35"};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string before = Line();
    QWidget* popup = cases[i].open();
    ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, zo::test::kWindowWaitMs));
    // A loaded X server can take longer than a fixed pause to paint it, and
    // now and then shows nothing of a popup Qt holds shown, raised or not,
    // before any hand-off: it is opened once more.
    if (!QTest::qWaitFor([popup] { return PopupShownOnScreen(popup) > 0.9; }, zo::test::kWindowWaitMs / 3)) {
      cases[i].close();
      ASSERT_TRUE(QTest::qWaitFor([popup] { return !popup->isVisible(); }, zo::test::kWindowWaitMs));
      popup = cases[i].open();
    }
    ASSERT_TRUE(QTest::qWaitFor([popup] { return PopupShownOnScreen(popup) > 0.9; }, zo::test::kWindowWaitMs))
        << "the popup is not on the screen to begin with";
    HandOver(LineDocument(lines[i]));
    AwaitHandOffsHeld(1);
    EXPECT_EQ(form_->HandOffsHeld(), 1u);
    EXPECT_EQ(Line(), before);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), popup);
    EXPECT_GT(PopupShownOnScreen(popup), 0.9) << "the raised window covers the popup";
    cases[i].close();
    ExpectOpenedOnceIdle(lines[i]);
  }
}

// Two documents handed over while the window was busy: only the last one
// opened. Each opens, in the order handed over.
TEST_F(MainFormHandOffTest, DocumentsHandedOverWhileHeldAllOpenInTheirOrder) {
  form_->mainFile->popup(form_->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitFor([this] { return form_->mainFile->isVisible(); }, zo::test::kWindowWaitMs));
  HandOver(LineDocument("ZO70"));
  ASSERT_TRUE(QTest::qWaitFor([this] { return form_->HandOffsHeld() == 1; }, zo::test::kWindowWaitMs));
  HandOver(LineDocument("ZO35"));
  ASSERT_TRUE(QTest::qWaitFor([this] { return form_->HandOffsHeld() == 2; }, zo::test::kWindowWaitMs))
      << "a hand-off was lost";
  std::vector<std::string> shown{Line()};
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (shown.back() != Line()) shown.push_back(Line());
  });
  watch.start(5);
  form_->mainFile->close();
  EXPECT_TRUE(
      QTest::qWaitFor([this] { return form_->HandOffsHeld() == 0 && Line() == "ZO35"; }, zo::test::kWindowWaitMs));
  Settle();
  EXPECT_EQ(shown, (std::vector<std::string>{"ZO50", "ZO70", "ZO35"}));
}

// A document handed over while the close asked about the changes was lost
// with the window: the user is told it was not opened.
TEST_F(MainFormHandOffTest, ADocumentHandedOverDuringTheCloseQuestionIsNamed) {
  Choose("MONTAGGIO", "PARETE");
  const fs::path zo70 = LineDocument("ZO70");
  TModalAnswers answers({[&](QWidget* question) {
                           HandOver(zo70);
                           EXPECT_TRUE(QTest::qWaitFor([this] { return form_->HandOffsHeld() == 1; },
                                                       zo::test::kWindowWaitMs));
                           Click("Don't save")(question);
                         },
                         [](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); }});
  EXPECT_TRUE(form_->close());
  EXPECT_EQ(answers.Seen, (std::vector<std::string>{
                              "box: The configuration has changes that are not saved. Save them?",
                              "box: Documents handed over by another start and not opened:\n\"" + zo70.string() + "\""}));
  EXPECT_EQ(form_->HandOffsHeld(), 0u);
}

}  // namespace
}  // namespace zo::test
