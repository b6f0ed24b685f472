/*
 * Samples the placed luminaire over planes and whole gamma degrees, collecting each plane's
 * extremes and last lit angle in the same pass. The result is built in a scratch table and handed
 * over when every read has succeeded.
 */
#include "photometry/SampleTiltedTable.h"

#include <limits>
#include <memory>

namespace zo {

bool SampleTiltedTable(const TTiltedLuminaire& luminaire, int planeCount, TIntensityTable& table) {
  if (planeCount < 1 || planeCount > kMaxTablePlanes) return false;

  // Starting from a copy keeps the fields not rewritten below, and an early return leaves the
  // caller's table alone.
  auto tilted = std::make_unique<TIntensityTable>(table);
  tilted->Intensities = {};
  const double spacing = 360.0 / planeCount;
  for (int p = 1; p <= planeCount; ++p) {
    const auto pi = static_cast<std::size_t>(p - 1);
    const double c = (p - 1) * spacing;
    double smallest = std::numeric_limits<double>::max();
    double largest = std::numeric_limits<double>::lowest();
    int lastLit = -1;
    for (int g = 0; g < kTableGammaCount; ++g) {
      double value = 0;
      if (!luminaire.Read(c, g, value)) return false;
      tilted->Intensities[pi][static_cast<std::size_t>(g)] = value;
      // The strict comparisons keep the lowest gamma when several share an extreme.
      if (value < smallest) {
        smallest = value;
        tilted->MinPositions[pi] = g;
      }
      if (value > largest) {
        largest = value;
        tilted->MaxPositions[pi] = g;
      }
      if (value > 0) lastLit = g;
    }
    tilted->GammaSteps[pi] = 1;
    tilted->PlaneAngles[pi] = c;
    // A plane last lit at gamma 90 counts 91 values, a dark one 0; the most is 181, which fits the
    // byte.
    tilted->ValueCounts[pi] = static_cast<std::uint8_t>(lastLit + 1);
    tilted->MinValues[pi] = smallest;
    tilted->MaxValues[pi] = largest;
  }
  tilted->PlaneCount = planeCount;
  tilted->GridFlags = 0;
  tilted->SymmetryCode = 0;
  table = *tilted;
  return true;
}

}  // namespace zo
