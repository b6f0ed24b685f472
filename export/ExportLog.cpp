/*
 * Routes export log lines through one process-wide pointer, so clearing or adding without an
 * installed log does nothing.
 */
#include "export/ExportLog.h"

#include <algorithm>

namespace zo {

namespace {

IExportLog* installedLog = nullptr;

}  // namespace

void InstallExportLog(IExportLog* log) { installedLog = log; }

IExportLog* InstalledExportLog() { return installedLog; }

void ClearExportLog() {
  if (installedLog) installedLog->Clear();
}

void AddExportLogLine(const std::string& text) {
  if (installedLog) installedLog->AddLine(text);
}

int ExportLogExtent(std::span<const int> lineWidths) {
  // An empty range has no maximum, hence the 0: no lines give 20, widths 120 and 300 give 320.
  const int widest = lineWidths.empty() ? 0 : std::ranges::max(lineWidths);
  return widest + 20;
}

void TRecordingExportLog::Clear() {
  lines_.clear();
  ++clears_;
}

void TRecordingExportLog::AddLine(const std::string& text) { lines_.push_back(text); }

}  // namespace zo
