#include "photometry/AngleGridFlux.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zo {

double AngleGridFlux(const TAngleGrid& grid) {
  constexpr double kRad = std::numbers::pi / 180;
  const std::size_t n = grid.C.size();
  double flux = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Linear in C, the integral over the circle weighs each plane by half
    // its two gaps.
    double weight = 2 * std::numbers::pi;
    if (n > 1) {
      const double next = i + 1 < n ? grid.C[i + 1] : grid.C[0] + 360;
      const double previous = i > 0 ? grid.C[i - 1] : grid.C[n - 1] - 360;
      weight = (next - previous) / 2 * kRad;
    }
    // Linear in gamma, each cell integrates against sin(gamma) exactly.
    double planeFlux = 0;
    for (std::size_t j = 0; j + 1 < grid.Gamma.size(); ++j) {
      const double a = grid.Gamma[j] * kRad, b = grid.Gamma[j + 1] * kRad;
      if (!(b > a)) continue;
      const double va = grid.Values[i][j], vb = grid.Values[i][j + 1];
      const double constant = std::cos(a) - std::cos(b);
      const double rising = -(b - a) * std::cos(b) + std::sin(b) - std::sin(a);
      planeFlux += va * constant + (vb - va) / (b - a) * rising;
    }
    flux += weight * planeFlux;
  }
  return flux;
}

double AngleGridPeak(const TAngleGrid& grid) {
  double peak = 0;
  for (const std::vector<double>& plane : grid.Values)
    for (const double v : plane) peak = std::max(peak, v);
  return peak;
}

}  // namespace zo
