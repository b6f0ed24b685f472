#include "app/geometry/DxfArc.h"

#include "app/geometry/Angles.h"

#include <cmath>

namespace zo {

double DegToRad(double degrees) { return degrees * kDegToRad; }

double ArcTanAbs(double x) {
  const double magnitude = std::abs(x);
  return magnitude >= 9999999.0 ? kPi / 2.0 : std::atan(magnitude);
}

double ChordAngleQuadrant(double x1, double y1, double x2, double y2, int& quadrant) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (dy >= 0.0)
    quadrant = dx >= 0.0 ? 1 : 2;
  else
    quadrant = dx >= 0.0 ? 4 : 3;
  if (std::abs(dx) < 1e-7) return dy >= 0.0 ? 0.0 : kPi;
  if (std::abs(dy) < 1e-7) return kPi / 2.0;
  return dy >= 0.0 ? ArcTanAbs(dx / dy) : kPi - ArcTanAbs(dx / dy);
}

double DirectionAngle(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (std::abs(dx) < 1e-5) return dy >= 0.0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
  if (std::abs(dy) < 1e-5) return dx >= 0.0 ? 0.0 : kPi;
  const double a = ArcTanAbs(dy / dx);
  if (dx >= 0.0) return dy >= 0.0 ? a : kTwoPi - a;
  return dy >= 0.0 ? kPi - a : kPi + a;
}

bool BulgeArc(double& cx, double& cy, double& radius, double x1, double y1, double x2, double y2, double bulge,
              double& startAngle, double& endAngle) {
  if (!(std::abs(bulge) >= 1e-7)) return false;
  int quadrant = 0;
  const double chordAngle = ChordAngleQuadrant(x1, y1, x2, y2, quadrant);
  // Chord length; the sine of a vertical chord's angle is no use.
  const bool vertical = chordAngle <= 1e-7 || chordAngle >= DegToRad(179.999);
  const double chord = std::abs(vertical ? y2 - y1 : (x2 - x1) / std::sin(chordAngle));
  const double included = 4.0 * ArcTanAbs(bulge);
  const double baseAngle = (DegToRad(180.0) - included) / 2.0;
  double centreX = 0.0;
  double centreY = 0.0;
  double r = 0.0;
  // Near a half circle the sine of the included angle vanishes: the centre is
  // the chord's midpoint. Larger arcs (|bulge| > 1) take the general way.
  if (std::abs(bulge) >= 0.99999 && std::abs(bulge) <= 1.00001) {
    centreX = (x1 + x2) / 2.0;
    centreY = (y1 + y2) / 2.0;
    r = chord / 2.0;
  } else {
    r = std::sin(baseAngle) * chord / std::sin(included);
    // Direction of the centre from the first point, measured from +Y like the
    // chord angle, and whether it points to +X or -X.
    const bool rightward = quadrant == 1 || quadrant == 4;
    double toCentre = (rightward == (bulge >= 0.0)) ? chordAngle - baseAngle : chordAngle + baseAngle;
    double side = rightward ? 1.0 : -1.0;
    if (toCentre < 0.0) {
      toCentre = -toCentre;
      side = -side;
    }
    centreX = x1 + side * r * std::sin(toCentre);
    centreY = y1 + r * std::cos(toCentre);
  }
  const double toSecond = DirectionAngle(centreX, centreY, x2, y2);
  const double toFirst = DirectionAngle(centreX, centreY, x1, y1);
  cx = centreX;
  cy = centreY;
  radius = r;
  startAngle = bulge >= 0.0 ? toFirst : toSecond;
  endAngle = bulge >= 0.0 ? toSecond : toFirst;
  return true;
}

}  // namespace zo
