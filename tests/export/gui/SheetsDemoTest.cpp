// The two report sheets of demo configurations written as PDF files and read
// back with poppler: titles, headings, notes, every code row with its
// quantity, "/ N" on every page for a short and a long part list, and the
// drawing of the assembly sheet.

#include <gtest/gtest.h>

#include <QImage>
#include <QPdfWriter>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "GuiApplication.h"
#include "PdfPages.h"
#include "app/AppSettings.h"
#include "app/modules/DMGlobalP.h"
#include "config/CatalogueDescriptions.h"
#include "config/ConfigurationSummary.h"
#include "config/LdsLookups.h"
#include "drawing/DxfCompiler.h"
#include "export/gui/AssemblyDrawing.h"
#include "export/gui/ReportExport.h"
#include "export/gui/SheetContent.h"
#include "export/gui/Sheets.h"
#include "photometry/data/DMFoto.h"
#include "platform/FilePath.h"
#include "scene/OJO.h"
#include "ui/model/CompositionScene.h"
#include "ui/model/DemoEngineFixture.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// A row as "kind|code|description|quantity", so that failures read.
std::vector<std::string> Texts(const std::vector<TSheetRow>& rows) {
  std::vector<std::string> texts;
  for (const TSheetRow& row : rows)
    texts.push_back(std::to_string(static_cast<int>(row.Kind)) + "|" + row.Code + "|" + row.Description + "|" +
                    row.Quantity);
  return texts;
}

