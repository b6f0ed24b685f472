#include "ui/gui/ProgramRun.h"

#include <utility>

#include "app/AppGlobals.h"
#include "app/AppSettings.h"
#include "app/DebugLog.h"
#include "app/EngineLog.h"
#include "app/EnvironmentBlock.h"
#include "app/gui/InitGraphics.h"
#include "app/modules/Texts.h"
#include "export/RunState.h"
#include "photometry/data/DMFoto.h"
#include "scene/gui/OpenGLAvailability.h"
#include "ui/gui/SchedaCatalogo.h"

namespace zo {
namespace {

constexpr int kSettingsUnreadable = 15201;

}  // namespace

TProgramRun::TProgramRun(std::filesystem::path programFile, std::string document)
    : programFile_(std::move(programFile)),
      document_(std::move(document)),
      startup_(AppSettings(), EnvBlock(), programFile_) {
  configurationModule_.Lisp().SetDialogs(&ruleDialogs_);
  configurationModule_.Lisp().SetMessageLoop(&ruleMessageLoop_);
}

TProgramRun::~TProgramRun() {
  // The form's engine and views go before the modules they read.
  mainForm_.reset();
  photometricModule_.reset();
}

TStartupResult TProgramRun::CreateDataModules() {
  DebugLog().WriteLine("Creating the data modules");
  if (startup_.CreateDataModules() == TStartupResult::Halt) return TStartupResult::Halt;
  // The rules' module comes third; when its tables fail the user is told and the start goes on.
  configurationModule_.Create(startup_.Layer());
  return TStartupResult::Ready;
}

TStartupResult TProgramRun::CreateMainForm(const std::function<void(TSchedaCatalogo&)>& created) {
  // The photometric module comes fourth; the graphics start-up opens its tables.
  photometricModule_ = std::make_unique<TDMFoto>(startup_.Layer(), AppSettings().DirDati, CurrentUser().Login);
  DebugLog().WriteLine("Creating the main form");
  mainForm_ = std::make_unique<TSchedaCatalogo>();
  if (created) created(*mainForm_);
  const auto settingsAndGraphics = [this] {
    const auto openPhotometricTables = [this] {
      photometricModule_->OpenTables(&startup_.Global().LvHdbcNet.Connection(),
                                     &startup_.Global().UserConnection().Connection());
    };
    // The graphics start-up runs whole first, then again as part of the settings step.
    InitGraphics(mainForm_.get(), true);
    // A failure has been shown; the form then stays without its engine.
    InitRunState(mainForm_->RunState(), mainForm_->Engine(), AppSettings().MainIniFile);
    return InitSettingsAndGraphics(mainForm_.get(),
                                   {programFile_, [](int id) { return TextById(id); }, openPhotometricTables});
  };
  if (startup_.StartMainForm(settingsAndGraphics) == TStartupResult::Halt) return TStartupResult::Halt;
  // Without the network database the form's start-up has not run: no views to check.
  if (!startup_.Global().LvHdbcNet.Connected()) return TStartupResult::Ready;
  // The catalogue, the texts and the rules live in the network database: the
  // form works without the local one, whose workstation record was missed.
  mainForm_->FormCreate({&startup_.Layer(), &configurationModule_, photometricModule_.get(), programFile_, document_,
                         startup_.Global().A2Hafe.get()});
  // The views' check comes after the form's start-up: the first context loads
  // the GL driver (a third of a second), which then runs while the form's
  // deferred redraw waits instead of before the product search starts it.
  if (!OpenGLAvailable()) {
    ProgramLog().Flush();
    ShowPrompt(TextById(kSettingsUnreadable));
    return TStartupResult::Halt;
  }
  return TStartupResult::Ready;
}

}  // namespace zo
