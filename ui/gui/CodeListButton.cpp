/*
 * Adds a CSV button to a report preview's tool bar, right after the PDF button, and connects it to
 * the caller's export function. Repeated calls return the same preview without adding a second
 * button.
 */
#include "ui/gui/CodeListButton.h"

#include <QBoxLayout>
#include <QToolButton>

#include "app/modules/Texts.h"
#include "ui/gui/ReportPreviewPage.h"
#include "ui/gui/ReportSheetCommands.h"

namespace zo {
namespace {

constexpr const char* kButtonName = "btExportKalvoCSV";
constexpr int kCodeListHint = 204328;

// The tool bar is the row of the page's layout that holds the PDF button.
QBoxLayout* ToolBarOf(TReportPreviewPage& page) {
  // Items that are widgets or spacers have no layout; the cast then yields null and they are
  // passed over.
  for (int i = 0; i < page.layout()->count(); ++i)
    if (auto* row = qobject_cast<QBoxLayout*>(page.layout()->itemAt(i)->layout());
        row != nullptr && row->indexOf(page.PdfButton()) >= 0)
      return row;
  return nullptr;
}

}  // namespace

TReportPreviewPage& SystemSheetPreview(QWidget* tab, TReportPreviewPage*& page, std::function<void()> exportCodeList) {
  TReportPreviewPage& preview = PreviewPageOf(tab, page, "PanAnteprima");
  // The object name marks the button as already added; the first call's callback then stays
  // connected and the new one is dropped.
  if (preview.findChild<QToolButton*>(kButtonName) != nullptr) return preview;
  QBoxLayout* bar = ToolBarOf(preview);
  if (bar == nullptr) return preview;
  auto* button = new QToolButton(&preview);
  button->setObjectName(kButtonName);
  button->setText("CSV");
  button->setToolTip(QString::fromStdString(TextById(kCodeListHint)));
  bar->insertWidget(bar->indexOf(preview.PdfButton()) + 1, button);
  QObject::connect(button, &QToolButton::clicked, &preview, std::move(exportCodeList));
  return preview;
}

}  // namespace zo
