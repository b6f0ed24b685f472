// What a user working in Italian, English or German reads on the main form
// beyond the attribute panel: the sheets' tool bars, the toolkit's own
// page set-up and file dialogs, the code-list dialog for Kalvo and its save
// box, and the messages of the DIALux and instruction-sheet commands. No
// English is left where the user's language has its words.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/AppSettings.h"
#include "app/LoopbackHttpServer.h"
#include "app/Registry.h"
#include "platform/IniFile.h"
#include "platform/RegistryStore.h"
#include "tests/ui/gui/MainFormInLanguage.h"
#include "ui/gui/DialuxCommands.h"
#include "ui/gui/PromptDlgColor.h"
#include "ui/gui/ReportPreviewPage.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

struct TLanguageWords {
  int Lingua;  // 0 Italian, 1 English, 2 German
  const char* Name;
  const char* Print;
  const char* PrinterSetup;
  const char* ToolkitCancel;  // the toolkit's own Cancel button
  const char* PageSetupPaper;
  const char* CodeListCaption;
  const char* CodeListCancel;
  const char* CodeListFiles;
  const char* CodeListSaved;  // before the file name, and after it
  const char* CodeListSavedEnd;
  const char* NoConnection;
  const char* NoDialux;
};

constexpr std::array<TLanguageWords, 3> kLanguageWords{{
    {0, "Italian", "Stampa", "Impostazione stampante", "Annulla", "Carta", "Colore", "Annulla",
     "Lista codici Quenlux per Kalvo(*.csv)", "Salvataggio del file ", " completato", "Nessuna connessione a internet",
     "DIALux non installato o versione di DIALux non compatibile"},
    {1, "English", "Print", "Printer set-up", "Cancel", "Paper", "Color", "Cancel",
     "Quenlux code list for Kalvo(*.csv)", "Save file ", " complete", "No internet connection",
     "DIALux not installed or Version DIALux not compatible"},
    {2, "German", "Drucken", "Druckereinrichtung", "Abbrechen", "Papier", "Farbe", "Abbrechen",
     "Quenlux-Codeliste für Kalvo(*.csv)", "Datei ", " gespeichert", "Keine Internetverbindung",
     "DIALux nicht installiert oder DIALux-Version nicht kompatibel"},
}};

// Answers the modal dialogs as they come, one answer each, in order.
class TModalQueue {
 public:
  using TAnswer = std::function<void(QWidget* dialog)>;

  explicit TModalQueue(std::vector<TAnswer> answers) : answers_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr || dialog == last_ || next_ >= answers_.size()) return;
      last_ = dialog;
      answers_[next_++](dialog);
    });
    timer_.start(20);
  }
  bool AllAnswered() const { return next_ == answers_.size(); }

 private:
  std::vector<TAnswer> answers_;
  std::size_t next_ = 0;
  QWidget* last_ = nullptr;
  QTimer timer_;
};

std::vector<std::string> DialogButtonTexts(QWidget* dialog) {
  std::vector<std::string> texts;
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    if (button->isVisible()) texts.push_back(button->text().remove('&').toStdString());
  return texts;
}