// A code row as pdftotext reads it: the code first, the description
// (matching `description`), the quantity last.
bool HasRow(const std::string& page, const std::string& code, const std::string& quantity,
            const std::string& description = "[^\\n]*") {
  const std::regex row("(^|\\n)" + code + " " + description + " ?" + quantity + "(\\n|$)");
  return std::regex_search(page, row);
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class SheetsDemoTest : public test::DemoEngineFixture {
 protected:
  void SetUp() override {
    test::EnsureReportApplication();
    DemoEngineFixture::SetUp();
    scene_.SetShowSymbols(true);
    // The catalogue tables describe bodies, lamps and colours, bound as the main window binds them.
    foto_ = std::make_unique<TDMFoto>(*headless_.Layer(), AppSettings().DirDati, "test");
    foto_->OpenTables(&headless_.Global()->LvHdbcNet.Connection(), &headless_.Global()->UserConnection().Connection());
    Engine().Catalogue = {foto_->dbCorp.get(), foto_->dbLamp.get(), foto_->dbColo.get(), foto_->dbuCorp.get(),
                          foto_->dbuLamp.get()};
  }

  std::string Descriptors() const { return WithTrailingSlash(AppSettings().DefaultComposizioni); }

  // What the global rebuild of the main window leaves: the scene, the
  // inserts' activity and the summary.
  std::vector<std::string> Rebuild() {
    RebuildGlobalScene(Engine(), scene_, (Work() / "Drawings").string() + "/", angleActive_);
    TValueIndexSet set;
    GetCurrentValueIndexes(Engine().Tables(), set);
    std::vector<std::string> summary;
    ShowAggregateSummary(Engine(), Descriptors(), set, summary);
    return summary;
  }

  std::vector<std::string> Write(const TBandReport& report, const std::string& name) {
    const fs::path pdf = folder_.path() / name;
    EXPECT_TRUE(WriteReportPdf(report, name, pdf.string()));
    return test::PdfPageTexts(pdf);
  }

  QImage Picture() const { return QImage(QString::fromStdString((Work() / "Pictures" / "zo-l120.ppm").string())); }

  TDxfCompiler compiler_{(Work() / "Temp").string() + "/"};
  TOJO scene_{compiler_, nullptr};
  std::vector<bool> angleActive_;
  std::unique_ptr<TDMFoto> foto_;
};

TEST_F(SheetsDemoTest, TheSystemSheetPrintsItsTitlesNotesAndEveryCodeWithItsQuantity) {
  // 3,000 mm on the wall: modules of 560, 1,120 and 1,400 mm, each with its
  // profile, diffuser and LED board, two brackets and a pair of end caps. The
  // sheet gives the 3,080 mm built and its power: 11 boards x 5 W and 0.5 W
  // of driver losses per module.
  Set("MONTAGGIO", "PARETE");
  Set("LUNGHEZZA", "3000");
  const std::vector<std::string> summary = Rebuild();
  const TSystemSheet sheet = MakeSystemSheet(Engine(), Descriptors(), summary, Picture());
  EXPECT_EQ(sheet.Title, "System sheet Zo 50 aluminium profile 50x70");
  const std::vector<std::string> pages = Write(SystemSheetReport(sheet), "system.pdf");
  ASSERT_EQ(pages.size(), 2u) << "the overall list starts a page of its own";
  for (const std::string& page : pages) {
    EXPECT_NE(page.find("System sheet Zo 50 aluminium profile 50x70"), std::string::npos);
    EXPECT_NE(page.find("/ 2"), std::string::npos);
    EXPECT_NE(page.find("End caps included"), std::string::npos);
    EXPECT_NE(page.find("(*) Emergency version"), std::string::npos);
    EXPECT_NE(page.find("www.quenlux.example"), std::string::npos);
  }
  const std::string& first = pages[0];
  for (const char* text : {"Configuration summary", "Products and accessories", "Code", "Description", "Quantity",
                           "Length (mm): 3080", "Power (W): 56.5", "OPAL - Opal diffuser",
                           "ZT50S.084 - Zo 50 - Standard end caps (n° 2)"})
    EXPECT_NE(first.find(text), std::string::npos) << text;
  EXPECT_EQ(first.find("Overall component list"), std::string::npos);
  EXPECT_NE(pages[1].find("Overall component list"), std::string::npos);

  const std::vector<std::pair<std::string, std::string>> parts = {
      {"ZB50", "2"},       {"ZL50840056", "1"}, {"ZL50840112", "1"}, {"ZL50840140", "1"},
      {"ZO50O056", "1"},   {"ZO50O112", "1"},   {"ZO50O140", "1"},   {"ZP50056", "1"},
      {"ZP50112", "1"},    {"ZP50140", "1"},    {"ZT50S", "2"}};
  const std::vector<std::string> finished = {"ZB50", "ZP50056", "ZP50112", "ZP50140", "ZT50S"};
  for (const auto& [code, quantity] : parts) {
    const bool coloured = std::find(finished.begin(), finished.end(), code) != finished.end();
    // By branch every finished part carries its finish; the overall list has the bare code.
    EXPECT_TRUE(HasRow(first, coloured ? code + "\\.084" : code, quantity)) << code;
    EXPECT_TRUE(HasRow(pages[1], code, quantity)) << code;
  }
  EXPECT_TRUE(HasRow(first, "ZT50S\\.084 +Zo 50 - Standard end caps", "2"));
}

TEST_F(SheetsDemoTest, ALongPartListPrintsEveryRowOverSeveralPagesNumberedOutOfTheirCount) {
  Rebuild();
  TSystemSheet sheet = MakeSystemSheet(Engine(), Descriptors(), Rebuild(), Picture());
  // Three branches of 40 parts each, descriptions long enough to wrap.
  TPartList parts;
  for (int i = 0; i < 120; ++i) {
    Lds_partlist_item part;
    part.Code = "ZX" + std::to_string(1000 + i);
    part.Qty = i % 7 + 1;
    part.Holder2 = 1 + i / 40;
    parts.push_back(part);
  }
  sheet.BranchRows = CodeListRows(parts, Engine().Catalogue, Descriptors(), 2, true, "Branch");
  sheet.GlobalRows = CodeListRows(parts, Engine().Catalogue, Descriptors(), 2, false, "Branch");
  for (TSheetRow& row : sheet.BranchRows)
    if (row.Kind == TSheetRowKind::Item)
      for (int word = 0; word < 30; ++word) row.Description += word == 0 ? "profile" : " profile";

  const std::vector<std::string> pages = Write(SystemSheetReport(sheet), "long.pdf");
  ASSERT_GE(pages.size(), 5u);
  const std::string total = "/ " + std::to_string(pages.size());
  std::size_t overall = pages.size();
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    EXPECT_NE(pages[p].find("System sheet"), std::string::npos);
    EXPECT_NE(pages[p].find(total), std::string::npos);
    if (pages[p].find("Overall component list") != std::string::npos) overall = std::min(overall, p);
  }
  ASSERT_LT(overall, pages.size());
  std::string byBranch, global;
  for (std::size_t p = 0; p < pages.size(); ++p) (p < overall ? byBranch : global) += pages[p];
  for (int branch = 1; branch <= 3; ++branch)
    EXPECT_EQ(Count(byBranch, "Branch " + std::to_string(branch)), 1u) << branch;
  for (const Lds_partlist_item& part : parts) {
    const std::string quantity = std::to_string(static_cast<int>(part.Qty));
    EXPECT_TRUE(HasRow(byBranch, part.Code, quantity, "[a-z \\n]+")) << part.Code;
    EXPECT_TRUE(HasRow(global, part.Code, quantity)) << part.Code;
    EXPECT_EQ(Count(byBranch + global, part.Code + " "), 2u) << part.Code;
  }
}

