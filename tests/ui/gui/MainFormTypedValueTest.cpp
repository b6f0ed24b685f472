// A value typed into the panel and not yet entered is settled once, as
// Return settles it, before any command of the window acts: never inside
// the command, where a dialog taking the focus entered it behind the
// command's back (a hand-off opened over it, a code list of the old length,
// File > Open by its key without the question about changes).

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "WindowWait.h"
#include "config/ModuleFilter.h"
#include "platform/InstanceLock.h"
#include "tests/export/gui/PdfPages.h"
#include "tests/ui/gui/MainFormFixture.h"
#include "tests/ui/gui/ModalAnswers.h"
#include "ui/gui/PromptDlgColor.h"
#include "ui/gui/ReportPreviewPage.h"
#include "ui/model/ConfSaveString.h"
#include "ui/model/ProductReload.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTypedValueQuestion = "box: The configuration has changes that are not saved. Save them?";
constexpr const char* kTypedValueLock = "zo-typed-value-test";

std::string TypedValueFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rows of the code-list dialog: code, colour and quantity of each.
std::string CodeListRows(QWidget* dialog) {
  std::string rows;
  const auto* grid = dialog->findChild<QTableWidget*>();
  if (grid == nullptr) return "no grid";
  for (int row = 0; row < grid->rowCount(); ++row)
    for (const int column : {0, 1, 3}) rows += grid->item(row, column)->text().toStdString() + (column == 3 ? "\n" : ";");
  return rows;
}

class MainFormTypedValueTest : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(lock_.State(), TInstanceLock::TState::Acquired);
    form_->ListenForActivation(lock_);
  }

  // The window closed and started again, as a new start of the program.
  void Restart() {
    form_.reset();
    ModuleFilter() = TModuleFilter();
    MakeForm();
    form_->ListenForActivation(lock_);
  }

  QLineEdit* Edit(const std::string& attribute) {
    return form_->AttributePanel->findChild<QLineEdit*>(QString::fromStdString(attribute));
  }

  // A text typed into the panel's field and left there, without Return.
  void TypeOnly(const std::string& attribute, const std::string& text) {
    QLineEdit* edit = Edit(attribute);
    ASSERT_NE(edit, nullptr) << attribute;
    edit->setFocus();
    QApplication::processEvents();
    edit->selectAll();
    if (text.empty())
      QTest::keyClick(edit, Qt::Key_Backspace);
    else
      QTest::keyClicks(edit, QString::fromStdString(text));
    Settle();
  }

  fs::path Document(const std::string& name, const std::string& confSave) {
    const fs::path file = folder_.path() / name;
    std::string bytes = "\xFF\xFE";
    for (const char c : "<att_attrib><conf_save>" + confSave + "</conf_save></att_attrib>") bytes += std::string{c, '\0'};
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  // A later start hands the document over; back once the window has taken and opened it.
  void HandOver(const fs::path& document) {
    std::ofstream(Work() / "ProjectToLoad") << document.string();
    ASSERT_TRUE(TInstanceLock::RequestActivation(kTypedValueLock));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !fs::exists(Work() / "ProjectToLoad") && form_->HandOffsHeld() == 0; }, 5000));
    Settle();
  }

  // The conf-save string of the live configuration.
  std::string Configuration() { return BuildConfSaveString(form_->Engine(), form_->ModuleLists); }

  const ScopedEnv runtime_{"XDG_RUNTIME_DIR", folder_.path().c_str()};
  // The close keeps the settings in the registry: the test's own.
  const std::string registryFolder_ = (folder_.path() / "registry").string();
  const ScopedEnv registry_{"ZO_REGISTRY_FOLDER", registryFolder_.c_str()};
  TInstanceLock lock_{kTypedValueLock};
};

