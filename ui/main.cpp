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
#include "app/SplashHook.h"
#include "app/AppGlobals.h"
#include "app/AppSettings.h"
#include "app/gui/GuiUserInterface.h"
#include "app/gui/InitGraphics.h"
#include "app/gui/PresentForm.h"
#include "app/modules/StartupChain.h"
#include "app/modules/Texts.h"
#include "config/DMConf.h"
#include "lisp/gui/LvQtDialogs.h"
#include "lisp/gui/LvQtMessageLoop.h"
#include "photometry/data/DMFoto.h"
#include "ui/gui/SchedaCatalogo.h"

namespace {

constexpr const char* kTitle = "Quenlux Zo Configurator";

// The help support's start: the debug log, when the command line or the
// program folder asks for it.
void StartDebugLog(const zo::TCommandLine& commandLine) {
  if (!zo::IsDebugLogRequested(commandLine) || commandLine.ProgramFile.empty()) return;
  if (zo::DebugLog().Open(commandLine.ProgramFile.parent_path()))
    zo::DebugLog().WriteLine("Debug log of " + commandLine.ProgramFile.string());
}

}  // namespace

int main(int argc, char* argv[]) {
  // The toolkit comes first so that a start-up failure can be shown in a message box.
  QApplication application(argc, argv);
  zo::TGuiUserInterface userInterface;
  zo::InstallUserInterface(&userInterface);
  const zo::TCommandLine commandLine = zo::CurrentCommandLine(argc, argv);

  // Unit start-up, in order. The engine log and its sink exist from the start.
  zo::ProgramLog();
  StartDebugLog(commandLine);
  zo::DebugLog().WriteLine("Unit start: main form");
  switch (zo::InitEnvironment(commandLine, kTitle, true, true)) {
    case zo::TEnvironmentResult::Ready:
      break;
    case zo::TEnvironmentResult::OtherInstanceActivated:
      zo::DebugLog().WriteLine("Another instance runs: handed over");
      return 0;
    case zo::TEnvironmentResult::LogNotWritable:
      zo::DebugLog().WriteLine("Engine log not writable");
      return 1;
  }

  // The application object is titled; then the data modules are created in
  // their order. A halt has told the user why.
  QApplication::setApplicationName(QString::fromStdString(zo::EnvBlock().Title));
  zo::DebugLog().WriteLine("Creating the data modules");
  zo::TStartupChain startup(zo::AppSettings(), zo::EnvBlock(), commandLine.ProgramFile);
  // The global data module shows the splash, which logs the user in and asks
  // for a newer version; it stays up until the main form is shown.
  std::unique_ptr<zo::TPresentForm> splash;
  zo::InstallSplashRunner(
      [&] { return zo::RunPresentForm(startup.Layer(), zo::AppSettings(), commandLine.ProgramFile, splash); });
  const zo::TStartupResult created = startup.CreateDataModules();
  zo::InstallSplashRunner(nullptr);
  if (created == zo::TStartupResult::Halt) return 1;
  // The rules' module comes third; when its tables fail the user is told and
  // the start goes on. Its dialogs and debugger pause go through the window
  // system and outlive the module whose interpreter holds them.
  zo::TLvQtDialogs ruleDialogs;
  zo::TLvQtMessageLoop ruleMessageLoop;
  zo::TDMConf configurationModule;
  configurationModule.Lisp().SetDialogs(&ruleDialogs);
  configurationModule.Lisp().SetMessageLoop(&ruleMessageLoop);
  configurationModule.Create(startup.Layer());
  // The photometric module comes fourth; the graphics start-up opens its tables.
  zo::TDMFoto photometricModule(startup.Layer(), zo::AppSettings().DirDati, zo::CurrentUser().Login);

  zo::DebugLog().WriteLine("Creating the main form");
  zo::TSchedaCatalogo mainForm;
  userInterface.SetMainForm(&mainForm);
  const auto settingsAndGraphics = [&] {
    const auto openPhotometricTables = [&] {
      photometricModule.OpenTables(&startup.Global().LvHdbcNet.Connection(),
                                   &startup.Global().UserConnection().Connection());
    };
    return zo::InitSettingsAndGraphics(
        &mainForm, {commandLine.ProgramFile, [](int id) { return zo::TextById(id); }, openPhotometricTables});
  };
  if (startup.StartMainForm(settingsAndGraphics) == zo::TStartupResult::Halt) return 1;
  // The rest of the form's start-up: engine, views, catalogue and the product search.
  if (startup.Global().LvHdbcNet.Connected() && startup.Global().LvHdbcLoc.Connected()) {
    const std::string document = commandLine.Arguments.empty() ? std::string() : commandLine.Arguments.front();
    mainForm.FormCreate({&startup.Layer(), &configurationModule, &photometricModule, commandLine.ProgramFile, document});
  }
  if (zo::TInstanceLock* instanceLock = zo::OwnInstanceLock()) mainForm.ListenForActivation(*instanceLock);
  mainForm.show();
  // Last before the loop: freeing the splash posts the quit when the user chose a new setup.
  zo::ClosePresentForm(splash);

  const int exitCode = application.exec();
  userInterface.SetMainForm(nullptr);
  zo::InstallUserInterface(nullptr);
  return exitCode;
}
