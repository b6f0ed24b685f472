#include "photometry/CurvePeak.h"

#include <algorithm>
#include <cmath>

#include "photometry/IntensityCheck.h"

namespace zo {
namespace {

// The C angle at which the regular lookup reads section i (1-based): the
// half kept about C90-C270 starts at the plane of C270.
double RegularPlaneAngle(const TCurveHeader& curve, int i) {
  if (curve.SectionCount == 1 || curve.SymmetryKind == 1) return 0;
  const double first = curve.SymmetryKind == 3 ? 3 * (curve.PlaneCount / 4) * curve.PlaneSpacing : 0;
  return std::fmod(first + (i - 1) * curve.PlaneSpacing, 360.0);
}

}  // namespace

std::optional<TCurvePeak> CurvePeak(const TCurveHeader& curve) {
  const int n = std::min<int>(curve.SectionCount, static_cast<int>(curve.Sections.size()));
  const TCurveSection* first = curve.Section(1);
  if (n < 1 || first == nullptr) return std::nullopt;
  // The lookup's own choice between the two readings.
  const bool byAngles = curve.GammaStep < 1e-8 || curve.GridFlags != 0;

  std::optional<TCurvePeak> peak;
  for (int i = 1; i <= n; ++i) {
    const TCurveSection& section = *curve.Section(i);
    // Read by angles, every section has the gamma angles of section 1.
    const int count = std::min<int>(
        {section.ValueCount, byAngles ? first->ValueCount : section.ValueCount, TCurveData::kEntryCount});
    for (int k = 0; k < count; ++k) {
      const double gamma = byAngles ? first->Data.Angle(k) : k * curve.GammaStep;
      const double value = LitIntensity(section.Data.Value(k));
      if (gamma > 180 || (peak && !(value > peak->Value))) continue;
      peak = TCurvePeak{{byAngles ? section.PlaneAngle : RegularPlaneAngle(curve, i), gamma}, value};
    }
  }
  return peak;
}

}  // namespace zo
