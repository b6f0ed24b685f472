// The previews of the two report sheets of a demo configuration, prepared as
// the view commands prepare them: paging through them, the page count, the
// zoom and fit buttons, and the PDF button with its dialogs and opener
// recorded.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPrintPreviewWidget>
#include <QSpinBox>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/gui/OffscreenApplication.h"
#include "config/ConfigurationSummary.h"
#include "config/LdsLookups.h"
#include "drawing/DxfCompiler.h"
#include "platform/FilePath.h"
#include "scene/OJO.h"
#include "ui/gui/ReportPreviewPage.h"
#include "ui/gui/ReportSheetCommands.h"
#include "ui/model/CompositionScene.h"
#include "ui/model/DemoEngineFixture.h"

namespace zo {
namespace {

// Puts the system sheet and then the assembly sheet into one preview page on the offscreen
// platform, and checks that the page, zoom and PDF controls agree with the preview. The fixture
// rebuilds the scene from the demo engine and gives the page two recording callbacks, so that an
// export gets its file name without a dialog and the opening of the file is only noted. The sheets
// run in one test on purpose of order: the second replaces the first in the same page, so the
// count and the page box must follow from two pages down to one.
class ReportPreviewPageTest : public test::DemoEngineFixture {
 protected:
  void SetUp() override {
    test::EnsureOffscreenApplication();
    // The engine has to be set up before the scene is rebuilt from it.
    DemoEngineFixture::SetUp();
    std::vector<bool> angleActive;
    RebuildGlobalScene(Engine(), scene_, (Work() / "Drawings").string() + "/", angleActive);
    page_ = std::make_unique<TReportPreviewPage>();
    page_->resize(800, 600);
    // The answer differs from the name proposed, so the test can tell the two apart: the proposal
    // lands in proposed_, the file really chosen in opened_.
    page_->ExportUi.AskFileName = [this](const std::string& proposed) {
      proposed_.push_back(proposed);
      return std::optional<std::string>((folder_.path() / "sheet.pdf").string());
    };
    page_->ExportUi.OpenFile = [this](const std::string& file, const std::function<void()>&) {
      opened_.push_back(file);
    };
  }

  std::string Descriptors() const { return WithTrailingSlash(AppSettings().DefaultComposizioni); }

  TDxfCompiler compiler_{(Work() / "Temp").string() + "/"};
  // Holds on to the compiler declared above it; members are built in declaration order, so the two
  // must not be swapped.
  TOJO scene_{compiler_, nullptr};
  std::unique_ptr<TReportPreviewPage> page_;
  std::vector<std::string> proposed_, opened_;
};

TEST_F(ReportPreviewPageTest, PagesThroughTheSystemSheetAndTheAssemblySheet) {
  TValueIndexSet set;
  GetCurrentValueIndexes(Engine().Tables(), set);
  std::vector<std::string> summary;
  ShowAggregateSummary(Engine(), Descriptors(), set, summary);
  PrepareSystemSheet(Engine(), summary, {}, *page_);
  // The box holds whole percents: a factor of 0.734 has to show as 73.
  EXPECT_EQ(page_->ZoomEdit()->value(), static_cast<int>(std::lround(page_->Preview()->zoomFactor() * 100)))
      << "fitted to the width";
  ASSERT_EQ(page_->PageCount(), 2) << "the overall list starts a page of its own";
  EXPECT_EQ(page_->PageCountLabel()->text(), "/ 2");
  EXPECT_TRUE(page_->PageEdit()->isEnabled());
  EXPECT_EQ(page_->PageEdit()->maximum(), 2);
  EXPECT_EQ(page_->Preview()->currentPage(), 1);
  // Paging is checked both ways: the box moves the preview here, and ShowPage moves the box below.
  page_->PageEdit()->setValue(2);
  EXPECT_EQ(page_->Preview()->currentPage(), 2);
  page_->ShowPage(1);
  EXPECT_EQ(page_->PageEdit()->value(), 1);

  page_->SetZoom(150);
  EXPECT_DOUBLE_EQ(page_->Preview()->zoomFactor(), 1.5);
  page_->FitWidth();
  EXPECT_EQ(page_->ZoomEdit()->value(), static_cast<int>(std::lround(page_->Preview()->zoomFactor() * 100)));
  page_->FitPage();
  EXPECT_EQ(page_->ZoomEdit()->value(), static_cast<int>(std::lround(page_->Preview()->zoomFactor() * 100)));

  EXPECT_TRUE(page_->SaveAsPdf());
  EXPECT_EQ(proposed_, std::vector<std::string>{"System sheet Zo 50 aluminium profile 50x70.pdf"});
  EXPECT_EQ(opened_, std::vector<std::string>{(folder_.path() / "sheet.pdf").string()});

  PrepareAssemblySheet(Engine(), scene_, {}, *page_);
  EXPECT_EQ(page_->PageCount(), 1);
  EXPECT_EQ(page_->PageCountLabel()->text(), "/ 1");
  EXPECT_FALSE(page_->PageEdit()->isEnabled()) << "a sheet of one page has nothing to page through";
  EXPECT_EQ(page_->Preview()->currentPage(), 1);
}

}  // namespace
}  // namespace zo
