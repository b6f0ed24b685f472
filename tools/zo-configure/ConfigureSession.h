// A session of zo-configure (see ZoConfigure.cpp): the start-up its options
// ask for, then the commands of an input, one a line.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "config/ConfigEngine.h"
#include "config/DMConf.h"
#include "tools/common/HeadlessEngine.h"
#include "tools/zo-configure/DriverContext.h"
#include "tools/zo-configure/LogEcho.h"

namespace zo::tools {

struct TConfigureOptions {
  std::string Working;
  // The descriptor folder with its trailing slash; empty for the settings' one.
  std::string Descriptors;
  std::int32_t Language = 0;
};

class TConfigureSession {
 public:
  explicit TConfigureSession(const TConfigureOptions& options);
  TConfigureSession(const TConfigureSession&) = delete;
  TConfigureSession& operator=(const TConfigureSession&) = delete;

  // False when the start-up halts.
  [[nodiscard]] bool Start();
  // Runs every command of the input in turn; Failed when any of them
  // failed: it answered so, a rule reported an error while it ran, or the
  // command is unknown.
  [[nodiscard]] TCommandResult RunCommands(std::istream& input);

 private:
  TCommandResult Run(const std::string& command, std::string& arguments);
  TCommandResult Eval(std::string& arguments);
  TCommandResult Load(std::string& arguments);

  TLogEcho log_;
  TConfigureOptions options_;
  THeadlessEngine headless_{"zo-configure"};
  TDMConf& conf_ = headless_.Conf();
  TConfigEngine& engine_ = headless_.Engine();
  std::string folder_;
  TDataLayer* layer_ = nullptr;
  TDriverContext context_{engine_, conf_, options_.Language, folder_, layer_};
  TCommandTable commands_;
};

}  // namespace zo::tools
