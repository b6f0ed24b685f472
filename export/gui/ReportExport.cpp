#include "export/gui/ReportExport.h"

#include <stdlib.h>

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPdfWriter>
#include <QSysInfo>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "app/modules/Texts.h"

namespace zo {
namespace {

constexpr int kOverwriteText = 204015;
constexpr char kReportError[] = "Errore nel report";

// The account and the computer, upper case, as the PDF's author stamp.
QString UserStamp() {
  const char* user = getenv("USER");
  return QString::fromLocal8Bit(user != nullptr ? user : "").toUpper() + "_" +
         QSysInfo::machineHostName().toUpper();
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
    writer.setCreator("Quenlux Zo Configurator - " + UserStamp());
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

bool ExportSheetReport(const TBandReport& report, const std::string& title, bool openAfterwards,
                       const TReportExportUi& ui) {
  const std::optional<std::string> file = ui.AskFileName(title + ".pdf");
  if (!file) return false;
  if (QFileInfo::exists(QString::fromStdString(*file)) &&
      !ui.AskYesNo(TextById(kOverwriteText) + " \"" + *file + " ?"))
    return false;
  if (!WriteReportPdf(report, title, *file)) {
    ui.Error(kReportError);
    return false;
  }
  if (openAfterwards) {
    if (!ui.OpenFile(*file)) ui.Error(kReportError);
  } else {
    ui.Information("File salvato nella cartella \"" + *file + "\".");
  }
  return true;
}

}  // namespace zo
