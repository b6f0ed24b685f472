/*
 * Runs opening and saving of the configuration document, and the question asked before unsaved
 * changes are lost. Changes are found by comparing text: TakeSaved keeps the save string after a
 * load, a save or a new product, and HasUnsavedChanges builds it anew and compares. Open and
 * OpenHandedOver pass through MayDropChanges before Load, while Load itself does not ask. Each
 * command holds a TBusy, so that Busy stays true through nested calls and their dialogs.
 */
#include "ui/gui/ConfigDocumentCommands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "app/modules/Texts.h"
#include "ui/gui/HeldMessages.h"
#include "ui/gui/WaitCursor.h"
#include "ui/model/ConfigDocument.h"

namespace zo {

namespace {

constexpr int kTextUnsavedChanges = 205662;
constexpr int kTextSave = 205663;
constexpr int kTextDontSave = 205664;
constexpr int kTextDocumentToOpen = 205710;
constexpr int kTextOpenFilter = 205803;
constexpr int kTextSaveFilter = 205804;
constexpr int kUserTextCancel = 2;

// Calling an empty std::function throws, so a callback that was not given is skipped.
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
    // Blocked so that clearing and refilling the list does not reach its listeners as changes made
    // by the user.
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

TUnsavedAnswer AskAboutUnsavedChanges(QWidget* parent, const std::string& document) {
  // The fixed English words stand in when the text table gives an empty string.
  const auto text = [](std::string text, const char* fixed) {
    return QString::fromStdString(text.empty() ? std::string(fixed) : text);
  };
  QMessageBox box(QMessageBox::Question, parent != nullptr ? parent->windowTitle() : QString(),
                  text(TextById(kTextUnsavedChanges), "The configuration has changes that are not saved. Save them?"),
                  QMessageBox::NoButton, parent);
  QPushButton* save = box.addButton(text(TextById(kTextSave), "Save"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(text(TextById(kTextDontSave), "Don't save"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(text(UserTextById(kUserTextCancel), "Cancel"), QMessageBox::RejectRole);
  if (!document.empty())
    box.setInformativeText(text(TextById(kTextDocumentToOpen), "Document to open:") + " \"" +
                           QString::fromStdString(document) + "\"");
  box.setDefaultButton(save);
  // Escape counts as Cancel, and so does any result other than the two buttons tested below, so
  // dismissing the box keeps the configuration.
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return TUnsavedAnswer::Save;
  if (box.clickedButton() == discard) return TUnsavedAnswer::Discard;
  return TUnsavedAnswer::Cancel;
}

TConfigDocumentCommands::TConfigDocumentCommands(QWidget* parent, TConfigEngine& engine, TModuleCheckLists& modules,
                                                 TCallbacks callbacks, TFileChooser chooser, TUnsavedQuestion question)
    : parent_(parent),
      engine_(engine),
      modules_(modules),
      callbacks_(std::move(callbacks)),
      chooser_(std::move(chooser)),
      question_(std::move(question)) {}

QString TConfigDocumentCommands::Choose(bool save) {
  // The two filters differ in the case of their caption, as they always have.
  const std::string kind = save ? TextById(kTextSaveFilter) : TextById(kTextOpenFilter);
  const std::string caption = !kind.empty() ? kind : save ? "Configurator Zo" : "Configurator ZO";
  const TFileDialogRequest request{save, lastFolder_, QString::fromStdString(caption) + " (*.qxc)",
                                   QStringLiteral("qxc")};
  QString file = chooser_(parent_, request);
  if (file.isEmpty()) return {};
  const QFileInfo info(file);
  // The chooser can be replaced, so the suffix is not left to the dialog alone. The name plan
  // becomes plan.qxc, while plan.old and a name ending in a dot stay as typed.
  if (info.suffix().isEmpty() && !file.endsWith('.')) file += "." + request.DefaultSuffix;
  // Open and Save share this folder; a cancelled dialog leaves it unchanged.
  lastFolder_ = info.absolutePath();
  return file;
}

void TConfigDocumentCommands::Open() {
  // The count goes up again inside Save and Load, which is why it is a counter: a plain flag would
  // be cleared when the inner command ended.
  const TBusy busy(*this);
  // Only asks and perhaps saves; nothing is dropped yet, so cancelling the file dialog afterwards
  // leaves the configuration in place.
  if (!MayDropChanges()) return;
  const QString file = Choose(false);
  if (!file.isEmpty()) Load(PathOf(file));
}

bool TConfigDocumentCommands::Save() {
  const TBusy busy(*this);
  const QString file = Choose(true);
  if (file.isEmpty()) return false;
  TWaitCursor waiting;
  if (!WriteConfigDocument(engine_, modules_, PathOf(file))) return false;
  // Only after a successful write, so that a failed one still leaves the changes counted as
  // unsaved.
  TakeSaved();
  return true;
}

bool TConfigDocumentCommands::Load(const std::filesystem::path& file) {
  const TBusy busy(*this);
  // The opening's boxes come once the window shows what was opened.
  THeldMessages messages;
  bool loaded = false;
  {
    // The inner block ends the wait cursor before the held messages are shown.
    const TWaitCursor waiting;
    if (openingFromCommandLine_) Call(callbacks_.BuildAttributePanel);
    loaded = LoadConfigDocument(engine_, modules_, file, callbacks_.ReloadProduct);
    if (loaded) {
      // Taken before the views are rebuilt. The product line that the rebuild derives is left out
      // of SavedForm, so it does not count as a change.
      TakeSaved();
      Call(callbacks_.Opened);
      if (!openingFromCommandLine_) Call(callbacks_.ShowFirstSideAndElement);
    }
  }
  messages.ShowHeld();
  return loaded;
}

bool TConfigDocumentCommands::OpenHandedOver(const std::filesystem::path& file) {
  const TBusy busy(*this);
  // The load is reached only when the changes may go; a Cancel answer gives false without touching
  // the file.
  return MayDropChanges(file.string()) && Load(file);
}

std::string TConfigDocumentCommands::SavedForm() const {
  // Without the product line (the second field): the composition scan of the
  // views' rebuild derives it after an opening, and an opening does not apply it.
  std::string text = BuildConfSaveString(engine_, modules_);
  // Cuts from after the first bracket through the second: a[b[c[d becomes a[c[d. A text with fewer
  // than two brackets is kept whole.
  const std::size_t first = text.find('[');
  const std::size_t second = first == std::string::npos ? std::string::npos : text.find('[', first + 1);
  if (second != std::string::npos) text.erase(first + 1, second - first);
  return text;
}

void TConfigDocumentCommands::TakeSaved() {
  // Without tables there is nothing to compare with, and the form taken earlier stays.
  if (!engine_.HasTables()) return;
  saved_ = SavedForm();
  savedProduct_ = engine_.Tables().Header.Name;
}

bool TConfigDocumentCommands::HasUnsavedChanges() const {
  // False until a first form has been taken. The save string is built anew at each call, so the
  // cost grows with the configuration.
  return saved_ && engine_.HasTables() && SavedForm() != *saved_;
}

void TConfigDocumentCommands::ProductLoaded() {
  // Loading the same product again keeps the earlier form, so differences from it still count as
  // unsaved.
  if (engine_.HasTables() && (!saved_ || engine_.Tables().Header.Name != savedProduct_)) TakeSaved();
}

bool TConfigDocumentCommands::MayDropChanges(const std::string& document) {
  if (!HasUnsavedChanges()) return true;
  switch (question_(parent_, document)) {
    case TUnsavedAnswer::Save:
      // A cancelled file dialog or a failed write gives false here, which keeps the configuration
      // from being replaced.
      return Save();
    case TUnsavedAnswer::Discard:
      return true;
    case TUnsavedAnswer::Cancel:
      break;
  }
  return false;
}

bool TConfigDocumentCommands::OpenFromCommandLine(const std::vector<std::string>& arguments) {
  const std::optional<std::filesystem::path> named = CommandLineDocumentNamed(arguments);
  std::error_code error;
  // A document named and missing goes to the opening all the same, which
  // names it in its box: a start that opens nothing says why.
  const std::optional<std::filesystem::path> file =
      named && !std::filesystem::exists(*named, error) ? named : CommandLineDocument(arguments);
  if (!file) return false;
  const TBusy busy(*this);
  // Set only around this load: it makes Load build the attribute panel first and leave out showing
  // the first side and element. It must be cleared again, or later openings from the menu would do
  // the same.
  openingFromCommandLine_ = true;
  const bool opened = Load(*file);
  openingFromCommandLine_ = false;
  return opened;
}

}  // namespace zo
