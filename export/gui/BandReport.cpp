/*
 * Measures bands, splits them into pages and paints them. Both Print methods and PageStarts share
 * the same LayOut step, so a page list made without painting matches the printed one for an equal
 * device. Heights are taken once, before any painting, and serve both for the page breaks and for
 * the band rectangles. A paged device must get its page layout before its width and height are
 * read.
 */
#include "export/gui/BandReport.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace zo {
namespace {

TBandContext ContextOf(QPaintDevice& device) {
  TBandContext context;
  context.Device = &device;
  context.Dpi = device.logicalDpiY();
  context.Width = device.width();
  return context;
}

// A4 with margins of 10 mm, in the orientation the device already has.
void SetReportPage(QPagedPaintDevice& device) {
  // The orientation is read back from the device, so a caller that wants landscape sets it before
  // printing.
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), device.pageLayout().orientation(),
                                   QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

double HeightOf(const std::optional<TReportBand>& band, const TBandContext& context) {
  return band ? band->Height(context) : 0.0;
}

std::vector<double> BodyHeights(const std::vector<TReportBand>& body, const TBandContext& context) {
  std::vector<double> heights;
  heights.reserve(body.size());
  for (const TReportBand& band : body) heights.push_back(band.Height(context));
  return heights;
}

// The first band of every page: bands go on a page until the next does not
// fit or asks for a page of its own; a band taller than the page goes alone,
// clipped.
std::vector<std::size_t> LayOut(const std::vector<TReportBand>& body, const std::vector<double>& heights,
                                double bodyHeight) {
  // With a body height of 1000, bands of 400, 500 and 300 give the starts 0 and 2: 900 still fits,
  // 1200 does not.
  std::vector<std::size_t> starts;
  double used = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    // NewPage on the very first band therefore adds no blank page before it.
    const bool pageHasBands = !starts.empty() && starts.back() < i;
    if (starts.empty() || (pageHasBands && (body[i].NewPage || used + heights[i] > bodyHeight))) {
      starts.push_back(i);
      used = 0;
    }
    used += heights[i];
  }
  // An empty body still gives one page, with its header and footer.
  if (starts.empty()) starts.push_back(0);
  return starts;
}

}  // namespace

QFont TBandContext::Font(double points, bool bold) const {
  QFont font("Arial");
  // At 300 dpi, 10 points come to 41.67 and round to 42 pixels. Qt refuses a pixel size of zero,
  // hence the minimum of 1.
  font.setPixelSize(std::max(1, static_cast<int>(points * Dpi / 72.0 + 0.5)));
  font.setBold(bold);
  return font;
}

double WrappedTextHeight(const TBandContext& context, const QFont& font, double width, const QString& text) {
  const QFontMetricsF metrics(font, context.Device);
  // An empty text keeps the height of one line.
  if (text.isEmpty()) return metrics.height();
  return metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text).height();
}

std::vector<std::size_t> TBandReport::PageStarts(QPagedPaintDevice& device) const {
  SetReportPage(device);
  const TBandContext context = ContextOf(device);
  const double bodyHeight = device.height() - HeightOf(PageHeader, context) - HeightOf(PageFooter, context);
  return LayOut(Body, BodyHeights(Body, context), bodyHeight);
}

std::int32_t TBandReport::Print(QPagedPaintDevice& device) const {
  SetReportPage(device);
  return Print(device, [&device] { return device.newPage(); });
}

std::int32_t TBandReport::Print(QPaintDevice& device, const std::function<bool()>& newPage) const {
  TBandContext context = ContextOf(device);
  const double pageHeight = device.height();
  const double headerHeight = HeightOf(PageHeader, context);
  const double footerHeight = HeightOf(PageFooter, context);
  const std::vector<double> heights = BodyHeights(Body, context);
  const std::vector<std::size_t> starts = LayOut(Body, heights, pageHeight - headerHeight - footerHeight);
  // Set only after measuring: Height functions see Page and PageCount as 0, Paint functions see
  // the real numbers.
  context.PageCount = static_cast<std::int32_t>(starts.size());
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  for (std::size_t page = 0; page < starts.size(); ++page) {
    // A failed page change gives 0 even though earlier pages have been painted.
    if (page > 0 && !newPage()) return 0;
    context.Page = static_cast<std::int32_t>(page + 1);
    const auto paint = [&](const TReportBand& band, double top, double height) {
      const QRectF rect(0, top, context.Width, height);
      painter.save();
      painter.setClipRect(rect);
      band.Paint(painter, rect, context);
      painter.restore();
    };
    if (PageHeader) paint(*PageHeader, 0, headerHeight);
    double top = headerHeight;
    const std::size_t end = page + 1 < starts.size() ? starts[page + 1] : Body.size();
    for (std::size_t i = starts[page]; i < end; ++i) {
      // The limit matters for a band taller than the page: with a page of 1000, a header of 100
      // and a footer of 50, a band of 900 gets 850 and leaves the footer free.
      paint(Body[i], top, std::min(heights[i], pageHeight - footerHeight - top));
      top += heights[i];
    }
    if (PageFooter) paint(*PageFooter, pageHeight - footerHeight, footerHeight);
  }
  return painter.end() ? context.PageCount : 0;
}

}  // namespace zo
