#pragma once
// The preview of a report sheet on its page of the main window, under its
// tool bar: fit page, fit width, print, printer set-up, save as PDF, the
// zoom in percent (10 to 300, step 10) and the page shown with the page
// count "/ N". The sheet is laid out again for every output, so the
// preview, the printer and the PDF file always show the same pages.

#include <QPrinter>
#include <QWidget>
#include <functional>
#include <string>

#include "export/gui/BandReport.h"
#include "export/gui/ReportExport.h"

class QLabel;
class QPrintPreviewWidget;
class QSpinBox;
class QToolButton;

namespace zo {

class TReportPreviewPage : public QWidget {
  Q_OBJECT

 public:
  explicit TReportPreviewPage(QWidget* parent = nullptr);

  // Lays the report out and shows its first page; `title` is the proposed
  // name of its PDF file.
  void ShowReport(TBandReport report, std::string title);

  // Sets the zoom in percent, as the zoom edit does.
  void SetZoom(int percent);
  void FitPage();
  void FitWidth();
  void ShowPage(int page);
  // The save-as-PDF button: the file is opened once written.
  bool SaveAsPdf();
  // The print button: the sheet goes to the printer; without a printer the
  // user is told and the log says so.
  [[nodiscard]] bool Print();

  QPrintPreviewWidget* Preview() const { return preview_; }
  QSpinBox* ZoomEdit() const { return zoom_; }
  QSpinBox* PageEdit() const { return page_; }
  QLabel* PageCountLabel() const { return pageCount_; }
  QToolButton* PdfButton() const { return pdf_; }
  int PageCount() const;

  // The dialogs and the opener of the PDF export.
  TReportExportUi ExportUi;
  // Before the sheet is printed or saved: the window settles a value typed
  // and not yet entered, and the sheet follows it.
  std::function<void()> BeforeOutput;

 private:
  void PagesChanged();
  void ZoomShown();
  void PrinterSetup();

  QPrinter printer_;
  TBandReport report_;
  std::string title_;
  QPrintPreviewWidget* preview_ = nullptr;
  QToolButton* pdf_ = nullptr;
  QSpinBox* zoom_ = nullptr;
  QSpinBox* page_ = nullptr;
  QLabel* pageCount_ = nullptr;
};

}  // namespace zo
