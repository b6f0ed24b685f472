#pragma once
// The debug log "HHDebug.txt" in the program folder: a trace of the start-up
// for finding out where a start goes wrong. It is written only when asked
// for, by "/debug" or "-debug" on the command line or by a file
// "debug.debug" in the program folder.

#include <filesystem>
#include <fstream>
#include <string_view>

#include "app/CommandLine.h"

namespace zo {

// True when the command line or the program folder switches the debug log on.
bool IsDebugLogRequested(const TCommandLine& commandLine);

class TDebugLog {
 public:
  // Creates (truncates) folder/HHDebug.txt; false when it cannot be created.
  bool Open(const std::filesystem::path& folder);
  // One line, written through at once so the trace survives a crash. Does
  // nothing while the log is not open.
  void WriteLine(std::string_view line);
  bool IsOpen() const { return file_.is_open(); }

 private:
  std::ofstream file_;
};

// The debug log of the run; closed unless the start-up switched it on.
TDebugLog& DebugLog();

}  // namespace zo
