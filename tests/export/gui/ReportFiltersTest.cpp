// The export filters besides PDF: a report recorded as it prints, written as
// RTF and as XML for a stylesheet, the flags that stop after the PDF, and the
// printer that is not there.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "GuiApplication.h"
#include "TempFolder.h"
#include "app/AppSettings.h"
#include "export/gui/ReportExport.h"
#include "export/gui/ReportRecorder.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// Accented, bracketed, escaped and non-Latin text in one line.
const QString kAwkwardText = QString::fromUtf8("Città {a} \\ 日本 & <b>");

// The fixture holds a two-page report and replaces the export's user interface with lambdas that
// collect messages, errors and opened files, so a test can tell what the user would have seen
// without any dialog. GoogleTest builds a new fixture for each test, so the report, the lists and
// the folder start afresh.
class ReportFiltersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureReportApplication();
    // An export that asks for a file name gets none, so each test passes its own path; a yes/no
    // question is answered yes.
    ui_.AskFileName = [](const std::string&) { return std::nullopt; };
    ui_.AskYesNo = [](const std::string&) { return true; };
    ui_.Information = [this](const std::string& text) { messages_.push_back(text); };
    ui_.Error = [this](const std::string& text) { errors_.push_back(text); };
    ui_.OpenFile = [this](const std::string& file, const std::function<void()>&) { opened_.push_back(file); };
    // Page 1: a bold title 20 mm from the left; page 2: the awkward text and a picture.
    report_.Body.push_back(Band(false, [](QPainter& painter, const QRectF& rect, const TBandContext& context) {
      painter.setFont(context.Font(12, true));
      // Only the left edge moves, by 20 mm. The tests find it again as 20 in the record and, with
      // the page margin added, as 30 mm in the RTF.
      painter.drawText(rect.adjusted(context.Mm(20), 0, 0, 0), "Title line");
    }));
    report_.Body.push_back(Band(true, [](QPainter& painter, const QRectF& rect, const TBandContext& context) {
      painter.setFont(context.Font(10));
      painter.drawText(rect, kAwkwardText);
      // The pixel size and the printed size in millimetres share the numbers 30 and 20 but are
      // separate values: the record and the RTF are checked for both.
      QImage picture(30, 20, QImage::Format_RGB32);
      picture.fill(Qt::red);
      painter.drawImage(QRectF(rect.left(), rect.top() + context.Mm(10), context.Mm(30), context.Mm(20)), picture);
    }));
  }
  // The settings outlive the fixture. Without this, a later test would still look for its
  // stylesheet in the folder of an earlier one.
  void TearDown() override { AppSettings().SqlSchemaCacheDir.clear(); }

  static TReportBand Band(bool newPage, std::function<void(QPainter&, const QRectF&, const TBandContext&)> paint) {
    TReportBand band;
    band.Height = [](const TBandContext& context) { return context.Mm(40); };
    band.Paint = std::move(paint);
    band.NewPage = newPage;
    return band;
  }

  std::string File(const std::string& name) const { return (folder_.path() / name).string(); }
  static std::string Contents(const std::string& file) {
    // Binary mode keeps the bytes as they are on disk, which the Latin-1 check needs. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test::TempFolder folder_;
  TReportExportUi ui_;
  TBandReport report_;
  std::vector<std::string> messages_, errors_, opened_;
};

// Every RTF group opened is closed, none before it opens; escaped braces are text.
bool GroupsClosed(const std::string& rtf) {
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    // The character after a backslash is skipped with it, so \{ is text, while in \\{ the two
    // backslashes go together and the brace still opens a group.
    if (rtf[i] == '\\') {
      ++i;
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}' && --depth < 0) {
      return false;
    }
  }
  // A final depth of 0 alone would also accept "}{"; the early return above rejects it.
  return depth == 0;
}

