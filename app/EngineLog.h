#pragma once
// The engine log: the one diagnostic text file of the run. Every subsystem
// reports into it through LogProc; the compilers that write long reports use
// the stream of ProgramLog() directly. Lines carry no time stamp or prefix.
// Each line reaches the file as it ends, so a crash or a kill loses nothing
// already logged.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/LogFileBuffer.h"

namespace zo {

class TEngineLog {
 public:
  TEngineLog();

  // Creates (truncates) folder/<name>.LOG, where name is the station name or
  // "PlugIn" when that is empty. When that fails, tries
  // folder/<first three characters of name>RW<four random digits>.LOG (a
  // name shorter than three characters padded with "_").
  // Returns the path of the file opened, or nullopt with `failedPath` set to
  // the last path tried. Any file opened before is closed first.
  std::optional<std::filesystem::path> Open(const std::filesystem::path& folder,
                                            std::string_view stationName,
                                            std::filesystem::path* failedPath = nullptr);

  // Writes each text as one line. Before the log is opened lines are dropped
  // silently; a failed write drops the rest of that call's lines, and the
  // next call tries again: logging never fails the caller.
  void WriteLines(std::initializer_list<std::string_view> lines);

  // The open stream for direct writers (partial lines, numbers), its error
  // state cleared. Writes to it while the log is closed go nowhere.
  std::ostream& Stream();

  // Writes out a partial line that direct writers left pending.
  void Flush();
  bool IsOpen() const { return buffer_.IsOpen(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  bool CreateFile(const std::filesystem::path& path);

  TLogFileBuffer buffer_;
  std::ostream stream_;
  std::filesystem::path path_;
};

// The log of the run, opened by the start-up.
TEngineLog& ProgramLog();

// The log sink through which all code logs: each text becomes one line.
void LogProc(std::initializer_list<std::string_view> lines);
inline void LogProc(std::string_view line) { LogProc({line}); }

}  // namespace zo
