#pragma once
// The system sheet's preview carries the code-list command in its tool bar,
// beside the PDF button, as the Kalvo menu carries it.

#include <QWidget>
#include <functional>

namespace zo {

class TReportPreviewPage;

// The preview page of the report tab (made on first use, as PreviewPageOf
// makes it) with the button btExportKalvoCSV after its PDF button; the
// button, added once, runs exportCodeList.
TReportPreviewPage& SystemSheetPreview(QWidget* tab, TReportPreviewPage*& page, std::function<void()> exportCodeList);

}  // namespace zo
