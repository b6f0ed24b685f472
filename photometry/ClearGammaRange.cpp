/*
 * Blanks one end of the gamma range in a table's planes.
 */
#include "photometry/ClearGammaRange.h"

#include <algorithm>
#include <cmath>

namespace zo {

bool ClearGammaRange(TIntensityTable& table, double limit) {
  if (limit == 0) return false;
  const int n = std::clamp(table.PlaneCount, 0, kMaxTablePlanes);
  for (int p = 0; p < n; ++p) {
    auto& plane = table.Intensities[static_cast<std::size_t>(p)];
    for (int g = 0; g < kTableGammaCount; ++g) {
      // A limit of 90.5 clears from index 91 up; -30 clears 0 to 30.
      const bool cleared = limit > 0 ? g >= limit : g <= std::fabs(limit);
      if (cleared) plane[static_cast<std::size_t>(g)] = 0;
    }
  }
  return true;
}

}  // namespace zo