bool HoldsText(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class MainFormLanguageTest : public MainFormInLanguage<TLanguageWords> {
 protected:

  TReportPreviewPage* Sheet(QWidget* tab) {
    form_->pc_Qx_Conf->setCurrentWidget(tab);
    Settle();
    return tab == form_->cfReport ? form_->PanAnteprima : form_->PanAnteprima2;
  }
};

// Both sheets' print and printer set-up buttons, and the page set-up dialog
// behind the latter, which is the toolkit's own.
TEST_P(MainFormLanguageTest, TheSheetToolBarsAndThePageSetUpSpeakTheUsersLanguage) {
  for (QWidget* tab : {form_->cfReport, form_->cfReportDraw}) {
    TReportPreviewPage* page = Sheet(tab);
    ASSERT_NE(page, nullptr);
    auto* print = page->findChild<QToolButton*>("sbAvvia");
    auto* setup = page->findChild<QToolButton*>("sbImpPrint");
    ASSERT_NE(print, nullptr);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(print->text().toStdString(), GetParam().Print);
    EXPECT_EQ(setup->text().toStdString(), GetParam().PrinterSetup);
    if (const char* folder = std::getenv("ZO_PANEL_SCREENSHOTS"))
      page->grab().save(QString(folder) + "/sheet-" + tab->objectName() + "-" + GetParam().Name + ".png");
  }
  // The set-up dialog needs a printer of the system, which a test machine
  // lacks: the toolkit's texts that it shows are asked for as it asks.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), GetParam().ToolkitCancel);
  EXPECT_EQ(QCoreApplication::translate("QPageSetupWidget", "Paper").toStdString(), GetParam().PageSetupPaper);
}

// The dialog's caption and buttons, its save box (the toolkit's file dialog
// with the kind of file in the user's words) and the message once saved.
TEST_P(MainFormLanguageTest, TheCodeListDialogAndItsSaveBoxSpeakTheUsersLanguage) {
  TempFolder folder;
  const fs::path file = folder.path() / "codes.csv";
  std::string caption;
  std::vector<std::string> dialogButtons, saveButtons;
  QStringList filters;
  TModalQueue answers({[&](QWidget* dialog) {
                           auto* codes = qobject_cast<TPromptDlgColor*>(dialog);
                           ASSERT_NE(codes, nullptr);
                           caption = codes->windowTitle().toStdString();
                           dialogButtons = DialogButtonTexts(codes);
                           // After this answer: the save box it opens is the next one.
                           QMetaObject::invokeMethod(codes->btOk, &QPushButton::click, Qt::QueuedConnection);
                         },
                         [&](QWidget* dialog) {
                           auto* save = qobject_cast<QFileDialog*>(dialog);
                           ASSERT_NE(save, nullptr);
                           filters = save->nameFilters();
                           saveButtons = DialogButtonTexts(save);
                           if (const char* shots = std::getenv("ZO_PANEL_SCREENSHOTS"))
                             save->grab().save(QString(shots) + "/code-list-save-" + GetParam().Name + ".png");
                           if (QWidget* focused = save->focusWidget()) focused->clearFocus();
                           save->selectFile(QString::fromStdString(file.string()));
                           static_cast<QDialog*>(save)->accept();
                         }});
  ui_.messages.clear();
  form_->muExportlistcodesforKalvocsv->trigger();
  ASSERT_TRUE(answers.AllAnswered());

  EXPECT_EQ(caption, GetParam().CodeListCaption);
  EXPECT_TRUE(HoldsText(dialogButtons, GetParam().CodeListCancel)) << ::testing::PrintToString(dialogButtons);
  EXPECT_EQ(filters, QStringList{QString::fromUtf8(GetParam().CodeListFiles)});
  EXPECT_TRUE(HoldsText(saveButtons, GetParam().ToolkitCancel)) << ::testing::PrintToString(saveButtons);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{GetParam().CodeListSaved + file.string() +
                                                   GetParam().CodeListSavedEnd});
}

// What the DIALux commands say without DIALux, and the instruction-sheet
// download without the configurator service.
TEST_P(MainFormLanguageTest, TheCommandsTellTheirOutcomeInTheUsersLanguage) {
  TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
  store.WriteString(kDialuxAppPathsKey, "", "");
  ASSERT_TRUE(store.Save());
  TIniFile ini(AppSettings().MainIniFile);
  ASSERT_TRUE(ini.WriteString("ConfiguratorService", "Host", "127.0.0.1"));
  ASSERT_TRUE(ini.WriteString("ConfiguratorService", "Port", std::to_string(LoopbackHttpServer::ClosedPort())));

  for (QAction* command : {form_->muUsainDIALux, form_->muSalvafileDIALux, form_->muDownLoadFI}) {
    SCOPED_TRACE(command->objectName().toStdString());
    ui_.messages.clear();
    command->trigger();
    Settle();
    const char* expected = command == form_->muDownLoadFI ? GetParam().NoConnection : GetParam().NoDialux;
    EXPECT_EQ(ui_.messages, std::vector<std::string>{expected});
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, MainFormLanguageTest, ::testing::ValuesIn(kLanguageWords),
                         [](const ::testing::TestParamInfo<TLanguageWords>& info) { return info.param.Name; });

}  // namespace
}  // namespace zo::test
