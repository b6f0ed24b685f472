#pragma once
// The flux of intensities given on a grid of C and gamma angles, integrated
// exactly for values read linearly between the angles: the yardstick the
// export's property tests hold stored records and written files to.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "EulumdatReader.h"

namespace zo::test {

inline constexpr double kRad = 3.14159265358979323846 / 180;

// Planes over the full circle, each at its C angle with values at the gamma
// angles.
struct TGrid {
  std::vector<double> c;
  std::vector<double> gamma;
  std::vector<std::vector<double>> values;  // [plane][gamma]
};

// The flux of the grid read linearly between planes (the last back to the
// first at +360°) and between gamma angles, nothing outside the gamma range.
// Linear in C, the integral over the circle weighs each plane by half its
// two gaps; linear in gamma, each cell integrates against sin(gamma) exactly.
inline double GridFlux(const TGrid& grid) {
  const std::size_t n = grid.c.size();
  double flux = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double weight = 2 * 3.14159265358979323846;
    if (n > 1) {
      const double next = i + 1 < n ? grid.c[i + 1] : grid.c[0] + 360;
      const double previous = i > 0 ? grid.c[i - 1] : grid.c[n - 1] - 360;
      weight = (next - previous) / 2 * kRad;
    }
    double planeFlux = 0;
    for (std::size_t j = 0; j + 1 < grid.gamma.size(); ++j) {
      const double a = grid.gamma[j] * kRad, b = grid.gamma[j + 1] * kRad;
      const double va = grid.values[i][j], vb = grid.values[i][j + 1];
      const double constant = std::cos(a) - std::cos(b);
      const double rising = -(b - a) * std::cos(b) + std::sin(b) - std::sin(a);
      planeFlux += va * constant + (vb - va) / (b - a) * rising;
    }
    flux += weight * planeFlux;
  }
  return flux;
}

// The file's planes unfolded over its C angles by the test reader.
inline TGrid FileGrid(const TLdtFile& file) {
  TGrid grid{file.CAngles, file.GammaAngles, {}};
  for (const double c : file.CAngles) {
    const std::optional<std::size_t> p = file.PlaneAt(c);
    grid.values.push_back(p ? file.Planes[*p] : std::vector<double>(static_cast<std::size_t>(file.Ng), NAN));
  }
  return grid;
}

// The largest value of the grid.
inline double GridPeak(const TGrid& grid) {
  double peak = 0;
  for (const std::vector<double>& plane : grid.values)
    for (const double v : plane) peak = std::max(peak, v);
  return peak;
}

}  // namespace zo::test
