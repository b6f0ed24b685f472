// The main form's documents, sheets and files on the demo family as a user
// meets them, with the window system's own dialogs answered as a user
// answers them: the PDF of a sheet on a desktop that cannot open it, the
// product picture on both sheets at start and after File > Open, the
// question before a changed configuration is replaced or dropped (File >
// Open, a hand-over, the close), and the groups of the panel after an opening.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "WindowWait.h"
#include "app/EngineLog.h"
#include "app/Registry.h"
#include "app/gui/GuiUserInterface.h"
#include "app/gui/R8Lb00.h"
#include "config/LdsLookups.h"
#include "platform/FilePath.h"
#include "platform/InstanceLock.h"
#include "platform/RegistryStore.h"
#include "tests/export/gui/PdfPages.h"
#include "tests/ui/gui/MainFormFixture.h"
#include "tests/ui/gui/ModalAnswers.h"
#include "ui/gui/AttributeCombo.h"
#include "ui/gui/AttributePanel.h"
#include "ui/gui/DialuxCommands.h"
#include "ui/gui/ReportPreviewPage.h"
#include "ui/model/ConfSaveString.h"
#include "ui/model/ConfigDocument.h"
#include "ui/model/ProductReload.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kQuestion = "box: The configuration has changes that are not saved. Save them?";

// Messages as the program shows them, each in a modal box, that is in an
// event loop of its own: this one holds each message a moment, after
// running `onFirst` at the first.
class TModalMessages final : public TUserInterface {
 public:
  TModalMessages() : previous_(&UserInterface()) { InstallUserInterface(this); }
  ~TModalMessages() override { InstallUserInterface(previous_); }
  TModalMessages(const TModalMessages&) = delete;
  TModalMessages& operator=(const TModalMessages&) = delete;

  void ShowMessage(std::string_view text, TMessageKind) override {
    Messages.emplace_back(text);
    if (OnFirst) std::exchange(OnFirst, nullptr)();
    QTest::qWait(1500);
  }
  void ShowCaptionedMessage(std::string_view, std::string_view text) override { ShowMessage(text, TMessageKind::Plain); }
  void Beep() override {}
  void ProcessMessages() override { QApplication::processEvents(); }
  void ShowPrompt(std::string_view, std::string_view text) override { ShowMessage(text, TMessageKind::Plain); }

  std::vector<std::string> Messages;
  std::function<void()> OnFirst;

 private:
  TUserInterface* previous_;
};

