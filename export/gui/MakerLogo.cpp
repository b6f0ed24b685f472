/*
 * Draws the logo in proportion to the rectangle's shorter side, the ring at the left and the name
 * in the width that remains, and gives the painter back unchanged.
 */
#include "export/gui/MakerLogo.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <algorithm>

namespace zo {

void PaintMakerLogo(QPainter& painter, const QRectF& rect) {
  // A ring of light around the letters "zo", in the maker's blue.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor blue(0, 80, 255);
  const double side = std::min(rect.width(), rect.height());
  const QRectF ring(rect.left(), rect.top() + (rect.height() - side) / 2, side, side);
  painter.setPen(QPen(blue, side * 0.1));
  painter.setBrush(Qt::NoBrush);
  // The inset keeps the stroke inside the square: for a side of 100 it covers 5 to 15 from the
  // edge.
  painter.drawEllipse(ring.adjusted(side * 0.1, side * 0.1, -side * 0.1, -side * 0.1));
  painter.setPen(QPen(QColor(255, 190, 0), side * 0.06));
  // Qt counts angles in sixteenths of a degree; this arc runs over the top from 30 to 150 degrees.
  painter.drawArc(ring.adjusted(side * 0.25, side * 0.25, -side * 0.25, -side * 0.25), 30 * 16, 120 * 16);
  QFont font("Arial");
  font.setPixelSize(std::max(1, static_cast<int>(side * 0.62)));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(blue);
  const QRectF letters(ring.right() + side * 0.15, rect.top(), rect.right() - ring.right() - side * 0.15,
                       rect.height());
  painter.drawText(letters, Qt::AlignLeft | Qt::AlignVCenter, "Quenlux");
  painter.restore();
}

}  // namespace zo
