#pragma once
// Saving a report sheet as a PDF file: the file name asked with the sheet's
// title proposed, the overwrite question, the file written through a
// temporary file beside it (so a failed export leaves no empty or broken
// PDF under the chosen name) and then opened, or the saved message shown.
// The dialogs and the opener are replaceable, so tests record them.

#include <functional>
#include <optional>
#include <string>

#include "export/gui/BandReport.h"

class QWidget;

namespace zo {

struct TReportExportUi {
  // The chosen file, nullopt when the user cancels.
  std::function<std::optional<std::string>(const std::string& proposed)> AskFileName;
  std::function<bool(const std::string& question)> AskYesNo;
  std::function<void(const std::string& text)> Information;
  std::function<void(const std::string& text)> Error;
  // Opens the file with the desktop's program for it; false when it cannot.
  std::function<bool(const std::string& file)> OpenFile;
};

// The save dialog, message boxes and desktop opener over `parent`.
TReportExportUi DesktopReportExportUi(QWidget* parent);

// Writes the report into `file` with the title in its document information;
// false (and no file of that name touched) when it cannot.
bool WriteReportPdf(const TBandReport& report, const std::string& title, const std::string& file);

// The save-as-PDF command of a sheet's preview. True when the file was
// written; a failure shows "Errore nel report" and answers false.
bool ExportSheetReport(const TBandReport& report, const std::string& title, bool openAfterwards,
                       const TReportExportUi& ui);

}  // namespace zo