class MainFormDocumentsTest : public MainFormFixture {
 protected:
  // A document of the demo family as the program writes it: UTF-16LE with a byte-order mark.
  fs::path Document(const std::string& name, const std::string& confSave) {
    const fs::path file = folder_.path() / name;
    std::string bytes = "\xFF\xFE";
    for (const char c : "<att_attrib><conf_save>" + confSave + "</conf_save></att_attrib>") bytes += std::string{c, '\0'};
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  // A wall light of that line with the opal diffuser, every value the user
  // chooses held (the part codes, which the rules derive, are the ZO50's).
  static std::string LineConfSave(const std::string& line) {
    std::string confSave =
        "ZO[[G01[ZOGEN[LINEA[ZO50[MONTAGGIO[PARETE[FINITURA[084[OTTICA[OPAL[SORGENTE[LED840[TIPOLAMP["
        "LED[ALIMENTATORE[DALI[G01_END[DUMMY[G02[ZOLATI[GRAMO1[LATO1[FORMA1[LINEARE[LUNGHEZZA[1120[GR"
        "AMO1_END[DUMMY[G02_END[DUMMY[GE00[ZOMODULI[GEM1[MODULO[GER_1[1[GET_1[MODSTD[GEC_1[ZP50112[GE"
        "L_1[1120[GEM1_END[DUMMY[GEM2[N_A[GER_2[N_A[GET_2[N_A[GEC_2[N_A[GEL_2[N_A[GEM2_END[N_A[GEM3[N"
        "_A[GER_3[N_A[GET_3[N_A[GEC_3[N_A[GEL_3[N_A[GEM3_END[N_A[GEM4[N_A[GER_4[N_A[GET_4[N_A[GEC_4[N"
        "_A[GEL_4[N_A[GEM4_END[N_A[GEM5[N_A[GER_5[N_A[GET_5[N_A[GEC_5[N_A[GEL_5[N_A[GEM5_END[N_A[GE00"
        "_END[DUMMY[MP01[ZODATI[POTENZA[20.5[FLUSSOTOT[2960[MP01_END[DUMMY[ACCESSORI[ZOACC[SOSPENSION"
        "E[N_A[TESTATE[TPS[STAFFA[ST1[ACCESSORI_FINE[DUMMY[";
    confSave.replace(confSave.find("LINEA[ZO50["), 11, "LINEA[" + line + "[");
    return confSave;
  }
  fs::path LineDocument(const std::string& name, const std::string& line) {
    return Document(name, LineConfSave(line));
  }

  // The preview of a sheet's tab, prepared as turning to the tab prepares it.
  TReportPreviewPage* Sheet(QWidget* tab) {
    form_->pc_Qx_Conf->setCurrentWidget(tab);
    Settle();
    form_->pc_Qx_Conf->setCurrentWidget(form_->pgMainConf);
    Settle();
    return tab == form_->cfReport ? form_->PanAnteprima : form_->PanAnteprima2;
  }

  // The boxes and the opener of a sheet's PDF export recorded; the file chosen is `name`.
  fs::path Record(TReportPreviewPage& page, const std::string& name) {
    const fs::path file = folder_.path() / name;
    page.ExportUi.AskFileName = [file](const std::string&) { return std::optional<std::string>(file.string()); };
    page.ExportUi.AskYesNo = [](const std::string&) { return true; };
    page.ExportUi.OpenFile = [](const std::string&, const std::function<void()>&) {};
    page.ExportUi.Error = [this](const std::string& text) { errors_.push_back(text); };
    page.ExportUi.Information = [this](const std::string& text) { information_.push_back(text); };
    return file;
  }

  // The line (LINEA) whose product picture the sheet of the tab shows, as
  // its PDF holds it: the demo's pictures are 240 x 240, one per line. Empty
  // when the sheet has no such picture.
  std::string SheetPictureLine(QWidget* tab, const std::string& name) {
    TReportPreviewPage& page = *Sheet(tab);
    const fs::path pdf = Record(page, name);
    page.PdfButton()->click();
    const fs::path extracted = folder_.path() / (name + "-pictures");
    fs::create_directory(extracted);
    const std::string command = "pdfimages -png '" + pdf.string() + "' '" + (extracted / "p").string() + "'";
    if (std::system(command.c_str()) != 0) return "no pdfimages";
    std::string closest;
    double best = 1e9;
    for (const fs::directory_entry& entry : fs::directory_iterator(extracted)) {
      const QImage shown = QImage(QString::fromStdString(entry.path().string())).convertToFormat(QImage::Format_RGB32);
      if (shown.size() != QSize(240, 240)) continue;
      for (const char* line : {"ZO35", "ZO50", "ZO70"}) {
        const QImage picture =
            QImage(QString::fromStdString((Work() / "Drawings" / "LINEA" / (std::string(line) + ".jpg")).string()))
                .convertToFormat(QImage::Format_RGB32);
        double difference = 0;
        for (int y = 0; y < 240; ++y)
          for (int x = 0; x < 240; ++x)
            difference += std::abs(qGray(shown.pixel(x, y)) - qGray(picture.pixel(x, y)));
        if (difference < best) best = difference, closest = line;
      }
    }
    return closest;
  }

  // The close keeps the settings in the registry: the test's own.
  const std::string registryFolder_ = (folder_.path() / "registry").string();
  ScopedEnv registry_{"ZO_REGISTRY_FOLDER", registryFolder_.c_str()};
  std::vector<std::string> errors_, information_;
};

// A folder for PATH holding an xdg-open that ends with `exitCode` (3: no
// program takes the file, as on a desktop without a PDF viewer); no opener at
// all when exitCode is empty.
fs::path DesktopOpenerFolder(const fs::path& folder, std::optional<int> exitCode) {
  fs::create_directories(folder);
  if (exitCode) {
    const fs::path opener = folder / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nexit " << *exitCode << "\n";
    fs::permissions(opener, fs::perms::owner_all);
  }
  return folder;
}

// The review's machine had no PDF viewer: xdg-open started, ended with 3,
// and nothing opened and nothing was said. Before, a missing opener ended in
// an error box although the PDF was whole.
TEST_F(MainFormDocumentsTest, AWrittenPdfTheDesktopCannotOpenIsAnnouncedWhereItWasSaved) {
  TReportPreviewPage* page = Sheet(form_->cfReport);
  ASSERT_NE(page, nullptr);
  struct TDesktop {
    const char* name;
    std::optional<int> exitCode;
  };
  for (const TDesktop desktop : {TDesktop{"no-opener", std::nullopt}, TDesktop{"no-viewer", 3}}) {
    SCOPED_TRACE(desktop.name);
    information_.clear();
    const fs::path file = Record(*page, std::string(desktop.name) + ".pdf");
    page->ExportUi.OpenFile = DesktopReportExportUi(page).OpenFile;
    {
      const ScopedEnv path("PATH", DesktopOpenerFolder(folder_.path() / desktop.name, desktop.exitCode).c_str());
      page->PdfButton()->click();
    }
    const std::vector<std::string> expected{"File saved as \"" + file.string() + "\"."};
    QTRY_VERIFY_WITH_TIMEOUT(information_ == expected, 10000);
    EXPECT_EQ(errors_, std::vector<std::string>{});
    EXPECT_EQ(PdfPageTexts(file).size(), 2u) << "the whole sheet";
  }
}

// Help > Manual with no program for the manual said nothing either.
TEST_F(MainFormDocumentsTest, AManualTheDesktopCannotOpenIsNamedInABox) {
  const fs::path manual = Work() / "help" / "Manual_EN.htm";
  fs::create_directories(manual.parent_path());
  std::ofstream(manual) << "<html></html>";
  TModalAnswers answers({Click("OK")});
  {
    const ScopedEnv path("PATH", DesktopOpenerFolder(folder_.path() / "no-viewer", 3).c_str());
    form_->muHelp->trigger();
  }
  const std::vector<std::string> expected{"box: No desktop program opens \"" + manual.string() + "\"."};
  QTRY_VERIFY_WITH_TIMEOUT(answers.Seen == expected, 10000);
}

// Print on a machine without a printer did nothing and logged nothing, on
// either sheet.
TEST_F(MainFormDocumentsTest, PrintingWithoutAPrinterIsToldAndLogged) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  const TempFolder logFolder;
  const auto log = ProgramLog().Open(logFolder.path(), "print");
  ASSERT_TRUE(log);
  for (QWidget* tab : {static_cast<QWidget*>(form_->cfReport), static_cast<QWidget*>(form_->cfReportDraw)}) {
    TReportPreviewPage* page = Sheet(tab);
    ASSERT_NE(page, nullptr);
    Record(*page, "unused.pdf");
    auto* print = page->findChild<QToolButton*>("sbAvvia");
    ASSERT_NE(print, nullptr);
    print->click();
  }
  EXPECT_EQ(errors_, std::vector<std::string>(2, "No printer is installed: the sheet was not printed."));
  ProgramLog().Flush();
  std::ifstream logFile(*log);
  const std::string logText((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(logText.find("Print - no printer installed"), std::string::npos) << logText;
}

// DIALux > Save DIALux file and a sheet's PDF into a folder that takes no
// file said "x3" and "Errore nel report": neither the file nor why.
TEST_F(MainFormDocumentsTest, AFileThatCannotBeSavedIsNamedWithTheReason) {
  TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
  store.WriteString(kDialuxAppPathsKey, "", std::string(kDialuxStandIn));
  ASSERT_TRUE(store.Save());
  const fs::path uld = folder_.path() / "gone" / "luminaire.uld";
  ui_.messages.clear();
  {
    TModalAnswers answers({ChooseFile(uld)});
    form_->muSalvafileDIALux->trigger();
    Settle();
    EXPECT_EQ(answers.Seen, std::vector<std::string>{"save dialog"});
  }
  // The dialog gives a name in a folder that does not exist relative to its own folder.
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(ui_.messages[0].starts_with("DIALux file not saved \"/") &&
              ui_.messages[0].ends_with("/gone/luminaire.uld\": the folder does not exist"))
      << ui_.messages[0];

  TReportPreviewPage* page = Sheet(form_->cfReport);
  ASSERT_NE(page, nullptr);
  const fs::path pdf = Record(*page, "gone/sheet.pdf");
  page->PdfButton()->click();
  EXPECT_EQ(errors_, std::vector<std::string>{"PDF not saved \"" + pdf.string() + "\": the folder does not exist"});
  EXPECT_EQ(information_, std::vector<std::string>{});
}

TEST_F(MainFormDocumentsTest, BothSheetsShowTheProductPictureAtStartAndAfterAnOpening) {
  EXPECT_EQ(SheetPictureLine(form_->cfReport, "system.pdf"), "ZO50");
  EXPECT_EQ(SheetPictureLine(form_->cfReportDraw, "assembly.pdf"), "ZO50");

  const fs::path document = LineDocument("zo70.qxc", "ZO70");
  TModalAnswers answers({ChooseFile(document)});
  form_->muOpen->trigger();
  Settle();
  ASSERT_EQ(Current("LINEA"), "ZO70");
  EXPECT_EQ(SheetPictureLine(form_->cfReport, "system-opened.pdf"), "ZO70");
  EXPECT_EQ(SheetPictureLine(form_->cfReportDraw, "assembly-opened.pdf"), "ZO70");
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

// The sheet on screen kept the configuration of before: opened on its tab,
// a Zo 70 document printed a Zo 50 sheet, and a length typed there printed
// the old length, until the tab was changed.
TEST_F(MainFormDocumentsTest, TheSheetShownFollowsEveryChangeOfTheConfiguration) {
  TReportPreviewPage* page = Sheet(form_->cfReport);
  ASSERT_NE(page, nullptr);
  form_->pc_Qx_Conf->setCurrentWidget(form_->cfReport);
  Settle();
  const auto sheetText = [&](const std::string& name) {
    const fs::path pdf = Record(*page, name);
    page->PdfButton()->click();
    std::string text;
    for (const std::string& pageText : PdfPageTexts(pdf)) text += pageText;
    return text;
  };
  ASSERT_NE(sheetText("start.pdf").find("Zo 50"), std::string::npos);

  {
    TModalAnswers answers({ChooseFile(LineDocument("zo70.qxc", "ZO70"))});
    form_->muOpen->trigger();
    Settle();
  }
  ASSERT_EQ(Current("LINEA"), "ZO70");
  const std::string opened = sheetText("opened.pdf");
  EXPECT_NE(opened.find("Zo 70"), std::string::npos) << opened;
  EXPECT_EQ(opened.find("Zo 50"), std::string::npos) << opened;

  Type("LUNGHEZZA", "2240");
  ASSERT_EQ(Current("LUNGHEZZA"), "2240");
  const std::string typed = sheetText("typed.pdf");
  EXPECT_NE(typed.find("2240"), std::string::npos) << typed;
  EXPECT_EQ(typed.find("1120"), std::string::npos) << typed;
}

// Ctrl+O and Alt+F did nothing.
TEST_F(MainFormDocumentsTest, TheFileMenuAndItsCommandsAnswerTheirKeys) {
  // Keys go to the active window; without a window manager a closed dialog
  // gives the activation back to nobody.
  const auto activate = [this] {
    form_->activateWindow();
    return QTest::qWaitForWindowActive(form_.get(), zo::test::kWindowWaitMs);
  };
  ASSERT_TRUE(activate());
  {
    TModalAnswers answers({[](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); }});
    QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(answers.Seen, std::vector<std::string>{"open dialog"});
  }
  ASSERT_TRUE(activate());
  {
    TModalAnswers answers({[](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); }});
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(answers.Seen, std::vector<std::string>{"save dialog"});
  }
  ASSERT_TRUE(activate());
  QTest::keyClick(form_.get(), Qt::Key_F, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([this] { return form_->mainFile->isVisible(); }, zo::test::kWindowWaitMs));
  form_->mainFile->close();
}

// Without a window manager the keyboard fell to the screen's root when a
// box of the program's messages closed: Ctrl+O did nothing until a click.
TEST_F(MainFormDocumentsTest, TheKeysWorkAfterAMessageBox) {
  TGuiUserInterface boxes;
  InstallUserInterface(&boxes);
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get(), zo::test::kWindowWaitMs));
  for (const TMessageKind kind : {TMessageKind::Plain, TMessageKind::Error}) {
    {
      TModalAnswers answers({[](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); }});
      UserInterface().ShowMessage("a message", kind);
      EXPECT_EQ(answers.Seen, std::vector<std::string>{"box: a message"});
    }
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form_.get(); },
                                zo::test::kWindowWaitMs))
        << "the window did not get the keyboard back";
    TModalAnswers answers({[](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); }});
    QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(answers.Seen, std::vector<std::string>{"open dialog"});
  }
  InstallUserInterface(&ui_);
}

