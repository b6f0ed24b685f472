/*
 * Resamples a table in place for a tilted luminaire, reading the light from a heap copy made
 * beforehand, since planes already overwritten would otherwise feed turned values back into the
 * sampling.
 */
#include "photometry/OrientIntensityTable.h"

#include <cmath>
#include <memory>
#include <optional>

#include "app/geometry/Angles.h"
#include "photometry/IntensityAt.h"
#include "photometry/SampleTiltedTable.h"

namespace zo {

bool OrientIntensityTable(TIntensityTable& table, double azimuth, double inclination) {
  if (std::fabs(azimuth) < 1e-8 && std::fabs(inclination) < 1e-8) return true;
  if (table.PlaneCount > kMaxTablePlanes) return false;
  // An empty table has nothing to turn and counts as success, whereas too many planes or a step
  // that is not positive is refused.
  if (table.PlaneCount < 1) return true;
  for (int p = 1; p <= table.PlaneCount; ++p) {
    if (!(table.GammaSteps[static_cast<std::size_t>(p - 1)] > 0)) return false;
  }

  const auto untilted = std::make_unique<TIntensityTable>(table);
  const std::optional<TTiltedLuminaire> luminaire =
      TTiltedLuminaire::Make(azimuth, inclination, [&](double c, double gamma, double& value) {
        value = TableIntensityAt(*untilted, c, gamma);
        return true;
      });
  return luminaire && SampleTiltedTable(*luminaire, kTiltedPlaneCount, table);
}

}  // namespace zo
