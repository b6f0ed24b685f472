/*
 * Paints the navigation button pictures with vector strokes around a centred origin, scaled by one
 * radius so that they fit the requested size. ViewButtonGlyph prepares the painter and chooses by
 * index; the helpers for arrow, magnifier and cube rely on its pen, whose colour also supplies
 * their fills. A helper that sets a brush clears it again before returning.
 */
#include "scene/gui/ViewGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>

namespace zo {
namespace {

constexpr double kPi = 3.14159265358979323846;

// An arrow from the centre towards `degrees` (0 east, 90 north).
void Arrow(QPainter& p, double degrees, double length) {
  const double a = degrees * kPi / 180.0;
  // The sine is negated because y grows downwards: 90 degrees with length 10 gives the tip (0,
  // -10) and the tail (0, 3.5).
  const QPointF tip(std::cos(a) * length, -std::sin(a) * length);
  const QPointF back(-tip.x() * 0.35, -tip.y() * 0.35);
  p.drawLine(back, tip);
  // The tip vector turned by a right angle, which gives the head its half width.
  const QPointF side(-tip.y() * 0.35, tip.x() * 0.35);
  const QPointF base = tip * 0.45;
  p.setBrush(p.pen().color());
  p.drawPolygon(QPolygonF{tip, base + side, base - side});
  // Without this the circle drawn after the arrows of button 12 would be filled and cover them.
  p.setBrush(Qt::NoBrush);
}

void Magnifier(QPainter& p, double r) {
  p.drawEllipse(QPointF(-r * 0.2, -r * 0.2), r * 0.5, r * 0.5);
  // The handle starts at the rim of the lens: -0.2 + 0.5 * 0.707 is about 0.15 of r.
  p.drawLine(QPointF(r * 0.15, r * 0.15), QPointF(r * 0.8, r * 0.8));
}

// A cube in a simple oblique view; `faces`: fill the front face, `checker`:
// with a pattern.
void Cube(QPainter& p, double r, bool faces, bool checker) {
  // The front spans -0.85 r to 0.25 r across, and the offset takes the back edge to 0.7 r, so the
  // cube stays within the radius.
  const double s = r * 1.1, o = r * 0.45;
  const QRectF front(-r * 0.85, -r * 0.45, s, s);
  const QPolygonF top{front.topLeft(), front.topLeft() + QPointF(o, -o), front.topRight() + QPointF(o, -o),
                      front.topRight()};
  const QPolygonF side{front.topRight(), front.topRight() + QPointF(o, -o), front.bottomRight() + QPointF(o, -o),
                       front.bottomRight()};
  if (faces) {
    const QColor colour = p.pen().color();
    // Three shades of the pen colour tell the faces apart: the top lightest, the side darkest.
    p.setBrush(colour.lighter(170));
    p.drawPolygon(top);
    p.setBrush(colour.darker(130));
    p.drawPolygon(side);
    p.setBrush(checker ? QBrush(colour, Qt::Dense4Pattern) : QBrush(colour.lighter(130)));
    p.drawRect(front);
    p.setBrush(Qt::NoBrush);
  } else {
    p.drawPolygon(top);
    p.drawPolygon(side);
    p.drawRect(front);
  }
}

}  // namespace

QPixmap ViewButtonGlyph(std::uint8_t index, std::int32_t size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(size / 2.0, size / 2.0);
  // The margin leaves room for the stroke: at size 24, r is 10.5 and half the pen width is 1,
  // which ends at 11.5 of 12.
  const double r = size / 2.0 - 1.5;
  p.setPen(QPen(QColor(30, 30, 30), std::max(1.0, size / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  static constexpr std::array<double, 8> kCompass{0, 45, 90, 135, 180, 225, 270, 315};
  if (index == 0) {
    // The view from above: a square with its centre marked.
    p.drawRect(QRectF(-r * 0.7, -r * 0.7, r * 1.4, r * 1.4));
    p.drawPoint(QPointF(0, 0));
    p.drawEllipse(QPointF(0, 0), r * 0.15, r * 0.15);
  } else if (index <= 8) {
    Arrow(p, kCompass[index - 1], r);
  } else if (index == 9) {  // zoom window
    Magnifier(p, r);
    p.drawRect(QRectF(-r * 0.4, -r * 0.4, r * 0.4, r * 0.4));
  } else if (index == 10) {  // zoom all: the frame's four corners
    const double e = r * 0.8, c = r * 0.35;
    for (const double sx : {-1.0, 1.0}) {
      for (const double sy : {-1.0, 1.0}) {
        // Each corner at 0.8 r sends two arms inwards to 0.45 r; the signs sx and sy mirror them.
        p.drawLine(QPointF(sx * e, sy * e), QPointF(sx * (e - c), sy * e));
        p.drawLine(QPointF(sx * e, sy * e), QPointF(sx * e, sy * (e - c)));
      }
    }
    p.drawRect(QRectF(-r * 0.3, -r * 0.3, r * 0.6, r * 0.6));
  } else if (index == 11 || index == 12) {  // pan, real-time pan
    // The shorter arrows of button 12 leave space for the circle around them.
    for (const double a : {0.0, 90.0, 180.0, 270.0}) Arrow(p, a, r * (index == 11 ? 0.95 : 0.75));
    if (index == 12) p.drawEllipse(QPointF(0, 0), r, r);
  } else if (index == 13) {  // real-time zoom: magnifier with up and down marks
    Magnifier(p, r);
    p.drawLine(QPointF(r * 0.6, -r * 0.95), QPointF(r * 0.6, -r * 0.35));
    p.drawLine(QPointF(r * 0.35, -r * 0.65), QPointF(r * 0.85, -r * 0.65));
  } else if (index == 14) {  // orbit: a turning arc
    QPainterPath arc;
    // Moves to the start of the arc first; arcTo alone would join it to the origin with a line.
    arc.arcMoveTo(QRectF(-r * 0.85, -r * 0.5, r * 1.7, r * 1.0), 200);
    // A sweep of 300 degrees from 200 ends at 140, where the arrowhead is set.
    arc.arcTo(QRectF(-r * 0.85, -r * 0.5, r * 1.7, r * 1.0), 200, 300);
    p.drawPath(arc);
    p.setBrush(p.pen().color());
    const QPointF end = arc.currentPosition();
    p.drawPolygon(QPolygonF{end + QPointF(r * 0.3, 0), end + QPointF(-r * 0.1, -r * 0.3),
                            end + QPointF(-r * 0.1, r * 0.3)});
  } else if (index == 15) {
    Cube(p, r, false, false);
  } else if (index == 16) {
    Cube(p, r, true, false);
  } else {
    Cube(p, r, true, true);
  }
  return pixmap;
}

}  // namespace zo
