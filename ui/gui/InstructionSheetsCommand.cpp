/*
 * Connects the sheet download, which knows no widgets, to the window: the cursor, the wait, the
 * replace question and the folder browser are handed to DownloadInstructionSheets as callbacks.
 * The menu command reads the service endpoint, the sheet cache and the product value, then starts
 * the run with them. Work passed to the wait callback runs on a second thread, which shares only
 * the done counter and the cancel flag, both atomic, with the window's thread.
 */
#include "ui/gui/InstructionSheetsCommand.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <future>

#include "app/UserInterface.h"
#include "app/modules/Texts.h"
#include "config/ConfigEngine.h"
#include "ui/model/MakerWebAddresses.h"
#include "ui/model/ProgramText.h"

namespace zo {
namespace {

constexpr std::int32_t kTextInstructionSheets = 204208;
constexpr std::int32_t kTextAsking = 204510;
constexpr std::int32_t kTextDownloading = 204511;
constexpr std::int32_t kTextChooseFolder = 204512;
constexpr std::int32_t kTextOneExists = 204513;
constexpr std::int32_t kTextSomeExist = 204514;
constexpr std::int32_t kProgressCancelText = 2;

QString SheetText(std::int32_t number, std::string_view english, std::initializer_list<std::string_view> values = {}) {
  return QString::fromStdString(ProgramText(number, english, values));
}

QString CancelText() {
  const std::string text = UserTextById(kProgressCancelText);
  return text.empty() ? QString("Cancel") : QString::fromStdString(text);
}

// Restores the cursor the download left busy, whatever way it ended.
class TBusyCursor {
 public:
  ~TBusyCursor() { Show(false); }
  void Show(bool busy) {
    // Qt stacks override cursors, so a repeated call must not push or pop a second time; busy_
    // keeps one restore to each set.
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

// A wait runs on a thread of its own while a progress dialog over the
// window counts the sheets and offers Cancel; the window keeps painting.
void RunBesideTheWindow(QWidget* parent, const std::function<void()>& work, const std::atomic<std::size_t>& done,
                        std::size_t total, std::atomic<bool>& cancel) {
  // With a total of 0 the range is 0 to 0, which Qt draws as a busy bar without a count; with 12
  // sheets it runs from 0 to 12.
  QProgressDialog progress(total == 0 ? SheetText(kTextAsking, "Asking for the instruction sheets")
                                      : SheetText(kTextDownloading, "Downloading the instruction sheets"),
                           CancelText(), 0, static_cast<int>(total), parent);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.setValue(0);
  std::future<void> running = std::async(std::launch::async, work);
  // Waits at most 20 ms at a time, then lets the window handle its events; the loop ends as soon
  // as the work is finished.
  while (running.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    // Cancel only raises the flag. The loop still waits for the work to end, so the work has to
    // read the flag itself to stop early.
    if (progress.wasCanceled()) cancel = true;
    // The count stops after Cancel, so that a new value does not start the cancelled dialog again.
    if (total > 0 && !cancel) progress.setValue(static_cast<int>(done.load()));
    ProcessMessagesOnce();
  }
  // An exception thrown by the work on its thread is thrown again here, in the caller's thread.
  running.get();
}

bool ConfirmReplace(QWidget* parent, std::size_t existing) {
  const QString text =
      existing == 1 ? SheetText(kTextOneExists, "One of these sheets is already in the folder. Replace it?")
                    : SheetText(kTextSomeExist, "%1 of these sheets are already in the folder. Replace them?",
                           {std::to_string(existing)});
  return QMessageBox::question(parent, SheetText(kTextInstructionSheets, "Instruction sheets"), text) ==
         QMessageBox::Yes;
}

// The product of the configuration: the current value of the second attribute.
std::string ProductAttribute(const TConfigEngine& engine) {
  if (!engine.HasTables()) return {};
  const TLdsTables& tables = engine.Tables();
  // Entry 2 is read only when NextAttrib is past it: at 3 its value is returned, at 2 the answer
  // is empty.
  return tables.Counts.NextAttrib > 2 ? tables.Attrib(2).CurrentValue : std::string();
}

}  // namespace

TFolderChooser SheetFolderBrowser(QWidget* parent) {
  return [parent]() -> std::optional<std::filesystem::path> {
    const QString folder = QFileDialog::getExistingDirectory(
        parent, SheetText(kTextChooseFolder, "Select a directory"), QDir::rootPath(),
        QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    // Qt returns an empty string when the browser is cancelled; the caller gets no path instead of
    // an empty one.
    if (folder.isEmpty()) return std::nullopt;
    return std::filesystem::path(folder.toStdString());
  };
}

void RunInstructionSheetDownload(const TConfiguratorServiceEndpoint& endpoint, const std::string& sheetCache,
                                 std::string_view productAttribute, const TFolderChooser& chooseFolder,
                                 QWidget* parent) {
  // Declared before the callbacks that refer to it; its destructor restores the cursor even when
  // the download throws.
  TBusyCursor cursor;
  const ServiceConfiguratoreSoap service(endpoint);
  const TInstructionSheetSource source{
      .Service = service,
      .CacheUrl = sheetCache,
      .ShowBusy = [&cursor](bool busy) { cursor.Show(busy); },
      .RunWait = [parent](const std::function<void()>& work, const std::atomic<std::size_t>& done, std::size_t total,
                          std::atomic<bool>& cancel) { RunBesideTheWindow(parent, work, done, total, cancel); },
      .ConfirmReplace = [parent](std::size_t existing) { return ConfirmReplace(parent, existing); }};
  DownloadInstructionSheets(source, productAttribute, chooseFolder);
}

void DownloadInstructionSheetsCommand(const TConfigEngine& engine, const std::string& iniFile, QWidget* parent) {
  // The product value is a temporary string passed as a view; it lives until this call returns,
  // which is as long as the download runs.
  RunInstructionSheetDownload(ReadConfiguratorServiceEndpoint(iniFile), ReadMakerWebAddresses(iniFile).SheetCache,
                              ProductAttribute(engine), SheetFolderBrowser(parent), parent);
}

}  // namespace zo