TEST_F(ReportFiltersTest, TheRecordHoldsEachTextAndPictureOnItsPageWhereItWasPainted) {
  const TRecordedReport recorded = RecordReport(report_);
  // The counts are asserted, not just expected, because the lines below index into the lists.
  ASSERT_EQ(recorded.PageCount, 2);
  ASSERT_EQ(recorded.Texts.size(), 2u);
  EXPECT_EQ(recorded.Texts[0].Page, 1);
  EXPECT_EQ(recorded.Texts[0].Text, "Title line");
  // The record measures from inside the page margin: 20 mm here, where the RTF position has the
  // margin added.
  EXPECT_NEAR(recorded.Texts[0].Box.left(), 20.0, 0.1);
  EXPECT_NEAR(recorded.Texts[0].Box.top(), 0.0, 1.0);
  EXPECT_NEAR(recorded.Texts[0].Points, 12.0, 0.2);
  EXPECT_TRUE(recorded.Texts[0].Font.bold());
  EXPECT_EQ(recorded.Texts[1].Page, 2);
  EXPECT_EQ(recorded.Texts[1].Text, kAwkwardText);
  ASSERT_EQ(recorded.Pictures.size(), 1u);
  EXPECT_EQ(recorded.Pictures[0].Page, 2);
  EXPECT_NEAR(recorded.Pictures[0].Place.top(), 10.0, 0.1);
  EXPECT_NEAR(recorded.Pictures[0].Place.width(), 30.0, 0.1);
  EXPECT_EQ(recorded.Pictures[0].Image.size(), QSize(30, 20));
}

TEST_F(ReportFiltersTest, RtfPlacesEachTextInAFrameOnItsPageWithItsCharactersEscaped) {
  const std::string file = File("sheet.rtf");
  EXPECT_TRUE(ExportReportWithFilter(report_, "Sheet", kReportRtf, file, ui_));
  // Comparing the whole list also proves that the message came exactly once.
  EXPECT_EQ(messages_, std::vector<std::string>{"File salvato nella cartella \"" + file + "\"."});
  const std::string rtf = Contents(file);
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
  EXPECT_TRUE(GroupsClosed(rtf));
  // 10 mm margin + 20 mm = 1701 twips; 12 points = 24 half-points.
  EXPECT_NE(rtf.find("\\pvpg\\phpg\\posx1701"), std::string::npos);
  EXPECT_NE(rtf.find("\\fs24\\b Title line\\par}"), std::string::npos);
  EXPECT_NE(rtf.find("Citt\\u224? \\{a\\} \\\\ \\u26085?\\u26412? & <b>"), std::string::npos);
  // Both searches also agree when there is no break at all; the EXPECT_GT below then fails, as no
  // position is greater than npos.
  EXPECT_EQ(rtf.find("\\page"), rtf.rfind("\\page")) << "one page break between the two pages";
  EXPECT_LT(rtf.find("Title line"), rtf.find("\\page"));
  EXPECT_GT(rtf.find("Citt"), rtf.find("\\page"));
  // \picw and \pich are pixels, the goals are twips: 30 mm x 1440 / 25.4 = 1701 and 20 mm = 1134.
  // The hex digits are the start of the PNG signature.
  EXPECT_NE(rtf.find("\\pngblip\\picw30\\pich20\\picwgoal1701\\pichgoal1134\n89504e47"), std::string::npos)
      << "the picture as PNG, 30 x 20 mm";
}

