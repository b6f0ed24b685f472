// What the command families of zo-configure share: the engine, the
// configuration data module and the options of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace zo {

class TConfigEngine;
class TDataLayer;
class TDMConf;

namespace tools {

struct TDriverContext {
  TConfigEngine& Engine;
  TDMConf& Conf;
  // The program language 0..4 of --lang.
  std::int32_t Language;
  // The descriptor folder, with its trailing slash, once the run has started.
  const std::string& DescriptorFolder;
  // The data layer of the --working start-up; null without one.
  TDataLayer* const& Layer;
};

// What a command answers besides what it prints: whether it did its work.
// The session ends with a failure status when any command failed.
enum class [[nodiscard]] TCommandResult { Done, Failed };

constexpr TCommandResult DoneIf(bool done) { return done ? TCommandResult::Done : TCommandResult::Failed; }

// A command receives the rest of its line.
using TCommand = std::function<TCommandResult(std::string& arguments)>;
using TCommandTable = std::map<std::string, TCommand, std::less<>>;

}  // namespace tools
}  // namespace zo
