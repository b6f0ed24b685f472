/*
 * Blends four corner values by the fractions tx and ty of the way along each axis.
 */
#include "photometry/BilinearInterpolate.h"

#include <cmath>

namespace zo {

double BilinearInterpolate(double x, double y, double x1, double x2, double y1, double y2, double q11,
                           double q21, double q12, double q22) {
  const double tx = std::fabs(x2 - x1) < 1e-5 ? 0.0 : (x - x1) / (x2 - x1);
  const double ty = std::fabs(y2 - y1) < 1e-5 ? 0.0 : (y - y1) / (y2 - y1);
  // At tx = ty = 0.5 each corner counts for a quarter.
  const double result = q11 + (q21 - q11) * tx + (q12 - q11) * ty + (q11 + q22 - q12 - q21) * tx * ty;
  return std::isfinite(result) ? result : 0.0;
}

}  // namespace zo
