#include "photometry/OrientCurve.h"

#include <cmath>
#include <memory>
#include <optional>

#include "photometry/CurveIntensity.h"
#include "photometry/SampleTiltedTable.h"

namespace zo {
namespace {

// The curve rebuilt from the tilted table: every plane a section.
void TakeTablePlanes(const TIntensityTable& table, TCurveHeader& curve) {
  const int count = table.PlaneCount;
  ResizeCurveSections(count, curve);
  curve.GridFlags = 0;
  curve.SymmetryKind = 0;
  curve.SectionCount = curve.PlaneCount = curve.StoredPlaneCount = count;
  curve.PlaneSpacing = 360.0 / count;
  curve.GammaStep = 1;
  curve.MaxValueCount = TCurveData::kEntryCount;
  for (int i = 1; i <= count; ++i) {
    const auto p = static_cast<std::size_t>(i - 1);
    TCurveSection& section = *curve.Section(i);
    section.ValueCount = TCurveData::kEntryCount;
    section.GammaStep = 1;
    section.PlaneAngle = table.PlaneAngles[p];
    section.MaxValue = table.MaxValues[p];
    section.MinValue = table.MinValues[p];
    section.MaxPosition = table.MaxPositions[p];
    section.MinPosition = table.MinPositions[p];
    for (int k = 0; k < kTableGammaCount; ++k) {
      section.Data.SetAngle(k, k);
      section.Data.SetValue(k, table.Intensities[p][static_cast<std::size_t>(k)]);
    }
  }
}

}  // namespace

bool OrientCurve(TCurveHeader& curve, TIntensityTable& table, double azimuth, double inclination) {
  if (std::fabs(azimuth) < 1e-8 && std::fabs(inclination) < 1e-8) return true;
  if (curve.SectionCount < 1 || curve.SectionCount > kMaxCurveSections ||
      curve.SectionCount > static_cast<int>(curve.Sections.size()))
    return false;
  for (int s = 1; s <= curve.SectionCount; ++s) {
    if (!(curve.Section(s)->GammaStep > 0)) return false;
  }

  auto tilted = std::make_unique<TIntensityTable>(table);
  const bool sampled = SampleTiltedTable(
      azimuth, inclination, TiltedPlaneCount(curve.PlaneCount),
      [&](double c, double gamma, double& value) {
        const std::optional<double> read = TryCurveIntensity(curve, c, gamma, 0);
        value = read.value_or(0);
        return read.has_value();
      },
      *tilted);
  if (!sampled) return false;
  TakeTablePlanes(*tilted, curve);
  table = *tilted;
  return true;
}

}  // namespace zo
