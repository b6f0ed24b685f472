#pragma once
// The data modules of the run in their creation order, and the workstation
// step of the main form's start-up, without any window: the program entry
// and the start-up benchmark drive the same chain.
//   1. the tender-texts module (TOEdm)
//   2. the global data module (TDMGlobalP): settings, data sources,
//      connections, catalogue and text tables
//   3. the main form's start-up: the whole settings file again and the
//      workstation record

#include <filesystem>
#include <memory>

#include "app/data/DataLayer.h"
#include "app/modules/DMGlobalP.h"
#include "app/modules/OEdm.h"
#include "platform/OdbcEnvironment.h"

namespace zo {

enum class TStartupResult {
  Ready,
  Halt  // the user was told why; the process must end with an error code
};

class TStartupChain {
 public:
  TStartupChain(TAppSettings& settings, TEnvironmentBlock& environmentBlock, std::filesystem::path programFile);
  ~TStartupChain();
  TStartupChain(const TStartupChain&) = delete;
  TStartupChain& operator=(const TStartupChain&) = delete;

  // Creates the data modules in order; Halt when the installation or the
  // databases are missing (the message has been shown).
  TStartupResult CreateDataModules();

  // The main form's part: does nothing while the network database is down;
  // halts with prompt 15201 when the settings cannot be read again; shows
  // prompt 703 when the workstation record cannot be loaded and goes on.
  TStartupResult StartMainForm();

  TDataLayer& Layer() { return layer_; }
  TDMGlobalP& Global() { return *global_; }

 private:
  TAppSettings& settings_;
  TEnvironmentBlock& environmentBlock_;
  std::filesystem::path programFile_;
  TOdbcEnvironment odbc_;
  TDataLayer layer_;
  std::unique_ptr<TOEdm> oedm_;
  std::unique_ptr<TDMGlobalP> global_;
};

}  // namespace zo
