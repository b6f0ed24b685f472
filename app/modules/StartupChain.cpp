/*
 * Runs the start-up in two steps that share the settings, the ODBC environment and the data layer
 * held here. CreateDataModules must come first, because StartMainForm looks at the network
 * connection of the global module it builds. Both flush the log before control goes back or a
 * prompt is shown.
 */
#include "app/modules/StartupChain.h"

#include "app/EngineLog.h"
#include "app/SettingsLoader.h"
#include "app/modules/Texts.h"
#include "app/modules/WorkstationConfiguration.h"

namespace zo {
namespace {

constexpr int kSettingsUnreadable = 15201;
constexpr int kWorkstationNotLoaded = 703;

}  // namespace

TStartupChain::TStartupChain(TAppSettings& settings, TEnvironmentBlock& environmentBlock,
                             std::filesystem::path programFile)
    : settings_(settings), environmentBlock_(environmentBlock), programFile_(std::move(programFile)) {}

// The tables go before the connections they read through.
TStartupChain::~TStartupChain() {
  // The global module was given a plain pointer to the TOEdm object, so it has to be destroyed
  // first.
  global_.reset();
  oedm_.reset();
}

TStartupResult TStartupChain::CreateDataModules() {
  oedm_ = std::make_unique<TOEdm>(odbc_);
  global_ = std::make_unique<TDMGlobalP>(odbc_, layer_, settings_, environmentBlock_, programFile_, oedm_.get());
  const bool ready = global_->DMGlobalCreate() == TGlobalModuleResult::Ready;
  if (ready) LogProc("Data modules ready");
  // The trail of the start-up is on disk before the first window waits for the user.
  ProgramLog().Flush();
  return ready ? TStartupResult::Ready : TStartupResult::Halt;
}

TStartupResult TStartupChain::StartMainForm() {
  // A call before CreateDataModules also ends here, with Ready.
  if (!global_ || !global_->LvHdbcNet.Connected()) return TStartupResult::Ready;
  if (LoadIniSettings(settings_, environmentBlock_, programFile_) != TSettingsResult::Read) {
    ProgramLog().Flush();
    ShowPrompt(TextById(kSettingsUnreadable));
    return TStartupResult::Halt;
  }
  // Needs the settings just read again: the record is looked up by their ConfCode.
  const bool loaded = LoadWorkstationConfiguration(layer_, settings_);
  if (loaded) LogProc("Workstation record loaded: " + settings_.ConfCode);
  ProgramLog().Flush();
  if (!loaded) ShowPrompt(TextById(kWorkstationNotLoaded));
  return TStartupResult::Ready;
}

}  // namespace zo
