/*
 * Turns a curve and its table together. The luminaire reads the untilted curve through a callback;
 * the table is sampled from it first, then the curve is read on its own grid or, when
 * TurnedCurveGrid gives none, taken from the tilted table.
 */
#include "photometry/OrientCurve.h"

#include <cmath>
#include <memory>
#include <optional>

#include "photometry/CurveFromTable.h"
#include "photometry/CurveIntensity.h"
#include "photometry/CurvePeak.h"
#include "photometry/SampleTiltedTable.h"
#include "photometry/TurnedCurveGrid.h"

namespace zo {

bool OrientCurve(TCurveHeader& curve, TIntensityTable& table, double azimuth, double inclination) {
  if (std::fabs(azimuth) < 1e-8 && std::fabs(inclination) < 1e-8) return true;
  if (curve.SectionCount < 1 || curve.SectionCount > kMaxCurveSections ||
      curve.SectionCount > static_cast<int>(curve.Sections.size()))
    return false;
  // An irregular curve is read at its stored angles, whatever its steps.
  for (int s = 1; curve.GridFlags == 0 && s <= curve.SectionCount; ++s) {
    // Written as a negation so that a NaN step is refused too.
    if (!(curve.Section(s)->GammaStep > 0)) return false;
  }

  // The callback holds the curve by reference, so the results go into copies and the curve is
  // replaced only after the last reading.
  const std::optional<TTiltedLuminaire> luminaire =
      TTiltedLuminaire::Make(azimuth, inclination, [&](double c, double gamma, double& value) {
        const std::optional<double> read = TryCurveIntensity(curve, c, gamma, 0);
        value = read.value_or(0);
        return read.has_value();
      });
  if (!luminaire) return false;
  auto tilted = std::make_unique<TIntensityTable>(table);
  if (!SampleTiltedTable(*luminaire, kTiltedPlaneCount, *tilted)) return false;
  TCurveHeader turned = curve;
  if (const std::optional<TTurnedCurveGrid> grid = TurnedCurveGrid(*luminaire, CurvePeak(curve))) {
    if (!ReadTurnedCurve(*luminaire, *grid, turned)) return false;
  } else {
    CurveFromTable(*tilted, turned);
  }
  table = *tilted;
  curve = std::move(turned);
  return true;
}

}  // namespace zo