TEST_F(MainFormDocumentsTest, OpeningAsksOnlyAboutChangesAndKeepsTheGeneralGroupOpen) {
  TR8Lb00* general = form_->AttributePanel->GroupTitle(0);
  ASSERT_EQ(general->text(), "General");
  ASSERT_EQ(general->State(), 0) << "open at start";
  const fs::path zo35 = LineDocument("zo35.qxc", "ZO35");
  const fs::path zo70 = LineDocument("zo70.qxc", "ZO70");

  // Nothing changed since the start: no question.
  {
    TModalAnswers answers({ChooseFile(zo35)});
    form_->muOpen->trigger();
    Settle();
    EXPECT_EQ(answers.Seen, std::vector<std::string>{"open dialog"});
  }
  ASSERT_EQ(Current("LINEA"), "ZO35");
  EXPECT_EQ(general->State(), 0) << "the general group folded at the opening";

  // A change: Cancel keeps it.
  Choose("OTTICA", "DARK");
  {
    TModalAnswers answers({Click("Cancel")});
    form_->muOpen->trigger();
    Settle();
    EXPECT_EQ(answers.Seen, std::vector<std::string>{kQuestion});
  }
  EXPECT_EQ(Current("OTTICA"), "DARK");

  // Don't save: the document replaces the change.
  {
    TModalAnswers answers({Click("Don't save"), ChooseFile(zo70)});
    form_->muOpen->trigger();
    Settle();
    EXPECT_EQ(answers.Seen, (std::vector<std::string>{kQuestion, "open dialog"}));
  }
  EXPECT_EQ(Current("LINEA"), "ZO70");
  EXPECT_EQ(Current("OTTICA"), "OPAL");

  // Save: the change goes into the file chosen, then the document is opened.
  Choose("OTTICA", "DARK");
  const fs::path kept = folder_.path() / "kept.qxc";
  {
    TModalAnswers answers({Click("Save"), ChooseFile(kept), ChooseFile(zo35)});
    form_->muOpen->trigger();
    Settle();
    EXPECT_EQ(answers.Seen, (std::vector<std::string>{kQuestion, "save dialog", "open dialog"}));
  }
  EXPECT_EQ(Current("LINEA"), "ZO35");
  ASSERT_TRUE(LoadConfigDocument(form_->Engine(), form_->ModuleLists, kept, [this] {
    return ReloadOpenProduct(form_->Engine(), form_->ModuleLists, WithTrailingSlash(AppSettings().DefaultComposizioni));
  }));
  EXPECT_EQ(Current("OTTICA"), "DARK");
  EXPECT_EQ(Current("LINEA"), "ZO70");
  EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
}