// An opened wall light of 3080 mm, 1960 typed in Length and left there, a
// document handed over that holds only the line: the typed length is a
// change, so the user is asked before it goes, and what the window shows
// afterwards is the document handed over, not a mix that counts as saved.
TEST_F(MainFormTypedValueTest, AHandOffAsksAboutATypedLengthAndOpensOverIt) {
  const fs::path wall = Document("wall3080.qxc", "ZO[ZO50[MONTAGGIO[PARETE[LUNGHEZZA[3080[");
  {
    TModalAnswers answers({ChooseFile(wall)});
    form_->muOpen->trigger();
    Settle();
  }
  ASSERT_EQ(Current("LUNGHEZZA"), "3080");
  TypeOnly("LUNGHEZZA", "1960");
  ASSERT_EQ(Current("LUNGHEZZA"), "3080") << "the length was entered without Return";

  TModalAnswers answers({Click("Don't save")});
  HandOver(Document("zo35.qxc", "ZO[ZO35[LINEA[ZO35["));
  EXPECT_EQ(answers.Seen, std::vector<std::string>{kTypedValueQuestion}) << "the typed length was dropped without a word";
  EXPECT_EQ(Current("LINEA"), "ZO35");
  EXPECT_EQ(Edit("LUNGHEZZA")->text().toStdString(), Current("LUNGHEZZA")) << "the panel shows another length";
  EXPECT_NE(Current("LUNGHEZZA"), "1960") << "the typed length landed inside the opening";

  // What was opened is what counts as saved: the close asks nothing.
  TModalAnswers atClose({Click("Cancel")});
  EXPECT_TRUE(form_->close());
  EXPECT_TRUE(atClose.Seen.empty());
}

// On the system sheet's tab 2240 typed and left there, then CSV: the code
// list is the one of 2240 mm, as the sheet beside it shows.
TEST_F(MainFormTypedValueTest, TheCodeListIsOfTheLengthTyped) {
  const auto codeList = [this](const std::function<void()>& command) {
    std::string rows;
    TModalAnswers answers({[&rows](QWidget* dialog) {
      rows = CodeListRows(dialog);
      qobject_cast<QDialog*>(dialog)->reject();
    }});
    command();
    Settle();
    return rows;
  };
  form_->pc_Qx_Conf->setCurrentWidget(form_->cfReport);
  Settle();
  ASSERT_NE(form_->PanAnteprima, nullptr);
  auto* csv = form_->PanAnteprima->findChild<QToolButton*>("btExportKalvoCSV");
  ASSERT_NE(csv, nullptr);
  const std::string at1120 = codeList([csv] { csv->click(); });
  ASSERT_NE(at1120.find("ZP50112"), std::string::npos) << at1120;

  TypeOnly("LUNGHEZZA", "2240");
  const std::string typed = codeList([csv] { csv->click(); });
  EXPECT_EQ(Current("LUNGHEZZA"), "2240");
  EXPECT_NE(typed, at1120) << "the code list of the old length went to Kalvo";
  EXPECT_EQ(typed, codeList([csv] { csv->click(); })) << "the code list differs from the one of the length entered";
}

// Ctrl+O with a length typed and left there asks about the change first,
// as File > Open from the menu does; Cancel keeps the length.
TEST_F(MainFormTypedValueTest, CtrlOAsksAboutATypedLength) {
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get(), zo::test::kWindowWaitMs));
  TypeOnly("LUNGHEZZA", "2240");
  TModalAnswers answers({Click("Cancel")});
  QTest::keyClick(Edit("LUNGHEZZA"), Qt::Key_O, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(answers.Seen, std::vector<std::string>{kTypedValueQuestion});
  EXPECT_EQ(Current("LUNGHEZZA"), "2240");
}

// The commands of the window, each with what it gives to compare.
enum class TWindowCommand { Save, CodeList, SheetPdf, Open, HandOff, Language };

struct TTypedStep {
  TWindowCommand Command;
  std::string Typed;
};

// Seeded steps of a typed length (taken, refused by its limits or its form,
// or the length it has) and a command.
std::vector<TTypedStep> RandomTypedSteps(unsigned seed, int count) {
  const std::vector<std::string> lengths{"560", "5600", "559", "5601", "1960", "2240", "3080", "1120",
                                         "12a", "",     "1500.5", "99999", "3360"};
  const std::vector<TWindowCommand> commands{TWindowCommand::Save, TWindowCommand::CodeList, TWindowCommand::SheetPdf,
                                       TWindowCommand::Open, TWindowCommand::HandOff,  TWindowCommand::Language};
  std::mt19937 random(seed);
  std::vector<TTypedStep> steps;
  for (int i = 0; i < count; ++i)
    steps.push_back({commands[random() % commands.size()], lengths[random() % lengths.size()]});
  return steps;
}

