#pragma once
// The export log as the main window shows it: a list of lines on its panel,
// the panel shown as soon as a line arrives and hidden when the log is
// emptied, the new line selected and in sight; the list scrolls sideways to
// its widest line by itself.

#include "export/ExportLog.h"

class QListWidget;
class QWidget;

namespace zo {

class TListExportLog final : public IExportLog {
 public:
  TListExportLog(QWidget* panel, QListWidget* list) : panel_(panel), list_(list) {}

  void Clear() override;
  void AddLine(const std::string& text) override;

  // Hides the panel and the list when the log holds no line.
  void HideWhenEmpty();

 private:
  QWidget* panel_;
  QListWidget* list_;
};

}  // namespace zo
