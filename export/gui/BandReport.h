#pragma once
// A report as a column of bands across the printable width of A4 pages:
// a page header and a page footer on every page, and body bands that flow
// from page to page, each kept whole, some starting a page of their own.
// Bands measure and paint themselves in the device's pixels, so the same
// report lays out on a preview, a printer or a PDF file.

#include <QFont>
#include <QRectF>
#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace zo {

// What a band knows of the page it is laid on.
struct TBandContext {
  QPaintDevice* Device = nullptr;
  double Width = 0;  // the printable width, in device pixels
  double Dpi = 72;
  std::int32_t Page = 0;  // 1-based; 0 while the pages are counted
  std::int32_t PageCount = 0;

  double Mm(double millimetres) const { return millimetres * Dpi / 25.4; }
  // A font of `points` in the device's pixels.
  QFont Font(double points, bool bold = false) const;
};

struct TReportBand {
  std::function<double(const TBandContext&)> Height;
  std::function<void(QPainter&, const QRectF&, const TBandContext&)> Paint;
  bool NewPage = false;
};

class TBandReport {
 public:
  std::optional<TReportBand> PageHeader;
  std::optional<TReportBand> PageFooter;
  std::vector<TReportBand> Body;

  // Lays the report out on A4 pages with margins of 10 mm, upright unless
  // the device is turned, and paints it; the number of pages, 0 when the
  // device cannot be painted.
  std::int32_t Print(QPagedPaintDevice& device) const;
  // The same on a device as large as the printable area that has no pages
  // of its own (a recorder): newPage runs between two pages.
  std::int32_t Print(QPaintDevice& device, const std::function<bool()>& newPage) const;

  // The first body band of every page on `device`, without painting.
  std::vector<std::size_t> PageStarts(QPagedPaintDevice& device) const;
};

// The height of `text` wrapped in `width` with the font.
double WrappedTextHeight(const TBandContext& context, const QFont& font, double width, const QString& text);

}  // namespace zo
