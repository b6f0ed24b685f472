#include "export/gui/ReportExport.h"

#include <stdlib.h>

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSysInfo>
#include <filesystem>
#include <system_error>

#include "app/AppSettings.h"
#include "app/gui/DesktopOpener.h"
#include "app/modules/FileErrorReason.h"
#include "app/modules/Texts.h"
#include "export/gui/ReportDocuments.h"
#include "export/gui/ReportRecorder.h"
#include "platform/ReplaceFileContents.h"

namespace zo {
namespace {

constexpr int kOverwriteText = 204015;
constexpr int kSavedAsText = 205661;
constexpr char kSavedAs[] = "File salvato nella cartella";
constexpr int kNotWrittenText = 205703;
constexpr char kReportError[] = "Errore nel report";
constexpr char kNoPages[] = "the report has no pages";
constexpr char kAuthors[] = "Quenlux Zo Configurator";
constexpr char kXmlTitle[] = "Esportazione Rendix8";
constexpr char kPdfPrinter[] = "PDFCreator";

// The account and the computer, upper case, as the PDF's author stamp.
QString UserStamp() {
  const char* user = getenv("USER");
  return QString::fromLocal8Bit(user != nullptr ? user : "").toUpper() + "_" +
         QSysInfo::machineHostName().toUpper();
}

// The stylesheet of the XML filter in the data layer's schema folder; empty
// when it is not there.
std::string XmlStylesheet() {
  const std::string& folder = AppSettings().SqlSchemaCacheDir;
  if (folder.empty()) return {};
  const std::filesystem::path stylesheet = std::filesystem::path(folder) / "QXDS5.xsl";
  std::error_code error;
  return std::filesystem::is_regular_file(stylesheet, error) ? stylesheet.string() : std::string();
}

// Prints on the first printer named "PDFCreator", turned landscape; false
// when there is none or the printing fails.
bool PrintOnPdfPrinter(const TBandReport& report) {
  if (!QPrinterInfo::availablePrinterNames().contains(QString(kPdfPrinter))) return false;
  QPrinter printer(QPrinterInfo::printerInfo(QString(kPdfPrinter)));
  printer.setDocName("DocTavrel.pdf");
  printer.setPageOrientation(QPageLayout::Landscape);
  return report.Print(printer) > 0;
}

// Where the file was written, in the user's language.
std::string SavedFileMessage(const std::string& file) {
  const std::string text = TextById(kSavedAsText);
  return (text.empty() ? std::string(kSavedAs) : text) + " \"" + file + "\".";
}

// The file that was not written and why, in the user's language.
std::string NotWrittenMessage(const std::string& file, const std::string& reason) {
  const std::string text = TextById(kNotWrittenText);
  return (text.empty() ? std::string(kReportError) : text) + " \"" + file + "\": " + reason;
}

}  // namespace

TReportExportUi DesktopReportExportUi(QWidget* parent) {
  TReportExportUi ui;
  ui.AskFileName = [parent](const std::string& proposed) -> std::optional<std::string> {
    // The overwrite question is the export's own.
    QFileDialog dialog(parent, {}, {}, "PDF (*.pdf)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix("pdf");
    dialog.selectFile(QString::fromStdString(proposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  };
  ui.AskYesNo = [parent](const std::string& question) {
    return QMessageBox::information(parent, {}, QString::fromStdString(question), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  ui.Information = [parent](const std::string& text) {
    QMessageBox::information(parent, {}, QString::fromStdString(text), QMessageBox::Ok);
  };
  ui.Error = [parent](const std::string& text) {
    QMessageBox::critical(parent, {}, QString::fromStdString(text), QMessageBox::Ok);
  };
  ui.OpenFile = [parent](const std::string& file, std::function<void()> notOpened) {
    OpenWithDesktop(file, parent, std::move(notOpened));
  };
  return ui;
}

bool WriteReportPdf(const TBandReport& report, const std::string& title, const std::string& file,
                    std::error_code* failure) {
  const auto failed = [failure](std::error_code why) {
    if (failure) *failure = why;
    return false;
  };
  // The PDF writer says nothing of a write that fails (a disk that fills
  // leaves a cut file): the sheet is made in memory and its bytes written
  // whole, every write and the close checked, in place of the old file.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  std::int32_t pages = 0;
  {
    QPdfWriter writer(&pdf);
    writer.setResolution(300);
    writer.setTitle(QString::fromStdString(title));
    writer.setCreator(QString(kAuthors) + " - " + UserStamp());
    pages = report.Print(writer);
  }
  if (pages == 0 || pdf.data().isEmpty()) return failed(std::make_error_code(std::errc::io_error));
  const std::string_view bytes(pdf.data().constData(), static_cast<std::size_t>(pdf.data().size()));
  if (const std::error_code error = ReplaceFileContents(file, bytes, 0644, TFileMode::KeepExisting))
    return failed(error);
  return true;
}

bool ExportReportWithFilter(const TBandReport& report, const std::string& title, std::uint16_t flags,
                            const std::string& file, const TReportExportUi& ui) {
  // The reason a file was not written, empty when it was.
  const auto deliver = [&](const std::string& failure) {
    const bool written = failure.empty();
    if (!written) {
      ui.Error(NotWrittenMessage(file, failure));
    } else if ((flags & kReportOpen) == 0) {
      ui.Information(SavedFileMessage(file));
    } else {
      // Opening is a convenience: a desktop that cannot open the file still
      // has it, and the user is told where.
      ui.OpenFile(file, [inform = ui.Information, message = SavedFileMessage(file)] { inform(message); });
    }
    return written;
  };
  bool result = false;
  if ((flags & kReportPdf) != 0) {
    std::error_code failure;
    result = deliver(WriteReportPdf(report, title, file, &failure) ? std::string() : FileErrorReason(failure)) || result;
  }
  if ((flags & kReportPdfPrinter) != 0) result = PrintOnPdfPrinter(report) || result;
  if ((flags & (kReportOnlyPdf | kReportOnlyPdfToo)) != 0) return result;
  const std::string stylesheet = (flags & kReportXml) != 0 ? XmlStylesheet() : std::string();
  if ((flags & kReportRtf) == 0 && stylesheet.empty()) return result;
  const TRecordedReport recorded = RecordReport(report);
  if ((flags & kReportRtf) != 0) {
    const TReportDocumentInfo info{title, UserStamp().toStdString(), {}};
    result = deliver(recorded.PageCount > 0 ? WriteReportRtf(recorded, info, file) : kNoPages) || result;
  }
  if (!stylesheet.empty()) {
    const TReportDocumentInfo info{kXmlTitle, kAuthors, kAuthors};
    result = deliver(recorded.PageCount > 0 ? WriteReportXml(recorded, info, stylesheet, file) : kNoPages) || result;
  }
  return result;
}

bool ExportSheetReport(const TBandReport& report, const std::string& title, bool openAfterwards,
                       const TReportExportUi& ui) {
  const std::optional<std::string> file = ui.AskFileName(title + ".pdf");
  if (!file) return false;
  if (QFileInfo::exists(QString::fromStdString(*file)) &&
      !ui.AskYesNo(TextById(kOverwriteText) + " \"" + *file + " ?"))
    return false;
  return ExportReportWithFilter(report, title, kReportPdf | (openAfterwards ? kReportOpen : 0), *file, ui);
}

}  // namespace zo