// A whole document of a wall light with the wall-washer optic, its mounting
// edited to suspended: the optic is refused and the wall bracket goes; the
// suspension kit, not applicable when saved, comes with the rules' choice,
// which takes nothing from the user, and is not named.
TEST_F(MainFormDocumentsTest, TheValuesNotRestoredAreNamedAsThePanelShowsThem) {
  Choose("MONTAGGIO", "PARETE");
  Choose("OTTICA", "WW");
  std::string confSave = BuildConfSaveString(form_->Engine(), form_->ModuleLists);
  ASSERT_NE(confSave.find("MONTAGGIO[PARETE["), std::string::npos);
  confSave.replace(confSave.find("MONTAGGIO[PARETE["), 17, "MONTAGGIO[SOSP[");
  const fs::path document = Document("edited.qxc", confSave);
  ui_.messages.clear();
  TModalAnswers answers({Click("Don't save"), ChooseFile(document)});
  form_->muOpen->trigger();
  Settle();
  EXPECT_EQ(answers.Seen, (std::vector<std::string>{kQuestion, "open dialog"}));
  EXPECT_EQ(Current("MONTAGGIO"), "SOSP");
  EXPECT_EQ(ui_.messages, std::vector<std::string>{
                              "These values could not be restored as saved:\n"
                              "Optic: Asymmetric wall-washer optic (wall only) (now Opal diffuser) - not available\n"
                              "Wall bracket: Adjustable wall bracket (now not available)"});
}

