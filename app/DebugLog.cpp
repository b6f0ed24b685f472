/*
 * Decides whether a trace is wanted and writes it; lines sent before Open succeeds are dropped.
 */
#include "app/DebugLog.h"

#include "platform/FilePath.h"

namespace zo {

bool IsDebugLogRequested(const TCommandLine& commandLine) {
  for (const std::string& argument : commandLine.Arguments)
    if (IsDebugSwitch(argument)) return true;
  // Without a program path the marker file would be sought relative to the current folder.
  if (commandLine.ProgramFile.empty()) return false;
  return FindPathIgnoringCase(commandLine.ProgramFile.parent_path() / "debug.debug").has_value();
}

bool TDebugLog::Open(const std::filesystem::path& folder) {
  // Opening a stream that is already open fails, so a repeated Open needs this.
  file_.close();
  file_.open(folder / "HHDebug.txt", std::ios::out | std::ios::trunc | std::ios::binary);
  return file_.is_open();
}

void TDebugLog::WriteLine(std::string_view line) {
  if (!file_.is_open()) return;
  file_ << line << '\n';
  file_.flush();
}

TDebugLog& DebugLog() {
  static TDebugLog log;
  return log;
}

}  // namespace zo
