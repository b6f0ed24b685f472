#include "export/EulumdatGrid.h"

#include <cmath>

namespace zo {
namespace {

// A folded angle finds its stored plane within the rounding of written angles.
constexpr double kSamePlane = 1e-3;

// The angle in the part of the circle the symmetry keeps.
double Folded(int isym, double c) {
  switch (isym) {
    case 1: return 0;
    case 2: return c > 180 ? 360 - c : c;
    case 3: {
      if (c > 90 && c < 270) c = 180 - c;
      return c < 0 ? c + 360 : c;
    }
    case 4: {
      if (c > 180) c = 360 - c;
      return c > 90 ? 180 - c : c;
    }
    default: return c;
  }
}

}  // namespace

std::optional<TAngleGrid> EulumdatGrid(const TEulumdatFile& file) {
  const std::size_t mc = file.CAngles.size();
  // The stored planes start at C0, or at C270 for a symmetry about C90-C270.
  const std::size_t first = file.Isym == 3 ? 3 * mc / 4 : 0;
  TAngleGrid grid{file.CAngles, file.GammaAngles, {}};
  for (const double c : file.CAngles) {
    const double folded = Folded(file.Isym, c);
    const std::vector<double>* found = nullptr;
    for (std::size_t p = 0; p < file.Planes.size() && found == nullptr; ++p) {
      const double stored = file.Isym == 1 ? 0 : file.CAngles[(first + p) % mc];
      if (std::fabs(stored - folded) < kSamePlane) found = &file.Planes[p];
    }
    if (found == nullptr) return std::nullopt;
    grid.Values.push_back(*found);
  }
  return grid;
}

}  // namespace zo