// The box of an opening came over the panel and views of the configuration
// before it: it now comes once the window shows the document opened.
TEST_F(MainFormDocumentsTest, TheOpeningsBoxComesOverTheConfigurationOpened) {
  // At the box: the line the panel's list shows and the views' commands still to run.
  class TPanelAtTheBox final : public TUserInterface {
   public:
    explicit TPanelAtTheBox(TSchedaCatalogo& form) : form_(form), previous_(&UserInterface()) {
      InstallUserInterface(this);
    }
    ~TPanelAtTheBox() override { InstallUserInterface(previous_); }
    TPanelAtTheBox(const TPanelAtTheBox&) = delete;
    TPanelAtTheBox& operator=(const TPanelAtTheBox&) = delete;

    void ShowMessage(std::string_view text, TMessageKind) override {
      const auto* line = form_.AttributePanel->findChild<TAttrCombo*>("LINEA");
      Seen.push_back(std::string(text.substr(0, text.find('\n'))) + " | panel " +
                     (line ? line->currentData(kValueTextRole).toString().toStdString() : "none") + " | rebuilds run " +
                     (form_.ViewCommandsRun() > runBefore ? "yes" : "no"));
    }
    void Beep() override {}
    void ProcessMessages() override {}

    std::vector<std::string> Seen;
    std::size_t runBefore = 0;

   private:
    TSchedaCatalogo& form_;
    TUserInterface* previous_;
  };
  std::string confSave = LineConfSave("ZO70");
  confSave.replace(confSave.find("MONTAGGIO[PARETE["), 17, "MONTAGGIO[SOSP[");
  confSave.replace(confSave.find("OTTICA[OPAL["), 12, "OTTICA[WW[");
  const fs::path refused = Document("refused70.qxc", confSave);
  ASSERT_EQ(Current("LINEA"), "ZO50");
  TPanelAtTheBox boxes(*form_);
  boxes.runBefore = form_->ViewCommandsRun();
  TModalAnswers answers({ChooseFile(refused)});
  form_->muOpen->trigger();
  Settle();
  EXPECT_EQ(Current("LINEA"), "ZO70");
  EXPECT_EQ(boxes.Seen, std::vector<std::string>{"These values could not be restored as saved: | panel ZO70 | rebuilds run yes"});
}

