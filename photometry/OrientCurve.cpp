#include "photometry/OrientCurve.h"

#include <cmath>
#include <optional>

#include "photometry/CurveFromTable.h"
#include "photometry/CurveIntensity.h"
#include "photometry/SampleTiltedTable.h"

namespace zo {

bool OrientCurve(TCurveHeader& curve, TIntensityTable& table, double azimuth, double inclination) {
  if (std::fabs(azimuth) < 1e-8 && std::fabs(inclination) < 1e-8) return true;
  if (curve.SectionCount < 1 || curve.SectionCount > kMaxCurveSections ||
      curve.SectionCount > static_cast<int>(curve.Sections.size()))
    return false;
  for (int s = 1; s <= curve.SectionCount; ++s) {
    if (!(curve.Section(s)->GammaStep > 0)) return false;
  }

  const bool sampled = SampleTiltedTable(
      azimuth, inclination, kTiltedPlaneCount, [&](double c, double gamma, double& value) {
        const std::optional<double> read = TryCurveIntensity(curve, c, gamma, 0);
        value = read.value_or(0);
        return read.has_value();
      },
      table);
  if (!sampled) return false;
  CurveFromTable(table, curve);
  return true;
}

}  // namespace zo