TEST_F(ReportFiltersTest, XmlIsWrittenOnlyWithTheStylesheetAndReadsBackInLatin1) {
  const std::string file = File("sheet.xml");
  EXPECT_FALSE(ExportReportWithFilter(report_, "Sheet", kReportXml | kReportOpen, file, ui_));
  EXPECT_FALSE(fs::exists(file)) << "no stylesheet in the schema folder";
  // The missing stylesheet shows only in the false result: no error is reported, and nothing is
  // opened despite kReportOpen.
  EXPECT_TRUE(errors_.empty() && opened_.empty());

  const fs::path schemas = folder_.path() / "schemas";
  fs::create_directory(schemas);
  std::ofstream(schemas / "QXDS5.xsl") << "<xsl:stylesheet/>";
  AppSettings().SqlSchemaCacheDir = schemas.string();
  // The program runs in the user's locale: an Italian one changes no number.
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  // Null means that the system lacks this locale; the export then runs in the current one and the
  // remaining checks still count.
  const bool italian = std::setlocale(LC_ALL, "it_IT.UTF-8") != nullptr;
  EXPECT_TRUE(ExportReportWithFilter(report_, "Sheet", kReportXml | kReportOpen, file, ui_));
  std::setlocale(LC_ALL, locale.c_str());
  EXPECT_EQ(opened_, std::vector<std::string>{file});

  const std::string bytes = Contents(file);
  // Latin-1 holds the accented letter as the single byte E0; the Japanese characters lie outside
  // it and become decimal references.
  EXPECT_NE(bytes.find("Citt\xE0 {a} \\ &#26085;&#26412; &amp; &lt;b&gt;"), std::string::npos);
  pugi::xml_document document;
  // By default pugixml drops the declaration and processing instructions; the extra flags keep
  // them for the two checks below.
  ASSERT_TRUE(document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration |
                                                                     pugi::parse_pi));
  EXPECT_STREQ(document.child("xml").attribute("encoding").value(), "ISO-8859-1");
  EXPECT_EQ(std::string(document.child("xml-stylesheet").value()),
            "type=\"text/xsl\" href=\"" + (schemas / "QXDS5.xsl").string() + "\"");
  const pugi::xml_node root = document.child("report");
  EXPECT_STREQ(root.attribute("title").value(), "Esportazione Rendix8");
  EXPECT_EQ(root.attribute("pages").as_int(), 2);
  const pugi::xml_node first = root.find_child_by_attribute("page", "number", "1");
  EXPECT_STREQ(first.child("text").child_value(), "Title line");
  EXPECT_TRUE(first.child("text").attribute("bold").as_bool());
  // Compared as text, so a decimal comma from the locale would fail.
  EXPECT_STREQ(first.child("text").attribute("left").value(), "20.00") << (italian ? "in an Italian locale" : "");
  const pugi::xml_node second = root.find_child_by_attribute("page", "number", "2");
  EXPECT_EQ(QString::fromUtf8(second.child("text").child_value()), kAwkwardText)
      << "read back as UTF-8, the text is the one painted";
  EXPECT_EQ(std::string(second.child("picture").attribute("format").value()), "png");
}

TEST_F(ReportFiltersTest, TheFlagsChooseTheFiltersAndAFailedOneShowsTheError) {
  // Stopping after the PDF steps: the RTF that would replace the PDF is not written.
  const std::string file = File("sheet.out");
  EXPECT_TRUE(ExportReportWithFilter(report_, "Sheet", kReportPdf | kReportRtf | kReportOnlyPdf, file, ui_));
  EXPECT_EQ(Contents(file).rfind("%PDF", 0), 0u);
  EXPECT_TRUE(ExportReportWithFilter(report_, "Sheet", kReportPdf | kReportRtf, file, ui_));
  // Both filters write to the same path, the PDF first, so the RTF is what remains.
  EXPECT_EQ(Contents(file).rfind("{\\rtf1", 0), 0u);
  // One message from the first run and two from the second, one for each file written.
  EXPECT_EQ(messages_.size(), 3u);

  // No printer is named "PDFCreator" here: nothing ran to its end.
  EXPECT_FALSE(ExportReportWithFilter(report_, "Sheet", kReportPdfPrinter, file, ui_));
  EXPECT_TRUE(errors_.empty());

  // A folder where the file should be.
  const std::string taken = File("taken.rtf");
  fs::create_directory(taken);
  // A folder at the path makes the write fail whatever the user's rights, and it must still be
  // there afterwards.
  EXPECT_FALSE(ExportReportWithFilter(report_, "Sheet", kReportRtf, taken, ui_));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_TRUE(errors_[0].starts_with("Errore nel report \"" + taken + "\": ")) << errors_[0];
  EXPECT_TRUE(fs::is_directory(taken));
}

}  // namespace
}  // namespace zo