// A document handed over while another was loading was loaded inside that
// load: the unsaved-changes question came on an unchanged configuration.
// The hand-off now waits until the load and its messages end.
TEST_F(MainFormDocumentsTest, AHandOffDuringALoadWaitsForTheLoadAndItsMessages) {
  const ScopedEnv runtime("XDG_RUNTIME_DIR", folder_.path().c_str());
  TInstanceLock lock("zo-documents-load-test");
  ASSERT_EQ(lock.State(), TInstanceLock::TState::Acquired);
  form_->ListenForActivation(lock);
  const fs::path zo70 = LineDocument("zo70.qxc", "ZO70");
  // The wall-washer optic on a suspended light: the rules refuse it, and the load says so.
  std::string confSave = LineConfSave("ZO35");
  confSave.replace(confSave.find("MONTAGGIO[PARETE["), 17, "MONTAGGIO[SOSP[");
  confSave.replace(confSave.find("OTTICA[OPAL["), 12, "OTTICA[WW[");
  const fs::path refused = Document("refused.qxc", confSave);

  TModalMessages messages;
  messages.OnFirst = [&] {
    std::ofstream(Work() / "ProjectToLoad") << zo70.string();
    ASSERT_TRUE(TInstanceLock::RequestActivation("zo-documents-load-test"));
  };
  TModalAnswers answers({ChooseFile(refused), Click("Don't save")});
  form_->muOpen->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!fs::exists(Work() / "ProjectToLoad") && form_->HandOffsHeld() == 0, 10000);
  Settle();
  EXPECT_EQ(answers.Seen, std::vector<std::string>{"open dialog"});
  EXPECT_EQ(Current("LINEA"), "ZO70");
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0],
            "These values could not be restored as saved:\n"
            "Optic: Asymmetric wall-washer optic (wall only) (now Opal diffuser) - not available\n"
            "Wall bracket: Adjustable wall bracket (now not available)");
}

