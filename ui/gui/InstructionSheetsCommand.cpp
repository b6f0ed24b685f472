#include "ui/gui/InstructionSheetsCommand.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>

#include "config/ConfigEngine.h"
#include "ui/model/MakerWebAddresses.h"

namespace zo {
namespace {

// Restores the cursor the download left busy, whatever way it ended.
class TBusyCursor {
 public:
  ~TBusyCursor() { Show(false); }
  void Show(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QGuiApplication::restoreOverrideCursor();
  }

 private:
  bool busy_ = false;
};

// The product of the configuration: the current value of the second attribute.
std::string ProductAttribute(const TConfigEngine& engine) {
  if (!engine.HasTables()) return {};
  const TLdsTables& tables = engine.Tables();
  return tables.Counts.NextAttrib > 2 ? tables.Attrib(2).CurrentValue : std::string();
}

}  // namespace

TFolderChooser SheetFolderBrowser(QWidget* parent) {
  return [parent]() -> std::optional<std::filesystem::path> {
    const QString folder = QFileDialog::getExistingDirectory(
        parent, "Select a directory", QDir::rootPath(), QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    if (folder.isEmpty()) return std::nullopt;
    return std::filesystem::path(folder.toStdString());
  };
}

void RunInstructionSheetDownload(const TConfiguratorServiceEndpoint& endpoint, const std::string& sheetCache,
                                 std::string_view productAttribute, const TFolderChooser& chooseFolder) {
  TBusyCursor cursor;
  const ServiceConfiguratoreSoap service(endpoint);
  const TInstructionSheetSource source{service, sheetCache, std::chrono::seconds(60),
                                       [&cursor](bool busy) { cursor.Show(busy); }};
  DownloadInstructionSheets(source, productAttribute, chooseFolder);
}

void DownloadInstructionSheetsCommand(const TConfigEngine& engine, const std::string& iniFile, QWidget* parent) {
  RunInstructionSheetDownload(ReadConfiguratorServiceEndpoint(iniFile), ReadMakerWebAddresses(iniFile).SheetCache,
                              ProductAttribute(engine), SheetFolderBrowser(parent));
}

}  // namespace zo
