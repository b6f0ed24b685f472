/*
 * Shows a report in a print preview and sends the same report to the printer or to a PDF file. The
 * page keeps the report itself, and the preview asks for it again through paintRequested, so a
 * changed report needs only a preview update. The two spin boxes both steer the preview and follow
 * it; their signals are blocked while they follow, or the two would drive each other. Printing and
 * saving first run the BeforeOutput hook, which may replace the report that is then put out.
 */
#include "ui/gui/ReportPreviewPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintPreviewWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/EngineLog.h"
#include "app/modules/Texts.h"
#include "ui/model/ProgramText.h"

namespace zo {
namespace {

constexpr int kFitPageHint = 8410;
constexpr int kFitWidthHint = 8411;
constexpr int kPrintHint = 8412;
constexpr int kPrinterSetupHint = 8414;
constexpr int kPdfHint = 204009;
constexpr int kPageText = 80417;
constexpr int kNoPrinterText = 205702;

QToolButton* ToolButton(QWidget* parent, QHBoxLayout* bar, const char* name, const QString& caption, int hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setToolTip(QString::fromStdString(TextById(hint)));
  bar->addWidget(button);
  return button;
}

}  // namespace

TReportPreviewPage::TReportPreviewPage(QWidget* parent)
    : QWidget(parent), ExportUi(DesktopReportExportUi(this)), printer_(QPrinter::HighResolution) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  layout->addLayout(bar);
  preview_ = new QPrintPreviewWidget(&printer_, this);
  layout->addWidget(preview_, 1);

  auto* fitPage = ToolButton(this, bar, "sbVisFit", "[ ]", kFitPageHint);
  auto* fitWidth = ToolButton(this, bar, "sbVisPag", "<->", kFitWidthHint);
  // Printing and its set-up are captioned in words, the words of their hints.
  auto* print = ToolButton(this, bar, "sbAvvia", QString::fromStdString(ProgramText(kPrintHint, "Print")), kPrintHint);
  auto* setup = ToolButton(this, bar, "sbImpPrint", QString::fromStdString(ProgramText(kPrinterSetupHint, "Setup")),
                           kPrinterSetupHint);
  pdf_ = ToolButton(this, bar, "btPrintPDF", "PDF", kPdfHint);
  zoom_ = new QSpinBox(this);
  zoom_->setObjectName("seVisZoom");
  zoom_->setRange(10, 300);
  zoom_->setSingleStep(10);
  zoom_->setSuffix(" %");
  zoom_->setValue(100);
  bar->addWidget(zoom_);
  bar->addWidget(new QLabel(QString::fromStdString(TextById(kPageText)), this));
  page_ = new QSpinBox(this);
  page_->setObjectName("sePagina");
  page_->setRange(1, 1);
  page_->setEnabled(false);
  bar->addWidget(page_);
  pageCount_ = new QLabel("/ 1", this);
  pageCount_->setObjectName("lbCountPageReport");
  bar->addWidget(pageCount_);
  bar->addStretch(1);

  // The report is laid out on the printer the preview hands over, from whatever report_ holds at
  // that moment; no finished pages are stored here.
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) { report_.Print(*printer); });
  connect(preview_, &QPrintPreviewWidget::previewChanged, this, &TReportPreviewPage::PagesChanged);
  connect(fitPage, &QToolButton::clicked, this, &TReportPreviewPage::FitPage);
  connect(fitWidth, &QToolButton::clicked, this, &TReportPreviewPage::FitWidth);
  connect(print, &QToolButton::clicked, this, [this] { static_cast<void>(Print()); });
  connect(setup, &QToolButton::clicked, this, &TReportPreviewPage::PrinterSetup);
  connect(pdf_, &QToolButton::clicked, this, &TReportPreviewPage::SaveAsPdf);
  // The preview takes a factor, so 70 in the zoom box becomes 0.7.
  connect(zoom_, &QSpinBox::valueChanged, this, [this](int percent) { preview_->setZoomFactor(percent / 100.0); });
  connect(page_, &QSpinBox::valueChanged, this, &TReportPreviewPage::ShowPage);
}

// The report is stored before the preview update because the paint handler reads report_. The page
// range is set before page 1 is chosen, so the page box can take the number.
void TReportPreviewPage::ShowReport(TBandReport report, std::string title) {
  report_ = std::move(report);
  title_ = std::move(title);
  preview_->updatePreview();
  PagesChanged();
  ShowPage(1);
}

int TReportPreviewPage::PageCount() const { return preview_->pageCount(); }

// An empty preview still counts as one page, which keeps the range valid at 1 to 1. With page 5
// shown and 3 pages left, setRange moves the box to 3; the blocker keeps that from calling
// ShowPage.
void TReportPreviewPage::PagesChanged() {
  const int pages = std::max(1, preview_->pageCount());
  const QSignalBlocker blocker(page_);
  page_->setRange(1, pages);
  page_->setEnabled(pages > 1);
  pageCount_->setText("/ " + QString::number(pages));
}

void TReportPreviewPage::SetZoom(int percent) { zoom_->setValue(percent); }

void TReportPreviewPage::ZoomShown() {
  // The box holds a whole percent: a fitted factor of 0.666 shows as 67. Unblocked, that value
  // would go back as 0.67 and replace the fit just made.
  const QSignalBlocker blocker(zoom_);
  zoom_->setValue(static_cast<int>(std::lround(preview_->zoomFactor() * 100)));
}

void TReportPreviewPage::FitPage() {
  preview_->fitInView();
  ZoomShown();
}

void TReportPreviewPage::FitWidth() {
  preview_->fitToWidth();
  ZoomShown();
}

void TReportPreviewPage::ShowPage(int page) {
  preview_->setCurrentPage(page);
  const QSignalBlocker blocker(page_);
  // The number is read back from the preview, so the box shows the page really displayed even when
  // the preview did not take the one asked for.
  page_->setValue(preview_->currentPage());
}

void TReportPreviewPage::PrinterSetup() {
  QPageSetupDialog dialog(&printer_, this);
  // Paper size, orientation and margins belong to the layout, so accepted settings need a new
  // preview; a cancelled dialog changes nothing.
  if (dialog.exec() == QDialog::Accepted) preview_->updatePreview();
}

bool TReportPreviewPage::Print() {
  if (BeforeOutput) BeforeOutput();
  // Without a printer the toolkit falls back to a PDF without a file name and
  // prints nowhere.
  if (printer_.outputFormat() != QPrinter::NativeFormat || printer_.printerName().isEmpty()) {
    LogProc("Print - no printer installed: " + title_ + " not printed");
    ExportUi.Error(TextById(kNoPrinterText));
    return false;
  }
  preview_->print();
  return true;
}

bool TReportPreviewPage::SaveAsPdf() {
  // The hook must run before report_ and title_ are passed on, as it can end in ShowReport, which
  // replaces both.
  if (BeforeOutput) BeforeOutput();
  return ExportSheetReport(report_, title_, true, ExportUi);
}

}  // namespace zo
