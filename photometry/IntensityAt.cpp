#include "photometry/IntensityAt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/geometry/Angles.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

double EllipticBlend(double c, double offsetRad, double i0, double i90) {
  if (i0 == 0 || i90 == 0) return 0;
  const double sine = std::sin(c - offsetRad);
  const double s = sine * sine;
  return std::sqrt(i0 * i0 * i90 * i90 / (i0 * i0 * s + i90 * i90 * (1 - s)));
}

double LinearBlend(int planeCount, double c, double offsetRad, std::size_t g, const TIntensityGrid& grid) {
  const double spacing = kTwoPi / (planeCount % 2 == 0 ? planeCount : planeCount + 1);
  double a = c - offsetRad;
  if (a < 0 || a > kTwoPi) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
  }
  // Beyond the last plane (odd counts leave a wider last sector, and exactly
  // 2pi lands past plane N) the value blends from plane N back to plane 1.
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
  const double v1 = grid[static_cast<std::size_t>(k - 1)][g];
  const double v2 = grid[static_cast<std::size_t>(k2 - 1)][g];
  const double v = v1 + (v2 - v1) * t;
  return std::fabs(v) < 1e-5 ? 0.0 : std::fabs(v);
}

}  // namespace

double IntensityAt(int planeCount, double c, double gamma, double cOffset, const TIntensityGrid& grid) {
  if (!std::isfinite(c) || !std::isfinite(gamma) || !std::isfinite(cOffset)) return 0;
  const int n = std::clamp(planeCount, 0, kMaxTablePlanes);
  if (n == 0) return 0;
  NormalizeAngleVar(cOffset);
  const double offsetRad = cOffset * kDegToRad;
  const auto g = std::clamp<std::int64_t>(RoundHalfEven(gamma * kRadToDeg), 0, kTableGammaCount - 1);

  const auto gi = static_cast<std::size_t>(g);
  double value = 0;
  if (n == 1) {
    value = grid[0][gi];
  } else if (n == 2) {
    value = EllipticBlend(c, offsetRad, grid[0][gi], grid[1][gi]);
  } else {
    value = LinearBlend(n, c, offsetRad, gi, grid);
  }
  // Overflow or underflow in a blend reads as no light rather than NaN.
  return std::isfinite(value) ? value : 0.0;
}

double TableIntensityAt(const TIntensityTable& table, double c, double gamma) {
  return IntensityAt(table.PlaneCount, c * kDegToRad, gamma * kDegToRad, 0, table.Intensities);
}

}  // namespace zo
