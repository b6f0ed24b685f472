// What the window says when a file cannot be written whole, in the
// language of the window: a disk that fills during the write is never
// "saved", a full disk is named as such, and a dialog whose file failed
// keeps what the user chose in it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FullDisk.h"
#include "ScopedEnv.h"
#include "app/Registry.h"
#include "config/LdsLookups.h"
#include "platform/RegistryStore.h"
#include "tests/ui/gui/MainFormInLanguage.h"
#include "tests/ui/gui/ModalAnswers.h"
#include "ui/gui/DialuxCommands.h"
#include "ui/gui/PromptDlgColor.h"
#include "ui/gui/ReportPreviewPage.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

struct TSavingLanguage {
  int Lingua;  // the settings' language index
  const char* Name;
  const char* PdfNotSaved;
  const char* FileNotSaved;
  const char* UldNotSaved;
  const char* WriteFailed;
  const char* DiskFull;
  const char* Unsaved;
};

void PrintTo(const TSavingLanguage& c, std::ostream* out) { *out << c.Name; }

// The texts as the demo catalogue's translators wrote them.
const TSavingLanguage kSavingLanguages[] = {
    {0, "Italian", "PDF non salvato", "File non salvato", "File DIALux non salvato",
     "Errore durante la scrittura del file", "il disco è pieno",
     "La configurazione ha modifiche non salvate. Salvarle?"},
    {1, "English", "PDF not saved", "File not saved", "DIALux file not saved", "Error while writing the file",
     "the disk is full", "The configuration has changes that are not saved. Save them?"},
    {2, "German", "PDF nicht gespeichert", "Datei nicht gespeichert", "DIALux-Datei nicht gespeichert",
     "Fehler beim Schreiben der Datei", "der Datenträger ist voll",
     "Die Konfiguration hat Änderungen, die nicht gespeichert sind. Speichern?"},
};

class MainFormSavingTest : public MainFormInLanguage<TSavingLanguage> {
 protected:
  // The sheet's PDF box answers recorded; the file chosen is `file`.
  void Record(TReportPreviewPage& page, const fs::path& file) {
    page.ExportUi.AskFileName = [file](const std::string&) { return std::optional<std::string>(file.string()); };
    page.ExportUi.AskYesNo = [](const std::string&) { return true; };
    page.ExportUi.OpenFile = [](const std::string&, const std::function<void()>&) {};
    page.ExportUi.Error = [this](const std::string& text) { errors_.push_back(text); };
    page.ExportUi.Information = [this](const std::string& text) { information_.push_back(text); };
  }

  TReportPreviewPage* SystemSheet() {
    form_->pc_Qx_Conf->setCurrentWidget(form_->cfReport);
    Settle();
    return form_->PanAnteprima;
  }

  std::vector<std::string> errors_, information_;
  const std::string registryFolder_ = (folder_.path() / "registry").string();
  ScopedEnv registry_{"ZO_REGISTRY_FOLDER", registryFolder_.c_str()};
};

// The review's disk filled during the write: a cut PDF of 24,576 bytes and
// no trailer was announced as saved.
TEST_P(MainFormSavingTest, APdfOnADiskThatFillsIsNotSavedAndTheDiskIsNamedFull) {
  const TFullDisk disk(folder_.path() / "disk", 256 * 1024, 24 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small disk here";
  TReportPreviewPage* page = SystemSheet();
  ASSERT_NE(page, nullptr);
  const fs::path pdf = disk.Folder() / "sheet.pdf";
  Record(*page, pdf);
  page->PdfButton()->click();
  Settle();
  const TSavingLanguage& c = GetParam();
  EXPECT_EQ(errors_, std::vector<std::string>{std::string(c.PdfNotSaved) + " \"" + pdf.string() + "\": " + c.DiskFull});
  EXPECT_EQ(information_, std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(pdf)) << "a cut file was left";
}

TEST_P(MainFormSavingTest, ADocumentOnAFullDiskIsNotSavedAndTheReasonIsInTheWindowsLanguage) {
  const TFullDisk disk(folder_.path() / "disk", 64 * 1024, 0);
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small disk here";
  const fs::path document = disk.Folder() / "full.qxc";
  ui_.messages.clear();
  {
    TModalAnswers answers({ChooseFile(document)});
    form_->muSave->trigger();
    Settle();
  }
  const TSavingLanguage& c = GetParam();
  EXPECT_EQ(ui_.messages,
            std::vector<std::string>{std::string(c.WriteFailed) + " \"" + document.string() + "\": " + c.DiskFull});
  EXPECT_FALSE(fs::exists(document));

  // The DIALux file: the folder check wrote nothing and passed a full disk.
  TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
  store.WriteString(kDialuxAppPathsKey, "", std::string(kDialuxStandIn));
  ASSERT_TRUE(store.Save());
  const fs::path uld = disk.Folder() / "luminaire.uld";
  ui_.messages.clear();
  {
    TModalAnswers answers({ChooseFile(uld)});
    form_->muSalvafileDIALux->trigger();
    Settle();
  }
  EXPECT_EQ(ui_.messages,
            std::vector<std::string>{std::string(c.UldNotSaved) + " \"" + uld.string() + "\": " + c.DiskFull});
}

// The code list's dialog closed after a failed save: the colours chosen in
// it were lost, and the box was in English.
TEST_P(MainFormSavingTest, ACodeListThatCannotBeSavedKeepsTheDialogOpen) {
  const TFullDisk disk(folder_.path() / "disk", 64 * 1024, 0);
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small disk here";
  const fs::path csv = disk.Folder() / "codes.csv";
  ui_.messages.clear();
  bool stayedOpen = false;
  QTimer::singleShot(300, form_.get(), [&] {
    auto* dialog = qobject_cast<TPromptDlgColor*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "the code-list dialog did not come up";
    dialog->ChooseSaveFile = [csv] { return std::optional<fs::path>(csv); };
    dialog->btOk->click();
    stayedOpen = dialog->isVisible();
    dialog->reject();
  });
  form_->muExportlistcodesforKalvocsv->trigger();
  Settle();
  const TSavingLanguage& c = GetParam();
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(ui_.messages,
            std::vector<std::string>{std::string(c.FileNotSaved) + " \"" + csv.string() + "\": " + c.DiskFull});
}

// After a change of language the window's own questions came in the new
// language, among the captions of the old one.
TEST_P(MainFormSavingTest, AWindowKeepsItsLanguageAfterTheLanguageMenu) {
  const TSavingLanguage& c = GetParam();
  const QString fileMenu = form_->mainFile->title();
  {
    TModalAnswers answers({[](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); }});
    (c.Lingua == 2 ? form_->muIT : form_->muDE)->trigger();
    Settle();
    EXPECT_EQ(answers.Seen.size(), 1u) << "the change was not announced";
  }
  const TLdsTables& tables = form_->Engine().Tables();
  ASSERT_TRUE(SetAttribValue(form_->Engine(), FindAttrib(tables, "OTTICA"), "DARK"));
  TModalAnswers answers({[](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); }});
  form_->muOpen->trigger();
  Settle();
  EXPECT_EQ(answers.Seen, std::vector<std::string>{std::string("box: ") + c.Unsaved});
  EXPECT_EQ(form_->mainFile->title(), fileMenu);
}

INSTANTIATE_TEST_SUITE_P(Languages, MainFormSavingTest, ::testing::ValuesIn(kSavingLanguages));

}  // namespace
}  // namespace zo::test