TEST_F(MainFormTypedValueTest, ATypedValueThenACommandIsReturnThenTheCommand) {
  const unsigned seed = 1020;
  SCOPED_TRACE("seed " + std::to_string(seed));
  const std::vector<TTypedStep> steps = RandomTypedSteps(seed, 8);
  const fs::path zo70 = Document("zo70-wall.qxc", "ZO[ZO70[LINEA[ZO70[MONTAGGIO[PARETE[LUNGHEZZA[2800[");
  const fs::path zo35 = Document("zo35.qxc", "ZO[ZO35[LINEA[ZO35[MONTAGGIO[PLAF[LUNGHEZZA[1400[");
  const fs::path saved = folder_.path() / "saved.qxc";
  const fs::path pdf = folder_.path() / "sheet.pdf";

  // One run of the steps, the length entered with Return or only typed;
  // what each step left, to compare.
  const auto run = [&](bool enter) {
    std::vector<std::string> trace;
    int language = 1;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const TTypedStep& step = steps[i];
      const fs::path document = i % 2 == 0 ? zo70 : zo35;
      std::string output;
      // Every dialog answered by its kind: the question about changes with
      // Don't save, the file dialogs with the step's file, the code list read.
      const TModalAnswers::TAnswer answer = [&](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
          if (box->text().toStdString() == std::string(kTypedValueQuestion).substr(5)) return Click("Don't save")(dialog);
          return box->accept();
        }
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
          return ChooseFile(files->acceptMode() == QFileDialog::AcceptSave ? saved : document)(dialog);
        output = CodeListRows(dialog);
        qobject_cast<QDialog*>(dialog)->reject();
      };
      TModalAnswers answers(std::vector<TModalAnswers::TAnswer>(4, answer));
      if (step.Command == TWindowCommand::SheetPdf) {
        form_->pc_Qx_Conf->setCurrentWidget(form_->cfReport);
        Settle();
      }
      TypeOnly("LUNGHEZZA", step.Typed);
      if (enter) {
        QTest::keyClick(Edit("LUNGHEZZA"), Qt::Key_Return);
        Settle();
      }
      switch (step.Command) {
        case TWindowCommand::Save:
          fs::remove(saved);  // no question about replacing it
          form_->muSave->trigger();
          output = TypedValueFileBytes(saved);
          break;
        case TWindowCommand::CodeList:
          form_->muExportlistcodesforKalvocsv->trigger();
          break;
        case TWindowCommand::SheetPdf: {
          TReportPreviewPage& page = *form_->PanAnteprima;
          page.ExportUi.AskFileName = [&pdf](const std::string&) { return std::optional<std::string>(pdf.string()); };
          page.ExportUi.AskYesNo = [](const std::string&) { return true; };
          page.ExportUi.OpenFile = [](const std::string&, const std::function<void()>&) {};
          page.PdfButton()->click();
          for (const std::string& text : PdfPageTexts(pdf)) output += text;
          form_->pc_Qx_Conf->setCurrentWidget(form_->pgMainConf);
          break;
        }
        case TWindowCommand::Open:
          form_->muOpen->trigger();
          break;
        case TWindowCommand::HandOff:
          HandOver(document);
          break;
        case TWindowCommand::Language:
          language = language == 1 ? 2 : 1;
          (language == 1 ? form_->muEN : form_->muDE)->trigger();
          break;
      }
      Settle();
      std::ostringstream seen;
      for (const std::string& dialog : answers.Seen) seen << dialog << " | ";
      for (const std::string& message : ui_.messages) seen << message << " | ";
      ui_.messages.clear();
      trace.push_back("step " + std::to_string(i) + " length \"" + step.Typed + "\"\nseen: " + seen.str() +
                      "\nconfiguration: " + Configuration() + "\nfield: " + Edit("LUNGHEZZA")->text().toStdString() +
                      "\noutput: " + output);
    }
    return trace;
  };

  const std::vector<std::string> entered = run(true);
  Restart();
  const std::vector<std::string> typed = run(false);
  ASSERT_EQ(typed.size(), entered.size());
  for (std::size_t i = 0; i < typed.size(); ++i) EXPECT_EQ(typed[i], entered[i]);
}

}  // namespace
}  // namespace zo::test
