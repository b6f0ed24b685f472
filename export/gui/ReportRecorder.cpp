/*
 * Records a report by printing it on a paint device that has no surface. The device reports the
 * size and resolution of an A4 printable area, so the bands lay themselves out as on paper, and
 * its engine stores the texts and pictures the painter sends, in millimetres with their page
 * number. Page changes reach the engine through the newPage callback of TBandReport::Print.
 */
#include "export/gui/ReportRecorder.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPixmap>
#include <QTextItem>
#include <QTransform>
#include <cmath>

namespace zo {
namespace {

// The printable area of an A4 page with margins of 10 mm, at the
// resolution of the PDF files.
constexpr double kWidthMm = 190;
constexpr double kHeightMm = 277;
// Used both for the device's metrics and for the way back to millimetres; the two must agree or
// every place is scaled wrongly.
constexpr int kDpi = 300;

double ToMm(double pixels) { return pixels * 25.4 / kDpi; }
QRectF ToMm(const QRectF& rect) { return {ToMm(rect.x()), ToMm(rect.y()), ToMm(rect.width()), ToMm(rect.height())}; }

// A line of mixed scripts comes in one item per run: a run that starts where
// the last one ended, on its baseline and in its size, continues its line.
bool Continues(const TRecordedText& line, const TRecordedText& run) {
  // A pixel at 300 dpi is about 0.085 mm, so the tolerance absorbs rounding of just over half a
  // pixel.
  constexpr double kTolerance = 0.05;  // millimetres
  return run.Page == line.Page && std::abs(run.Box.bottom() - line.Box.bottom()) < kTolerance &&
         std::abs(run.Box.left() - line.Box.right()) < kTolerance && run.Points == line.Points &&
         run.Font.bold() == line.Font.bold();
}

// Takes what a painter paints; everything but texts and pictures is dropped.
class TRecordingEngine : public QPaintEngine {
 public:
  // By claiming all features the engine keeps QPainter from emulating them, and has to apply the
  // transform itself.
  explicit TRecordingEngine(TRecordedReport& report) : QPaintEngine(AllFeatures), report_(report) {}

  void NextPage() { ++page_; }

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return User; }

  void updateState(const QPaintEngineState& state) override {
    // The transform is the only state kept. Clipping is not looked at, so a text cut off by its
    // band is recorded whole.
    if ((state.state() & DirtyTransform) != 0) transform_ = state.transform();
  }

  void drawTextItem(const QPointF& point, const QTextItem& item) override {
    if (item.text().trimmed().isEmpty()) return;
    // The bands size their fonts in the device's pixels.
    const QFont& font = item.font();
    // A font of 42 pixels gives 42 * 72 / 300 = 10.08 points.
    const double points = font.pixelSize() > 0 ? font.pixelSize() * 72.0 / kDpi : font.pointSizeF();
    const QFontMetricsF metrics(font);
    const QPointF baseline = transform_.map(point);
    // Qt passes the baseline's left end, while the box starts at the top, one ascent higher.
    const QRectF box(baseline.x(), baseline.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()),
                     metrics.height());
    TRecordedText text{page_, ToMm(box), item.text(), font, points};
    // Only the latest text is compared, so the runs of a line must arrive one after another.
    if (!report_.Texts.empty() && Continues(report_.Texts.back(), text)) {
      TRecordedText& line = report_.Texts.back();
      line.Text += text.Text;
      line.Box = line.Box.united(text.Box);
    } else {
      report_.Texts.push_back(text);
    }
  }

  void drawPixmap(const QRectF& place, const QPixmap& pixmap, const QRectF& source) override {
    drawImage(place, pixmap.toImage(), source, Qt::AutoColor);
  }

  void drawImage(const QRectF& place, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override {
    // Only the part shown is copied, its edges widened to whole pixels, and the record owns that
    // copy.
    report_.Pictures.push_back({page_, ToMm(transform_.mapRect(place)), image.copy(source.toAlignedRect())});
  }

  // QPaintEngine's own versions of lines, rectangles and ellipses end in these calls, so leaving
  // them empty drops those shapes too.
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}

 private:
  TRecordedReport& report_;
  // Starts at 1 like the page number in TBandContext, as Print calls newPage only between pages.
  std::int32_t page_ = 1;
  QTransform transform_;
};

class TRecordingDevice : public QPaintDevice {
 public:
  explicit TRecordingDevice(TRecordedReport& report) : engine_(report) {}
  ~TRecordingDevice() override = default;
  TRecordingDevice(const TRecordingDevice&) = delete;
  TRecordingDevice& operator=(const TRecordingDevice&) = delete;

  QPaintEngine* paintEngine() const override { return &engine_; }
  bool NewPage() {
    engine_.NextPage();
    return true;
  }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        // 190 mm come to 2244 pixels, and the 277 mm below to 3271, fractions cut off.
        return static_cast<int>(kWidthMm / 25.4 * kDpi);
      case PdmHeight:
        return static_cast<int>(kHeightMm / 25.4 * kDpi);
      case PdmWidthMM:
        return static_cast<int>(kWidthMm);
      case PdmHeightMM:
        return static_cast<int>(kHeightMm);
      case PdmNumColors:
        return 0x7FFFFFFF;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return kDpi;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  // Mutable because paintEngine is const but must return an engine that can be changed.
  mutable TRecordingEngine engine_;
};

}  // namespace

TRecordedReport RecordReport(const TBandReport& report) {
  TRecordedReport recorded;
  // The engine keeps a reference to the record, so the record is declared first and outlives the
  // device.
  TRecordingDevice device(recorded);
  // This overload sets no page layout; the metrics already describe the printable area. A count of
  // 0 means the recording failed, even if some texts were stored.
  recorded.PageCount = report.Print(device, [&device] { return device.NewPage(); });
  return recorded;
}

}  // namespace zo
