#include "ui/gui/ConfigDocumentCommands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>

#include "ui/gui/WaitCursor.h"
#include "ui/model/ConfigDocument.h"

namespace zo {

namespace {

void Call(const std::function<void()>& callback) {
  if (callback) callback();
}

std::filesystem::path PathOf(const QString& file) { return std::filesystem::path(file.toStdString()); }

}  // namespace

void FillModuleCheckBoxes(const std::vector<TAttribControlRec>& records, const TModuleCheckLists& lists) {
  for (const char* code : {"MODINI", "MODINT"}) {
    const auto record = std::find_if(records.begin(), records.end(), [code](const TAttribControlRec& r) {
      return r.CheckList != nullptr && r.CheckList->objectName() == QLatin1String(code);
    });
    if (record == records.end()) continue;
    const QSignalBlocker blocker(record->CheckList);
    record->CheckList->clear();
    for (const TModuleItem& item : lists.ForCode(code)->Items) {
      auto* row = new QListWidgetItem(QString::fromStdString(item.Name), record->CheckList);
      row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
      row->setCheckState(item.Checked ? Qt::Checked : Qt::Unchecked);
    }
  }
}

QString ChooseFileWithDialog(QWidget* parent, const TFileDialogRequest& request) {
  QFileDialog dialog(parent, QString(), request.Folder, request.Filter);
  dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(request.DefaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

TConfigDocumentCommands::TConfigDocumentCommands(QWidget* parent, TConfigEngine& engine, TModuleCheckLists& modules,
                                                 TCallbacks callbacks, TFileChooser chooser)
    : parent_(parent),
      engine_(engine),
      modules_(modules),
      callbacks_(std::move(callbacks)),
      chooser_(std::move(chooser)) {}

QString TConfigDocumentCommands::Choose(bool save) {
  // The two filters differ in the case of their caption, as they always have.
  const TFileDialogRequest request{save, lastFolder_,
                                   save ? QStringLiteral("Configurator Zo (*.qxc)")
                                        : QStringLiteral("Configurator ZO (*.qxc)"),
                                   QStringLiteral("qxc")};
  QString file = chooser_(parent_, request);
  if (file.isEmpty()) return {};
  const QFileInfo info(file);
  if (info.suffix().isEmpty() && !file.endsWith('.')) file += "." + request.DefaultSuffix;
  lastFolder_ = info.absolutePath();
  return file;
}

void TConfigDocumentCommands::Open() {
  const QString file = Choose(false);
  if (!file.isEmpty()) Load(PathOf(file));
}

void TConfigDocumentCommands::Save() {
  const QString file = Choose(true);
  if (file.isEmpty()) return;
  TWaitCursor waiting;
  WriteConfigDocument(engine_, modules_, PathOf(file));
}

bool TConfigDocumentCommands::Load(const std::filesystem::path& file) {
  TWaitCursor waiting;
  if (openingFromCommandLine_) Call(callbacks_.BuildAttributePanel);
  if (!LoadConfigDocument(engine_, modules_, file)) return false;
  Call(callbacks_.Opened);
  if (!openingFromCommandLine_) Call(callbacks_.ShowFirstSideAndElement);
  return true;
}

bool TConfigDocumentCommands::OpenFromCommandLine(const std::vector<std::string>& arguments) {
  const std::optional<std::filesystem::path> file = CommandLineDocument(arguments);
  if (!file) return false;
  openingFromCommandLine_ = true;
  const bool opened = Load(*file);
  openingFromCommandLine_ = false;
  return opened;
}

}  // namespace zo
