#pragma once
// The configuration engine of a driver, started on a working folder as the
// program starts it without windows: settings, connections, the global data
// module, the workstation record, then the configuration data module whose
// rules the engine runs. The registry value naming the working folder and
// the ODBC data sources (unless ODBCINI is set) are private to the run.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/EnvironmentBlock.h"
#include "app/Registry.h"
#include "app/modules/StartupChain.h"
#include "config/ConfRuleHooks.h"
#include "config/ConfigEngine.h"
#include "config/DMConf.h"
#include "config/GivenValues.h"
#include "config/LampCountForProduct.h"
#include "config/LdsLoad.h"
#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"
#include "platform/FilePath.h"
#include "platform/RegistryStore.h"
#include "tools/common/WorkFolder.h"

namespace zo::tools {

using TAttributeValues = TGivenValues;

// Whether a word of a command line is a value ATTRIBUTE=VALUE: a name before
// its first "=" that is no path. Such a word is never taken as a file name.
inline bool IsAttributeValueWord(std::string_view word) {
  const auto equals = word.find('=');
  return equals != std::string_view::npos && equals > 0 && word.substr(0, equals).find('/') == std::string_view::npos;
}

// The words after the descriptor's name: values ATTRIBUTE=VALUE, then the
// `fileCount` file names. False when a word among the values is none, or a
// file's place holds a value (a file name is missing).
inline bool ParseValuesAndFiles(std::span<const std::string> words, std::size_t fileCount, TAttributeValues& values,
                                std::vector<std::string>& files) {
  if (words.size() < fileCount) return false;
  const std::size_t valueCount = words.size() - fileCount;
  for (const std::string& word : words.first(valueCount)) {
    if (!IsAttributeValueWord(word)) return false;
    const auto equals = word.find('=');
    values.emplace_back(word.substr(0, equals), word.substr(equals + 1));
  }
  for (const std::string& word : words.subspan(valueCount)) {
    if (IsAttributeValueWord(word)) return false;
    files.push_back(word);
  }
  return true;
}

class THeadlessEngine {
 public:
  explicit THeadlessEngine(std::string_view program) : program_(program), runFolder_(std::string(program) + "-run") {}
  THeadlessEngine(const THeadlessEngine&) = delete;
  THeadlessEngine& operator=(const THeadlessEngine&) = delete;

  // False when the start-up halts.
  bool Start(const std::filesystem::path& working) {
    if (runFolder_.Path().empty()) return false;
    setenv("ZO_REGISTRY_FOLDER", (runFolder_.Path() / "registry").c_str(), 1);
    if (getenv("ODBCINI") == nullptr) setenv("ODBCINI", (runFolder_.Path() / "odbc.ini").c_str(), 1);
    TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
    store.WriteString(GetSettingsRegistryKey(), "Working",
                      WithTrailingSlash(std::filesystem::absolute(working).string()));
    if (!store.Save()) return false;
    std::filesystem::create_directories(runFolder_.Path() / "bin");
    chain_ = std::make_unique<TStartupChain>(AppSettings(), EnvBlock(), runFolder_.Path() / "bin" / program_);
    if (chain_->CreateDataModules() != TStartupResult::Ready) return false;
    if (chain_->StartMainForm() != TStartupResult::Ready) return false;
    conf_.Create(chain_->Layer());
    engine_.InstallHooks(&hooks_);
    engine_.LampCountForProduct = [this](std::string_view code, std::string_view lamp) {
      return GetLampCountForProduct(chain_->Layer(), {std::string(code)}, lamp, 1).Count;
    };
    return LdsAllocTables(engine_);
  }

  // Loads a descriptor of the settings' descriptor folder.
  bool Load(const std::string& name, std::int32_t programLanguage) {
    return LdsLoad(engine_, WithTrailingSlash(AppSettings().DefaultComposizioni), name,
                   LdsLanguageIndex(programLanguage));
  }

  // Starts on the working folder, loads the descriptor and applies each
  // ATTRIBUTE=VALUE in turn, re-evaluating after the load and after each
  // value; false, with the reason on standard error, at the first failure:
  // a value refused, or replaced by the rules (ApplyGivenValues).
  bool StartConfigured(const std::filesystem::path& working, const std::string& name, const TAttributeValues& values) {
    if (!Start(working)) {
      std::cerr << program_ << ": the start-up halted\n";
      return false;
    }
    if (!Load(name, AppSettings().Lingua)) {
      std::cerr << program_ << ": cannot load " << name << "\n";
      return false;
    }
    ReevaluateConfiguration(engine_);
    if (const std::string failure = ApplyGivenValues(engine_, values); !failure.empty()) {
      std::cerr << program_ << ": " << failure << "\n";
      return false;
    }
    return true;
  }

  TConfigEngine& Engine() { return engine_; }
  TDMConf& Conf() { return conf_; }
  // The data layer of the start-up; null before Start.
  TDataLayer* Layer() { return chain_ ? &chain_->Layer() : nullptr; }
  // The global data module with the connections; null before Start.
  TDMGlobalP* Global() { return chain_ ? &chain_->Global() : nullptr; }

 private:
  std::string program_;
  TWorkFolder runFolder_;
  std::unique_ptr<TStartupChain> chain_;
  TDMConf conf_;
  TConfRuleHooks hooks_{conf_};
  TConfigEngine engine_;
};

// The engine log of the run, copied to standard error.
inline void EchoProgramLog() {
  ProgramLog().Flush();
  std::ifstream log(ProgramLog().Path(), std::ios::binary);
  std::cerr << log.rdbuf();
}

}  // namespace zo::tools
