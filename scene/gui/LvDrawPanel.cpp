/*
 * Arranges a GL panel and two rulers inside one widget and keeps the rulers and dimension figures
 * in step with the world window. Custom events come in through event(): after a scene paint,
 * ScenePainted fetches the visible world rectangle and refreshes, shows or hides the rulers, while
 * a cursor position moves the ruler marks. World_x1 to World_y2 are the shared state that layout,
 * rulers and dimensions read and that SetWorldWindow hands to the GL panel. subType_ steers the
 * layout, and style_, derived from it in SetSubType, decides what is painted.
 */
#include "scene/gui/LvDrawPanel.h"

#include <QPainter>
#include <QPaintEvent>
#include <cmath>

#include "app/gui/DrawingOutput.h"
#include "platform/NumberFormat.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrivePanel.h"
#include "scene/gui/RulerScale.h"

namespace zo {
namespace {

// The largest rectangle of `aspect` (width / height) inside w x h.
QSize FitAspect(std::int32_t w, std::int32_t h, double aspect) {
  // Keeps h out of the division below when it is zero and turns negative sizes into 0.
  if (w <= 0 || h <= 0) return {std::max(w, 0), std::max(h, 0)};
  // With an aspect of 2, an area of 300 x 100 is too wide and gives 200 x 100; one of 100 x 100 is
  // too tall and gives 100 x 50.
  if (w / static_cast<double>(h) > aspect) return {static_cast<int>(std::lround(h * aspect)), h};
  return {w, static_cast<int>(std::lround(w / aspect))};
}

// LayoutChildren also runs from paintEvent, so bounds and colours that already match are left
// alone; setting them regardless could ask for yet another paint.
void SetIfChanged(QWidget& child, const QRect& bounds, const QColor& colour) {
  if (child.geometry() != bounds) child.setGeometry(bounds);
  QPalette palette = child.palette();
  if (palette.color(QPalette::Window) != colour) {
    palette.setColor(QPalette::Window, colour);
    child.setPalette(palette);
  }
}

}  // namespace

// The three children belong to this widget through their Qt parent. Both rulers paint through
// PaintRuler, told apart by its last argument.
TLvDrawPanel::TLvDrawPanel(QWidget* parent, std::int32_t depthBits) : TLvCustPanel(parent) {
  topRuler_ = new TLvCustPanel(this);
  sideRuler_ = new TLvCustPanel(this);
  topRuler_->OnPaint = [this](TLvCustPanel& ruler, QPainter& painter) { PaintRuler(ruler, painter, true); };
  sideRuler_->OnPaint = [this](TLvCustPanel& ruler, QPainter& painter) { PaintRuler(ruler, painter, false); };
  gl_ = new TLvOglPanel(this, depthBits);
  gl_->CursorSelect();
  gl_->SetOwnerPanel(this);
}

void TLvDrawPanel::SetBarDistance(std::int32_t distance) {
  leftMargin_ = rightMargin_ = topMargin_ = bottomMargin_ = distance;
}

void TLvDrawPanel::SetSubType(std::uint8_t subType) {
  subType_ = subType;
  // The style bits are numbered differently from the sub-type bits: 2 becomes 1, 4 becomes 2 and 8
  // becomes 4. A sub-type of 6 therefore gives style 3, and the remaining sub-type bits leave no
  // trace in it.
  style_ = ((subType & kPanScaled) ? 1 : 0) + ((subType & kPanLabelled) ? 2 : 0) + ((subType & kPanAutoResize) ? 4 : 0);
}

void TLvDrawPanel::SetWorldWindow() { gl_->SetWorldWindow(World_x1, World_y1, World_x2, World_y2); }

bool TLvDrawPanel::SetWorldIfChanged(double x1, double y1, double x2, double y2) {
  // Has to be worked out before the members are overwritten. The new values are stored even when
  // they differ too little to be reported.
  const bool changed = std::fabs(World_x1 - x1) > 1e-6 || std::fabs(World_y1 - y1) > 1e-6 ||
                       std::fabs(World_x2 - x2) > 1e-6 || std::fabs(World_y2 - y2) > 1e-6;
  World_x1 = x1, World_y1 = y1, World_x2 = x2, World_y2 = y2;
  return changed;
}

// isHidden looks at the explicit show state, so the rulers count as shown even while the window
// around them is not on screen.
bool TLvDrawPanel::RulersShown() const { return !topRuler_->isHidden() && !sideRuler_->isHidden(); }

void TLvDrawPanel::RefreshRulers() {
  SetWorldWindow();
  topRuler_->update();
  sideRuler_->update();
  ++rulerRepaints_;
}

void TLvDrawPanel::ScenePainted() {
  if (drive_ == nullptr || drive_->Scene() == nullptr) return;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Without a world rectangle there is nothing to measure, so the rulers are hidden. Each change
  // of visibility needs a new layout, because the rulers take their space from the GL panel.
  if (drive_->Scene()->GetViewWorldRect(x1, y1, x2, y2)) {
    if (SetWorldIfChanged(x1, y1, x2, y2)) RefreshRulers();
    if (!RulersShown() && (style_ & 1)) {
      topRuler_->show();
      sideRuler_->show();
      LayoutChildren();
    }
  } else if (RulersShown() && (style_ & 1)) {
    topRuler_->hide();
    sideRuler_->hide();
    LayoutChildren();
  }
}

void TLvDrawPanel::LayoutChildren() {
  // The thickness is overwritten here, so a caller that turns kPanScaled on again has to call
  // SetBarThick as well.
  if (!(subType_ & kPanScaled)) {
    if (barThick_ > 0) barThick_ = 0;
    topRuler_->hide();
    sideRuler_->hide();
  }
  const std::int32_t bar = RulersShown() ? barThick_ : 0;
  std::int32_t left = leftMargin_, top = topMargin_ + bar;
  // With margins of 10 and visible bars of 22, a 400 x 300 widget leaves 358 x 258 for the GL
  // panel, starting at (10, 32).
  QSize size(std::max(0, width() - leftMargin_ - rightMargin_ - bar),
             std::max(0, height() - topMargin_ - bottomMargin_ - bar));
  const double worldHeight = std::fabs(World_y1 - World_y2);
  // The height test guards the division. The space left over by the fitted size is split evenly,
  // which centres the panel.
  if ((subType_ & kPanWorldSized) && worldHeight > 1e-6) {
    const QSize fitted = FitAspect(size.width(), size.height(), std::fabs(World_x1 - World_x2) / worldHeight);
    left += (size.width() - fitted.width()) / 2;
    top += (size.height() - fitted.height()) / 2;
    size = fitted;
  }
  // The rulers take their length from the final GL panel size, so their pixels line up with those
  // of the view.
  SetIfChanged(*topRuler_, QRect(left, top - bar, size.width(), bar), barColor_);
  SetIfChanged(*sideRuler_, QRect(left + size.width(), top, bar, size.height()), barColor_);
  SetIfChanged(*gl_, QRect(QPoint(left, top), size), fieldColor_);
}

void TLvDrawPanel::MoveCrosshair(std::int32_t x, std::int32_t y) {
  if (barThick_ <= 0 || !RulersShown()) return;
  markX_ = x;
  markY_ = y;
  // The marks are drawn over the ticks; only the strips they move on repaint.
  topRuler_->update();
  sideRuler_->update();
}

bool TLvDrawPanel::event(QEvent* event) {
  if (event->type() == kOglCursorPosEvent) {
    const auto* position = static_cast<TOglCursorPosEvent*>(event);
    MoveCrosshair(position->X, position->Y);
    return true;
  }
  if (event->type() == kOglPaintedEvent) {
    ScenePainted();
    return true;
  }
  return TLvCustPanel::event(event);
}

void TLvDrawPanel::resizeEvent(QResizeEvent* event) {
  TLvCustPanel::resizeEvent(event);
  LayoutChildren();
}

void TLvDrawPanel::paintEvent(QPaintEvent* event) {
  // The setters for sub-type, thickness, margins and colours only store their values; the layout
  // here is what makes them take effect at the next paint.
  LayoutChildren();
  SetWorldWindow();
  TLvCustPanel::paintEvent(event);
  if (style_ & 2) {
    QPainter painter(this);
    PaintDimensions(painter);
  }
}

bool TLvDrawPanel::GetOutputRect(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                                 std::int32_t& bottom) const {
  TDrawingOutput& output = GrState();
  switch (output.GetOutputDevice()) {
    case kScreenDevice: {
      const QPoint origin = gl_->mapToGlobal(QPoint(0, 0));
      left = origin.x(), top = origin.y();
      // The edges are inclusive: a panel 640 pixels wide with its origin at 100 ends at 739.
      right = left + gl_->width() - 1, bottom = top + gl_->height() - 1;
      return true;
    }
    case kPrinterDevice: {
      const TPrintableRect& printable = output.PrintableRect;
      left = printable.Left, top = printable.Top, right = printable.Right, bottom = printable.Bottom;
      return true;
    }
    case kBitmapDevice:
      left = output.BitmapLeft, top = output.BitmapTop;
      right = left + output.BitmapWidth - 1, bottom = top + output.BitmapHeight - 1;
      return true;
    default:
      return false;
  }
}

void TLvDrawPanel::PaintDimensions(QPainter& painter) {
  const double dx = std::fabs(World_x1 - World_x2), dy = std::fabs(World_y1 - World_y2);
  // A flat window has no dimensions worth showing, and spans beyond the 32-bit integer range are
  // not written either.
  if (dx < 1e-6 || dy < 1e-6 || dx > 2147483647.0 || dy > 2147483647.0) return;
  const QRect box = gl_->geometry();
  painter.setPen(barColor_);
  const QFontMetrics metrics(painter.font());
  // Width: extension lines down from the panel's lower corners, the figure
  // centred between them.
  const std::int32_t y0 = box.bottom() + 3, y1 = y0 + 9, yLine = y0 + 5;
  for (const std::int32_t x : {box.left(), box.right()}) {
    painter.drawLine(x, y0, x, y1);
    // The slanted stroke crosses the point where the dimension line meets the extension line.
    painter.drawLine(x - 4, yLine + 4, x + 4, yLine - 4);
  }
  painter.drawLine(box.left(), yLine, box.right(), yLine);
  const QString width = QString::fromStdString(FormatFixed(dx, 2) + " m.");
  const QRect widthBox(box.left(), y1 + 1, box.width(), metrics.height());
  painter.drawText(widthBox, Qt::AlignHCenter | Qt::AlignTop, width);
  // Height: the same, a quarter turn, left of the panel.
  const std::int32_t x0 = box.left() - 3, x1 = x0 - 9, xLine = x0 - 5;
  for (const std::int32_t y : {box.top(), box.bottom()}) {
    painter.drawLine(x0, y, x1, y);
    painter.drawLine(xLine - 4, y + 4, xLine + 4, y - 4);
  }
  painter.drawLine(xLine, box.top(), xLine, box.bottom());
  painter.save();
  // After the turn, local x runs up the screen from the panel's lower edge and local y runs to the
  // right. The text box has a negative top, so it lies to the left of the extension lines.
  painter.translate(x1 - 1, box.bottom());
  painter.rotate(-90);
  painter.drawText(QRect(0, -metrics.height(), box.height(), metrics.height()), Qt::AlignHCenter | Qt::AlignBottom,
                   QString::fromStdString(FormatFixed(dy, 2) + " m."));
  painter.restore();
}

void TLvDrawPanel::PaintRuler(TLvCustPanel& ruler, QPainter& painter, bool top) {
  if (barThick_ <= 0 || ruler.isHidden()) return;
  SetWorldWindow();
  if (!(style_ & 1)) return;
  painter.fillRect(ruler.rect(), barColor_);
  const std::int32_t pixels = top ? gl_->width() : gl_->height();
  // The side ruler runs down the screen: from the top of the window.
  const double from = top ? World_x1 : World_y2, to = top ? World_x2 : World_y1;
  const std::int32_t wanted = RulerTickTargets(std::fabs(static_cast<double>(pixels)), millimetresPerPixel_);
  painter.setPen(Qt::black);
  QFont font = painter.font();
  // The default thickness of 22 gives labels 10 pixels high; thin bars stop at 7.
  font.setPixelSize(std::max(7, barThick_ / 2 - 1));
  painter.setFont(font);
  for (const TRulerTick& tick : RulerTicks(from, to, pixels, wanted)) {
    // At a thickness of 22 the long ticks measure 14 pixels, against 8 and 3 for the others.
    const std::int32_t length = tick.Mark == TRulerMark::Long     ? barThick_ - 8
                                : tick.Mark == TRulerMark::Medium ? 8
                                                                  : 3;
    // Ticks start at the ruler edge that faces the GL panel: upwards from the bottom on the top
    // ruler, rightwards from the left on the side ruler.
    if (top) {
      const std::int32_t base = barThick_ - 2;
      painter.drawLine(tick.Pixel, base, tick.Pixel, base - length);
      if (!tick.Label.empty()) painter.drawText(tick.Pixel + 2, font.pixelSize(), QString::fromStdString(tick.Label));
    } else {
      painter.drawLine(2, tick.Pixel, 2 + length, tick.Pixel);
      if (!tick.Label.empty()) {
        painter.drawText(4, tick.Pixel + font.pixelSize() + 1, QString::fromStdString(tick.Label));
      }
    }
  }
  // Both coordinates must be set; a single kNoBand suppresses the mark on either ruler.
  if (markX_ != kNoBand && markY_ != kNoBand) {
    painter.setPen(QPen(barColor_.darker(300), 3));
    if (top) {
      painter.drawLine(markX_, 1, markX_, barThick_ - 1);
    } else {
      painter.drawLine(1, markY_, barThick_ - 2, markY_);
    }
  }
}

}  // namespace zo
