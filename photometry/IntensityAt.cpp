#include "photometry/IntensityAt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/geometry/Angles.h"
#include "photometry/IntensityCheck.h"

namespace zo {
namespace {

double EllipticBlend(double c, double offsetRad, double i0, double i90) {
  if (i0 == 0 || i90 == 0) return 0;
  const double sine = std::sin(c - offsetRad);
  const double s = sine * sine;
  return std::sqrt(i0 * i0 * i90 * i90 / (i0 * i0 * s + i90 * i90 * (1 - s)));
}

double LinearBlend(int planeCount, double c, double offsetRad, std::size_t g, const TIntensityGrid& grid) {
  // Planes stand every 360/N degrees for odd counts as for even ones: the
  // tables are built, symmetrised and classified on that spacing.
  const double spacing = kTwoPi / planeCount;
  double a = c - offsetRad;
  if (a < 0 || a > kTwoPi) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
  }
  // Beyond the last plane (exactly 2pi lands past plane N) the value blends
  // from plane N back to plane 1.
  int k = static_cast<int>(a / spacing) + 1;
  k = std::min(k, planeCount);
  int k2 = 0;
  if (k <= 1) {
    k = 1;
    k2 = 2;
  } else if (k >= planeCount) {
    k = planeCount;
    k2 = 1;
  } else {
    k2 = k + 1;
  }
  double c1 = (k - 1) * spacing * kRadToDeg;
  double c2 = (k2 - 1) * spacing * kRadToDeg;
  if (c2 < c1) {
    if (c1 > 360) {
      c1 -= 360;
    } else {
      c2 += 360;
    }
  }
  const double t = std::fabs(c2 - c1) < 1e-5 ? 0.0 : (a * kRadToDeg - c1) / (c2 - c1);
  const double v1 = LitIntensity(grid[static_cast<std::size_t>(k - 1)][g]);
  const double v2 = LitIntensity(grid[static_cast<std::size_t>(k2 - 1)][g]);
  const double v = v1 + (v2 - v1) * t;
  return v < 1e-5 ? 0.0 : v;
}

}  // namespace

double IntensityAt(int planeCount, double c, double gamma, double cOffset, const TIntensityGrid& grid) {
  if (!std::isfinite(c) || !std::isfinite(gamma) || !std::isfinite(cOffset)) return 0;
  const int n = std::clamp(planeCount, 0, kMaxTablePlanes);
  if (n == 0) return 0;
  NormalizeAngleVar(cOffset);
  const double offsetRad = cOffset * kDegToRad;

  const auto atDegree = [&](std::size_t g) {
    if (n == 1) return LitIntensity(grid[0][g]);
    if (n == 2) return EllipticBlend(c, offsetRad, LitIntensity(grid[0][g]), LitIntensity(grid[1][g]));
    return LinearBlend(n, c, offsetRad, g, grid);
  };
  // Between whole degrees the value runs linearly: reading the nearest degree
  // alone misses narrow beams by several percent.
  // A whole degree that went through radians is read as that degree alone.
  const double degrees = std::clamp(gamma * kRadToDeg, 0.0, 180.0);
  const double whole = std::round(degrees);
  double value = 0;
  if (std::fabs(degrees - whole) < 1e-9) {
    value = atDegree(static_cast<std::size_t>(whole));
  } else {
    const auto g1 = static_cast<std::size_t>(degrees);
    value = atDegree(g1);
    value += (atDegree(std::min<std::size_t>(g1 + 1, kTableGammaCount - 1)) - value) *
             (degrees - static_cast<double>(g1));
  }
  // Overflow or underflow in a blend reads as no light rather than NaN.
  return std::isfinite(value) ? value : 0.0;
}

double TableIntensityAt(const TIntensityTable& table, double c, double gamma) {
  return IntensityAt(table.PlaneCount, c * kDegToRad, gamma * kDegToRad, 0, table.Intensities);
}

}  // namespace zo