TEST_F(MainFormDocumentsTest, AChangedConfigurationIsNotDroppedByAHandOverNorByTheClose) {
  const ScopedEnv runtime("XDG_RUNTIME_DIR", folder_.path().c_str());
  TInstanceLock lock("zo-documents-test");
  ASSERT_EQ(lock.State(), TInstanceLock::TState::Acquired);
  form_->ListenForActivation(lock);
  const fs::path zo70 = LineDocument("zo70.qxc", "ZO70");
  const auto handOver = [&] {
    std::ofstream(Work() / "ProjectToLoad") << zo70.string();
    ASSERT_TRUE(TInstanceLock::RequestActivation("zo-documents-test"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !fs::exists(Work() / "ProjectToLoad") && form_->HandOffsHeld() == 0; }, 5000));
    Settle();
  };

  Choose("MONTAGGIO", "PARETE");
  {
    // The question of a hand-off names the document, which the user did not choose here.
    std::string named;
    TModalAnswers answers({[&](QWidget* box) {
      named = qobject_cast<QMessageBox*>(box)->informativeText().toStdString();
      Click("Cancel")(box);
    }});
    handOver();
    EXPECT_EQ(answers.Seen, std::vector<std::string>{kQuestion});
    EXPECT_EQ(named, "Document to open: \"" + zo70.string() + "\"");
  }
  EXPECT_EQ(Current("LINEA"), "ZO50") << "the document handed over replaced the change";
  EXPECT_EQ(Current("MONTAGGIO"), "PARETE");

  {
    TModalAnswers answers({Click("Cancel")});
    EXPECT_FALSE(form_->close());
    EXPECT_EQ(answers.Seen, std::vector<std::string>{kQuestion});
  }
  EXPECT_TRUE(form_->isVisible());

  {
    TModalAnswers answers({Click("Don't save")});
    handOver();
    EXPECT_EQ(answers.Seen, std::vector<std::string>{kQuestion});
  }
  EXPECT_EQ(Current("LINEA"), "ZO70");

  // Unchanged since the hand-over: the close asks nothing.
  TModalAnswers answers({Click("Cancel")});
  EXPECT_TRUE(form_->close());
  EXPECT_TRUE(answers.Seen.empty());
}

}  // namespace
}  // namespace zo::test
