// Saving a sheet as PDF with the dialogs and the opener recorded: the
// proposed name, cancelling, the overwrite question, opening the file or the
// saved message, and a failed export that opens nothing.

#include <gtest/gtest.h>

#include <QPainter>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "GuiApplication.h"
#include "PdfPages.h"
#include "TempFolder.h"
#include "export/gui/ReportExport.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// Runs ExportSheetReport against a one-band report while every dialog callback only records what
// it was given. A test sets the answers in chosen_ and yes_, exports, then reads the recorded
// vectors and the files in a temporary folder. The callbacks read the answers when called, so a
// test may change them between exports without setting the callbacks again. The records are not
// cleared between exports, so later counts in a test include earlier ones.
class ReportExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before any drawing, because painting text in Qt needs the application object.
    test::EnsureReportApplication();
    ui_.AskFileName = [this](const std::string& proposed) {
      proposed_.push_back(proposed);
      return chosen_;
    };
    ui_.AskYesNo = [this](const std::string& question) {
      questions_.push_back(question);
      return yes_;
    };
    ui_.Information = [this](const std::string& text) { messages_.push_back(text); };
    ui_.Error = [this](const std::string& text) { errors_.push_back(text); };
    // The second argument, called when opening fails, is ignored here, so every recorded opening
    // counts as a success.
    ui_.OpenFile = [this](const std::string& file, const std::function<void()>&) { opened_.push_back(file); };
    TReportBand band;
    band.Height = [](const TBandContext& context) { return context.Mm(20); };
    band.Paint = [](QPainter& painter, const QRectF& rect, const TBandContext&) {
      painter.drawText(rect, "Sheet body");
    };
    report_.Body.push_back(band);
  }

  std::string File(const std::string& name) const { return (folder_.path() / name).string(); }

  // A file that cannot be opened reads as an empty string.
  std::string Contents(const std::string& file) const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test::TempFolder folder_;
  TReportExportUi ui_;
  TBandReport report_;
  // Left empty, it stands for a cancelled file dialog.
  std::optional<std::string> chosen_;
  bool yes_ = true;
  std::vector<std::string> proposed_, questions_, messages_, errors_, opened_;
};

TEST_F(ReportExportTest, TheTitleIsProposedAndCancellingWritesNothing) {
  EXPECT_FALSE(ExportSheetReport(report_, "System sheet Suspended", true, ui_));
  EXPECT_EQ(proposed_, std::vector<std::string>{"System sheet Suspended.pdf"});
  EXPECT_TRUE(questions_.empty() && messages_.empty() && errors_.empty() && opened_.empty());
  EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST_F(ReportExportTest, ANewFileIsWrittenAndOpenedOrAnnounced) {
  chosen_ = File("sheet.pdf");
  EXPECT_TRUE(ExportSheetReport(report_, "Sheet", true, ui_));
  EXPECT_EQ(opened_, std::vector<std::string>{*chosen_});
  EXPECT_TRUE(questions_.empty() && messages_.empty() && errors_.empty());
  // Extracting the text leaves sheet.pdf.txt beside the PDF, which the file count at the end of
  // this test includes.
  const std::vector<std::string> pages = test::PdfPageTexts(*chosen_);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("Sheet body"), std::string::npos);

  chosen_ = File("other.pdf");
  EXPECT_TRUE(ExportSheetReport(report_, "Sheet", false, ui_));
  EXPECT_EQ(messages_, std::vector<std::string>{"File salvato nella cartella \"" + *chosen_ + "\"."});
  // Still the one entry from the first export: with the flag false the message takes the place of
  // the opener.
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 3)
      << "two PDF files and the text of the first, no temporary file left";
}

TEST_F(ReportExportTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
  chosen_ = File("sheet.pdf");
  std::ofstream(*chosen_) << "old";
  yes_ = false;
  EXPECT_FALSE(ExportSheetReport(report_, "Sheet", true, ui_));
  ASSERT_EQ(questions_.size(), 1u);
  // Only the end of the question is compared, so its opening words may change without breaking the
  // test.
  const std::string tail = " \"" + *chosen_ + " ?";
  EXPECT_EQ(questions_[0].substr(questions_[0].size() - tail.size()), tail);
  EXPECT_EQ(Contents(*chosen_), "old");
  EXPECT_TRUE(opened_.empty() && messages_.empty());

  yes_ = true;
  EXPECT_TRUE(ExportSheetReport(report_, "Sheet", true, ui_));
  // Searching backwards from position 0 can match only at the very start, so this checks the PDF
  // signature as a prefix.
  EXPECT_EQ(Contents(*chosen_).rfind("%PDF", 0), 0u);
  EXPECT_EQ(opened_, std::vector<std::string>{*chosen_});
}

// The error names the file and why it was not written (here in the system's
// words: these tests run without the text tables).
TEST_F(ReportExportTest, AFailedExportShowsTheErrorOpensNothingAndKeepsTheOldFile) {
  // A folder where the file should be: nothing can be written under its name.
  chosen_ = File("taken.pdf");
  fs::create_directory(*chosen_);
  EXPECT_FALSE(ExportSheetReport(report_, "Sheet", true, ui_));
  EXPECT_EQ(errors_, std::vector<std::string>{"Errore nel report \"" + *chosen_ + "\": Is a directory"});
  EXPECT_TRUE(opened_.empty() && messages_.empty());
  EXPECT_TRUE(fs::is_directory(*chosen_));

  // The parent folder does not exist, and the export must fail rather than create it.
  chosen_ = File("missing/sheet.pdf");
  EXPECT_FALSE(ExportSheetReport(report_, "Sheet", true, ui_));
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_EQ(errors_[1], "Errore nel report \"" + *chosen_ + "\": No such file or directory");
  EXPECT_TRUE(opened_.empty());
  EXPECT_FALSE(fs::exists(*chosen_));

  if (geteuid() != 0) {  // the superuser writes into any folder
    const fs::path locked = File("locked");
    fs::create_directory(locked);
    // Read and execute still let the test look inside and list the folder; only writing is
    // refused.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    chosen_ = (locked / "sheet.pdf").string();
    EXPECT_FALSE(ExportSheetReport(report_, "Sheet", true, ui_));
    ASSERT_EQ(errors_.size(), 3u);
    EXPECT_EQ(errors_[2], "Errore nel report \"" + *chosen_ + "\": Permission denied");
    EXPECT_TRUE(fs::is_empty(locked));
    // Entries of a folder without write permission cannot be deleted, so the rights are given back
    // once the checks are done.
    fs::permissions(locked, fs::perms::owner_all);
    // Drops the third error, so the count of two below holds whether or not this block ran.
    errors_.resize(2);
  }

  // The opener fails: the file is written whole and the user told where, not an error.
  chosen_ = File("sheet.pdf");
  // Reports failure at once through the callback, which must lead to the saved message while the
  // export still returns true.
  ui_.OpenFile = [](const std::string&, const std::function<void()>& notOpened) { notOpened(); };
  EXPECT_TRUE(ExportSheetReport(report_, "Sheet", true, ui_));
  EXPECT_EQ(errors_.size(), 2u);
  EXPECT_EQ(messages_, std::vector<std::string>{"File salvato nella cartella \"" + *chosen_ + "\"."});
  EXPECT_EQ(test::PdfPageTexts(*chosen_).size(), 1u);
}

}  // namespace
}  // namespace zo
