#include "photometry/OrientIntensityTable.h"

#include <cmath>
#include <limits>
#include <memory>

#include "photometry/IntensityAt.h"
#include "photometry/PhotometricPlanes.h"

namespace zo {
namespace {

constexpr TPoint3D kCentre{0, 0, 10};
constexpr double kRadius = 10;

}  // namespace

bool OrientIntensityTable(TIntensityTable& table, double azimuth, double inclination) {
  if (std::fabs(azimuth) < 1e-8 && std::fabs(inclination) < 1e-8) return true;
  if (inclination == 90) inclination = 0;
  if (table.PlaneCount > kMaxTablePlanes) return false;

  auto oriented = std::make_unique<TIntensityTable>(table);
  oriented->Intensities = {};
  TPhotometricFrame frame;
  if (!InitPhotometricPlanes(kCentre, inclination, azimuth, frame)) return false;

  for (int p = 1; p <= table.PlaneCount; ++p) {
    const auto pi = static_cast<std::size_t>(p - 1);
    if (!(table.GammaSteps[pi] > 0)) return false;
    double smallest = std::numeric_limits<double>::max();
    double largest = std::numeric_limits<double>::lowest();
    int lastLit = -1;
    for (int g = 0; g < kTableGammaCount; ++g) {
      const TPoint3D point = PointFromAngles(kCentre, kRadius, table.PlaneAngles[pi], g);
      const TCGamma direction = DirectionToCGamma(point, kCentre, inclination, azimuth, frame);
      const double value = IntensityAt(table.PlaneCount, direction.C, direction.Gamma, 0, table.Intensities);
      oriented->Intensities[pi][static_cast<std::size_t>(g)] = value;
      if (value < smallest) {
        smallest = value;
        oriented->MinPositions[pi] = g;
      }
      if (value > largest) {
        largest = value;
        oriented->MaxPositions[pi] = g;
      }
      if (value > 0) lastLit = g;
    }
    oriented->ValueCounts[pi] = static_cast<std::uint8_t>(lastLit + 1);
    oriented->MinValues[pi] = smallest;
    oriented->MaxValues[pi] = largest;
  }
  table = *oriented;
  return true;
}

}  // namespace zo
