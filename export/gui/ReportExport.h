#pragma once
// Saving a report sheet as a PDF file (or, through the filters, as RTF or
// XML, or printing it): the file name asked with the sheet's
// title proposed, the overwrite question, the file written through a
// temporary file beside it (so a failed export leaves no empty or broken
// PDF under the chosen name) and then opened, or the saved message shown.
// The dialogs and the opener are replaceable, so tests record them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "export/gui/BandReport.h"

class QWidget;

namespace zo {

struct TReportExportUi {
  // The chosen file, nullopt when the user cancels.
  std::function<std::optional<std::string>(const std::string& proposed)> AskFileName;
  std::function<bool(const std::string& question)> AskYesNo;
  std::function<void(const std::string& text)> Information;
  std::function<void(const std::string& text)> Error;
  // Opens the file with the desktop's program for it; notOpened runs, maybe
  // later, when the desktop cannot.
  std::function<void(const std::string& file, std::function<void()> notOpened)> OpenFile;
};

// The save dialog, message boxes and desktop opener over `parent`.
TReportExportUi DesktopReportExportUi(QWidget* parent);

// Writes the report into `file` with the title in its document information,
// whole or not at all; false (an old file of that name left as it was) when
// it cannot, with the reason in `failure` when given.
[[nodiscard]] bool WriteReportPdf(const TBandReport& report, const std::string& title, const std::string& file,
                    std::error_code* failure = nullptr);

// The filters ExportReportWithFilter runs a report through.
enum TReportExportFlag : std::uint16_t {
  kReportRtf = 0x2,
  kReportOnlyPdf = 0x4,  // no RTF, no XML
  kReportPdf = 0x8,
  kReportPdfPrinter = 0x10,  // the printer named "PDFCreator"
  kReportOnlyPdfToo = 0x20,  // as 0x4
  kReportOpen = 0x40,  // open each file written instead of announcing it
  kReportXml = 0x100,  // only with the stylesheet "QXDS5.xsl" in the schema folder
};

// Runs the report through the filters the flags select, in this order: PDF,
// the PDF printer, RTF, XML. Each file written is opened or announced (also
// when the desktop cannot open it), in the user's language; a filter that
// fails shows "Errore nel report". True when at least one filter ran to its
// end.
bool ExportReportWithFilter(const TBandReport& report, const std::string& title, std::uint16_t flags,
                            const std::string& file, const TReportExportUi& ui);

// The save-as-PDF command of a sheet's preview. True when the file was
// written; a failure shows "Errore nel report" and answers false.
bool ExportSheetReport(const TBandReport& report, const std::string& title, bool openAfterwards,
                       const TReportExportUi& ui);

}  // namespace zo