TEST_F(SheetsDemoTest, TheAssemblySheetDrawsTheCompositionAndGivesTheViewBack) {
  Set("MONTAGGIO", "PARETE");
  Set("LUNGHEZZA", "3000");
  Rebuild();
  // The on-screen view: a panel of 300 x 200 in another preset, zoomed and panned.
  struct TPanel : TSceneGlPanel {
    void Invalidate() override {}
    bool IsFormActive() const override { return true; }
    bool MakeCurrent() override { return false; }
    void DoneCurrent() override {}
  } panel;
  scene_.AttachGlPanel(&panel, {}, 300, 200, false);
  scene_.SetZoomPan({3, 2.5, 1.5, 0.5});
  const TZoomPan before = scene_.GetZoomPan();

  const QImage drawing = RenderAssemblyDrawing(scene_, Engine().Composition, 0);
  if (drawing.isNull()) GTEST_SKIP() << "no OpenGL on this platform: run under xvfb-run";
  EXPECT_EQ(drawing.size(), QSize(1074, 818));
  EXPECT_EQ(scene_.GlPanel(), &panel);
  EXPECT_EQ(scene_.GetViewport().Width, 300);
  EXPECT_EQ(scene_.GetViewport().Height, 200);
  const TZoomPan after = scene_.GetZoomPan();
  EXPECT_EQ(after.Preset, before.Preset);
  EXPECT_DOUBLE_EQ(after.Zoom, before.Zoom);
  EXPECT_DOUBLE_EQ(after.PanFactorX, before.PanFactorX);
  EXPECT_DOUBLE_EQ(after.PanFactorY, before.PanFactorY);

  // Dark pixels inside the drawing's frame (2 mm in from it) at 50 dpi.
  const auto inkInFrame = [&](const QImage& picture, const std::string& name) {
    const TAssemblySheet sheet = MakeAssemblySheet(Engine(), Descriptors(), Picture(), picture);
    const fs::path pdf = folder_.path() / name;
    EXPECT_TRUE(WriteReportPdf(AssemblySheetReport(sheet), sheet.Title, pdf.string()));
    const std::vector<std::string> pages = test::PdfPageTexts(pdf);
    EXPECT_EQ(pages.size(), 1u);
    for (const char* text : {"Assembly sheet Zo 50 aluminium profile 50x70", "Mount the elements in the order shown", "Element",
                             "Description", "1 / 1"})
      EXPECT_NE(pages.at(0).find(text), std::string::npos) << text;
    const QImage page = test::PdfPageImage(pdf, 1, 50);
    const auto px = [](double mm) { return static_cast<int>(mm * 50 / 25.4); };
    int dark = 0;
    for (int y = px(59); y < px(57 + 108 - 2); ++y)
      for (int x = px(36); x < px(34 + 142 - 2); ++x) dark += qGray(page.pixel(x, y)) < 160;
    return dark;
  };
  EXPECT_GT(inkInFrame(drawing, "assembly.pdf"), 100);
  EXPECT_EQ(inkInFrame(QImage(), "empty.pdf"), 0) << "the measure sees an empty frame as empty";
}

// A straight run of three modules is drawn as the overall view frames it,
// filling its frame and centred in it, not as a strip along the frame's foot.
TEST_F(SheetsDemoTest, TheAssemblyDrawingFramesTheLuminaireAsTheOverallViewDoes) {
  Set("MONTAGGIO", "PARETE");
  Set("LUNGHEZZA", "3000");
  Rebuild();
  const QImage drawing = RenderAssemblyDrawing(scene_, Engine().Composition, 0);
  if (drawing.isNull()) GTEST_SKIP() << "no OpenGL on this platform: run under xvfb-run";
  if (const char* folder = std::getenv("ZO_PANEL_SCREENSHOTS"))
    drawing.save(QString(folder) + "/assembly-drawing.png");
  QRect ink;
  for (int y = 0; y < drawing.height(); ++y)
    for (int x = 0; x < drawing.width(); ++x)
      if (qGray(drawing.pixel(x, y)) < 200) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GT(ink.width(), drawing.width() * 8 / 10);
  EXPECT_GT(ink.height(), drawing.height() * 4 / 10);
  EXPECT_LT(std::abs(ink.center().x() - drawing.width() / 2), drawing.width() / 20);
  EXPECT_LT(std::abs(ink.center().y() - drawing.height() / 2), drawing.height() / 20);
}

TEST_F(SheetsDemoTest, TheElementListShowsBranchesElementsAndTheirValues) {
  const TLdsTables& tables = Engine().Tables();
  const int line = FindAttrib(tables, "LINEA"), mounting = FindAttrib(tables, "MONTAGGIO");
  const int length = FindAttrib(tables, "LUNGHEZZA");
  Engine().Composition.Branches = {{line, 1, {std::to_string(mounting), std::to_string(length)}},
                                   {line, 1, {}},
                                   {mounting, 2, {"0", "999999"}}};
  // Kinds: 0 heading, 2 element, 3 attribute.
  EXPECT_EQ(Texts(ElementListRows(Engine(), Descriptors(), GetLanguageNumber(), "Branch")),
            (std::vector<std::string>{"0|Branch 1||", "2|Profile||", "3|Mounting|Suspended version|",
                                      "3|Length (mm)|1120|", "2|Profile||", "0|Branch 2||", "2|Mounting||"}))
      << "captions by their text numbers and values, both in the program's language";
}

}  // namespace
}  // namespace zo
