// The splash form on a demo workspace, offscreen: its labels and timer, the
// login run from the timer, and the end of its modal state either way.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <fstream>

#include "app/AppGlobals.h"
#include "app/gui/OffscreenApplication.h"
#include "app/gui/PresentForm.h"
#include "app/modules/WorkspaceFixture.h"

namespace zo {
namespace {

class PresentFormTest : public test::WorkspaceFixture {
 protected:
  void SetUp() override {
    test::EnsureOffscreenApplication();
    WorkspaceFixture::SetUp();
    MakeWorkspace();
    ASSERT_EQ(Start(), TStartupResult::Ready);
    std::ofstream(ProgramFile()) << "program";
    CurrentUser() = TCurrentUser();
  }
  void TearDown() override {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    CurrentUser() = TCurrentUser();
    WorkspaceFixture::TearDown();
  }
};

TEST_F(PresentFormTest, ShowsTheProgramVersionAndArmsItsTimerWhenTheLoginStarts) {
  TPresentForm form(Chain().Layer(), AppSettings(), ProgramFile());
  // The project is version 0.1 (CMakeLists.txt).
  EXPECT_EQ(form.lbVersione->text(), "Configurator - version 0.1");
  EXPECT_EQ(form.lbLoad->text(), "Loading...");
  EXPECT_EQ(form.lbVersione->font().pixelSize(), 20);
  EXPECT_FALSE(form.TimerPasswd->isActive());
  form.StartLogin();
  EXPECT_TRUE(form.TimerPasswd->isActive());
  EXPECT_EQ(form.TimerPasswd->interval(), 100);
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);

  TPresentForm noProgram(Chain().Layer(), AppSettings(), ProgramFolder() / "missing");
  EXPECT_EQ(noProgram.lbVersione->text(), "Configurator - version");
}

TEST_F(PresentFormTest, AnAcceptedLoginLeavesTheSplashShownWithTheHourglass) {
  std::unique_ptr<TPresentForm> splash;
  ASSERT_TRUE(RunPresentForm(Chain().Layer(), AppSettings(), ProgramFile(), splash));
  ASSERT_TRUE(splash);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_FALSE(splash->TimerPasswd->isActive());
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(CurrentUser().Login, "Tavrel");
  EXPECT_EQ(CurrentUser().Rights, 10);
  // No version service here: the check failed at once and said why.
  EXPECT_TRUE(Logged("Error CheckVersionApplication: no version service host is set"));
  EXPECT_TRUE(userInterface_.prompts.empty());

  ClosePresentForm(splash);
  EXPECT_FALSE(splash);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ClosePresentForm(splash);
}

// The program shows the splash before its databases are connected: the login
// must wait for the data module's run, however long the events run before it.
TEST_F(PresentFormTest, ASplashShownEarlyLogsInOnlyWhenRun) {
  std::unique_ptr<TPresentForm> splash = ShowPresentForm(Chain().Layer(), AppSettings(), ProgramFile());
  ASSERT_TRUE(splash);
  EXPECT_TRUE(splash->isVisible());
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 3 * TPresentForm::kTimerMilliseconds) QCoreApplication::processEvents();
  EXPECT_TRUE(CurrentUser().Login.empty());
  EXPECT_FALSE(Logged("Aperta tabella Utenti"));

  const TPresentForm* shown = splash.get();
  ASSERT_TRUE(RunPresentForm(Chain().Layer(), AppSettings(), ProgramFile(), splash));
  EXPECT_EQ(splash.get(), shown);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(CurrentUser().Login, "Tavrel");
  ClosePresentForm(splash);
}

TEST_F(PresentFormTest, AskedToTerminateTheProgramEndsWhenItsEventLoopRuns) {
  for (const bool terminate : {false, true}) {
    SCOPED_TRACE(terminate);
    std::unique_ptr<TPresentForm> splash;
    ASSERT_TRUE(RunPresentForm(Chain().Layer(), AppSettings(), ProgramFile(), splash));
    if (terminate) splash->RequestTerminate();
    ClosePresentForm(splash);
    // The program's own loop: ended by the request with 0, else by the guard.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(terminate ? 5000 : 200);
    EXPECT_EQ(QApplication::exec(), terminate ? 0 : 7);
  }
}

TEST_F(PresentFormTest, ARefusedLoginEndsTheModalStateAfterThePrompt) {
  Sql(NetworkFile(), {"UPDATE UTENTI SET Diritti = 0 WHERE Utente = 'Tavrel'"});
  std::unique_ptr<TPresentForm> splash;
  EXPECT_FALSE(RunPresentForm(Chain().Layer(), AppSettings(), ProgramFile(), splash));
  EXPECT_FALSE(splash);
  EXPECT_EQ(userInterface_.prompts, std::vector<std::string>{"Attention|Tavrel: access refused"});
  EXPECT_TRUE(CurrentUser().Login.empty());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace zo
