#include "export/gui/ReportExport.h"

#include <stdlib.h>

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSysInfo>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "app/AppSettings.h"
#include "app/modules/Texts.h"
#include "export/gui/ReportDocuments.h"
#include "export/gui/ReportRecorder.h"

namespace zo {
namespace {

constexpr int kOverwriteText = 204015;
constexpr int kSavedAsText = 205661;
constexpr char kSavedAs[] = "File salvato nella cartella";
constexpr char kReportError[] = "Errore nel report";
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
  ui.OpenFile = [](const std::string& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
  };
  return ui;
}

bool WriteReportPdf(const TBandReport& report, const std::string& title, const std::string& file) {
  namespace fs = std::filesystem;
  const fs::path target(file);
  const fs::path partial = target.parent_path() / ("." + target.filename().string() + ".part");
  std::int32_t pages = 0;
  {
    QPdfWriter writer(QString::fromStdString(partial.string()));
    writer.setResolution(300);
    writer.setTitle(QString::fromStdString(title));
    writer.setCreator(QString(kAuthors) + " - " + UserStamp());
    pages = report.Print(writer);
  }
  std::error_code error;
  if (pages > 0 && fs::file_size(partial, error) > 0 && !error) {
    fs::rename(partial, target, error);
    if (!error) return true;
  }
  fs::remove(partial, error);
  return false;
}

bool ExportReportWithFilter(const TBandReport& report, const std::string& title, std::uint16_t flags,
                            const std::string& file, const TReportExportUi& ui) {
  const auto deliver = [&](bool written) {
    if (!written) {
      ui.Error(kReportError);
    } else if ((flags & kReportOpen) == 0 || !ui.OpenFile(file)) {
      // Opening is a convenience: a desktop that cannot open the file still
      // has it, and the user is told where.
      ui.Information(SavedFileMessage(file));
    }
    return written;
  };
  bool result = false;
  if ((flags & kReportPdf) != 0) result = deliver(WriteReportPdf(report, title, file)) || result;
  if ((flags & kReportPdfPrinter) != 0) result = PrintOnPdfPrinter(report) || result;
  if ((flags & (kReportOnlyPdf | kReportOnlyPdfToo)) != 0) return result;
  const std::string stylesheet = (flags & kReportXml) != 0 ? XmlStylesheet() : std::string();
  if ((flags & kReportRtf) == 0 && stylesheet.empty()) return result;
  const TRecordedReport recorded = RecordReport(report);
  if ((flags & kReportRtf) != 0) {
    const TReportDocumentInfo info{title, UserStamp().toStdString(), {}};
    result = deliver(recorded.PageCount > 0 && WriteReportRtf(recorded, info, file).empty()) || result;
  }
  if (!stylesheet.empty()) {
    const TReportDocumentInfo info{kXmlTitle, kAuthors, kAuthors};
    result = deliver(recorded.PageCount > 0 && WriteReportXml(recorded, info, stylesheet, file).empty()) || result;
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
