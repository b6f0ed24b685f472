// Program entry: the units start in the order the run depends on, then the
// application object, the data modules and the main form are created and the
// event loop runs until the main form closes.

#include <QApplication>

#include <memory>

#include "app/CommandLine.h"
#include "app/DebugLog.h"
#include "app/EngineLog.h"
#include "app/EnvironmentBlock.h"
#include "app/InitEnvironment.h"
#include "app/NumericLocale.h"
#include "app/RunFilesFolder.h"
#include "app/SplashHook.h"
#include "app/UserEnvironment.h"
#include "app/AppSettings.h"
#include "app/gui/GuiUserInterface.h"
#include "app/gui/PresentForm.h"
#include "app/modules/Texts.h"
#include "lisp/LvUserTexts.h"
#include "scene/ViewWorkAreas.h"
#include "ui/gui/ProgramRun.h"
#include "ui/gui/SchedaCatalogo.h"

namespace {

constexpr const char* kTitle = "Quenlux Zo Configurator";

// The help support's start: the debug log, when the command line or the
// program folder asks for it.
void StartDebugLog(const zo::TCommandLine& commandLine) {
  if (!zo::IsDebugLogRequested(commandLine) || commandLine.ProgramFile.empty()) return;
  if (zo::DebugLog().Open(zo::RunFilesFolder(commandLine.ProgramFile.parent_path())))
    zo::DebugLog().WriteLine("Debug log of " + commandLine.ProgramFile.string());
}

}  // namespace

int main(int argc, char* argv[]) {
  // The user's folders are settled before the toolkit reads them.
  zo::SettleUserEnvironment();
  // The toolkit comes first so that a start-up failure can be shown in a message box.
  QApplication application(argc, argv);
  zo::UseCNumericLocale();
  zo::TGuiUserInterface userInterface;
  zo::InstallUserInterface(&userInterface);
  // The rule interpreter's messages in the user's language.
  zo::InstallLispTextLookup([](int number) { return zo::TextById(number); });
  const zo::TCommandLine commandLine = zo::CurrentCommandLine(argc, argv);

  // Unit start-up, in order. The engine log and its sink exist from the start;
  // the debug log opens only once this run is the only instance, for opening
  // it truncates the running instance's trace.
  zo::ProgramLog();
  switch (zo::InitEnvironment(commandLine, kTitle, true, true)) {
    case zo::TEnvironmentResult::Ready:
      StartDebugLog(commandLine);
      zo::DebugLog().WriteLine("Unit start: main form");
      break;
    case zo::TEnvironmentResult::OtherInstanceActivated:
      return 0;
    case zo::TEnvironmentResult::HandOffNotTaken:
      return 1;
    case zo::TEnvironmentResult::LogNotWritable:
      StartDebugLog(commandLine);
      zo::DebugLog().WriteLine("Engine log not writable");
      return 1;
  }

  // The composition views' work areas live until the program ends.
  const zo::TViewWorkAreas viewWorkAreas;

  // The application object is titled; then the data modules are created in
  // their order. A halt has told the user why.
  QApplication::setApplicationName(QString::fromStdString(zo::EnvBlock().Title));
  zo::TProgramRun run(commandLine.ProgramFile, zo::CommandLineDocumentName(commandLine));
  // The splash is on screen before the slow steps; once its databases are
  // ready the global data module runs it: it logs the user in and asks for a
  // newer version, and stays up until the main form is shown.
  std::unique_ptr<zo::TPresentForm> splash =
      zo::ShowPresentForm(run.Startup().Layer(), zo::AppSettings(), commandLine.ProgramFile);
  zo::InstallSplashRunner([&] {
    return zo::RunPresentForm(run.Startup().Layer(), zo::AppSettings(), commandLine.ProgramFile, splash);
  });
  const zo::TStartupResult created = run.CreateDataModules();
  zo::InstallSplashRunner(nullptr);
  if (created == zo::TStartupResult::Halt) return 1;
  const auto handPrompts = [&](zo::TSchedaCatalogo& form) { userInterface.SetMainForm(&form); };
  if (run.CreateMainForm(handPrompts) == zo::TStartupResult::Halt) {
    userInterface.SetMainForm(nullptr);
    return 1;
  }
  zo::TSchedaCatalogo& mainForm = run.MainForm();
  if (zo::TInstanceLock* instanceLock = zo::OwnInstanceLock()) mainForm.ListenForActivation(*instanceLock);
  mainForm.show();
  // Last before the loop: freeing the splash posts the quit when the user chose a new setup.
  zo::ClosePresentForm(splash);

  const int exitCode = application.exec();
  userInterface.SetMainForm(nullptr);
  zo::InstallUserInterface(nullptr);
  return exitCode;
}
