#pragma once
// The export log: the lines the DIALux export writes while it builds a
// luminaire, shown to the user at once. The main window installs its list at
// start-up; with none installed the lines go nowhere. Tests install a
// TRecordingExportLog.

#include <span>
#include <string>
#include <vector>

namespace zo {

class IExportLog {
 public:
  virtual ~IExportLog() = default;
  // Empties the log and hides it.
  virtual void Clear() = 0;
  // Appends the line, selects it and shows the log.
  virtual void AddLine(const std::string& text) = 0;
};

// The log every export writes to; null removes it. The caller keeps it alive
// while it is installed.
void InstallExportLog(IExportLog* log);
IExportLog* InstalledExportLog();

void ClearExportLog();
void AddExportLogLine(const std::string& text);

// The horizontal scroll extent of a log list whose lines are this wide, in
// pixels: the widest line plus a margin of 20.
int ExportLogExtent(std::span<const int> lineWidths);

// Keeps every line, and counts the clears.
class TRecordingExportLog final : public IExportLog {
 public:
  void Clear() override;
  void AddLine(const std::string& text) override;

  const std::vector<std::string>& Lines() const { return lines_; }
  int ClearCount() const { return clears_; }

 private:
  std::vector<std::string> lines_;
  int clears_ = 0;
};

// Installs a log for the length of a scope and puts the earlier one back.
class TScopedExportLog {
 public:
  explicit TScopedExportLog(IExportLog& log) : previous_(InstalledExportLog()) { InstallExportLog(&log); }
  ~TScopedExportLog() { InstallExportLog(previous_); }
  TScopedExportLog(const TScopedExportLog&) = delete;
  TScopedExportLog& operator=(const TScopedExportLog&) = delete;

 private:
  IExportLog* previous_;
};

}  // namespace zo
