/*
 * Builds the system and assembly sheets from the engine's current configuration and hands them as
 * reports to their preview pages, which are created on first use.
 */
#include "ui/gui/ReportSheetCommands.h"

#include <QBoxLayout>

#include "app/AppSettings.h"
#include "export/gui/AssemblyDrawing.h"
#include "export/gui/SheetContent.h"
#include "export/gui/Sheets.h"
#include "platform/FilePath.h"
#include "ui/gui/ReportPreviewPage.h"

namespace zo {
namespace {

// Lengths of the drawing's side labels in millimetres.
constexpr std::int32_t kMillimetres = 0;

std::string DescriptorFolder() { return WithTrailingSlash(AppSettings().DefaultComposizioni); }

}  // namespace

// The caller's pointer is filled in on the first call and reused afterwards, so a tab has one
// page. The tab becomes its Qt parent and owns it; only a box layout takes it in at the top.
TReportPreviewPage& PreviewPageOf(QWidget* tab, TReportPreviewPage*& page, const char* name) {
  if (page == nullptr) {
    page = new TReportPreviewPage(tab);
    page->setObjectName(name);
    if (auto* layout = qobject_cast<QBoxLayout*>(tab->layout())) layout->insertWidget(0, page, 1);
  }
  return *page;
}

void PrepareSystemSheet(TConfigEngine& engine, const std::vector<std::string>& summary, const QImage& picture,
                        TReportPreviewPage& page) {
  const TSystemSheet sheet = MakeSystemSheet(engine, DescriptorFolder(), summary, picture);
  page.ShowReport(SystemSheetReport(sheet), sheet.Title);
  // The order matters: fitting after the 70 % step leaves the fitted width as the final zoom.
  page.SetZoom(70);
  page.FitWidth();
}

void PrepareAssemblySheet(TConfigEngine& engine, TOJO& globalScene, const QImage& picture, TReportPreviewPage& page) {
  // The drawing is rendered from the global scene first, because the sheet takes the finished
  // image.
  const QImage drawing = RenderAssemblyDrawing(globalScene, engine.Composition, kMillimetres);
  const TAssemblySheet sheet = MakeAssemblySheet(engine, DescriptorFolder(), picture, drawing);
  page.ShowReport(AssemblySheetReport(sheet), sheet.Title);
  page.FitWidth();
}

}  // namespace zo
