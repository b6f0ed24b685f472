#include "photometry/OrientCurve.h"

#include <cmath>
#include <limits>
#include <optional>

#include "app/geometry/Angles.h"
#include "photometry/CurveIntensity.h"
#include "photometry/PhotometricPlanes.h"
#include "photometry/ResampleCurveToGrid.h"

namespace zo {
namespace {

constexpr TPoint3D kCentre{0, 0, 10};
constexpr double kRadius = 10;

// Re-samples every section of the curve along its plane as seen from the
// turned frame; nullopt when that is impossible.
std::optional<TCurveHeader> TurnedCurve(const TCurveHeader& curve, double azimuth, double inclination) {
  TPhotometricFrame frame;
  if (!InitPhotometricPlanes(kCentre, inclination, azimuth, frame)) return std::nullopt;

  TCurveHeader turned = curve;
  for (int s = 1; s <= curve.SectionCount; ++s) {
    const TCurveSection& section = *curve.Section(s);
    if (!(section.GammaStep > 0)) return std::nullopt;
    TCurveSection& target = *turned.Section(s);
    target.Data.Clear();

    double smallest = std::numeric_limits<double>::max();
    double largest = std::numeric_limits<double>::lowest();
    int k = 0;
    for (double gamma = 0; gamma <= 180 && k < TCurveData::kEntryCount; gamma += section.GammaStep, ++k) {
      const TPoint3D point = PointFromAngles(kCentre, kRadius, section.PlaneAngle, gamma);
      const TCGamma direction = DirectionToCGamma(point, kCentre, inclination, azimuth, frame);
      const std::optional<double> value =
          TryCurveIntensity(curve, direction.C * kRadToDeg, direction.Gamma * kRadToDeg, 0);
      if (!value) return std::nullopt;
      target.Data.SetAngle(k, gamma);
      target.Data.SetValue(k, *value);
      if (*value < smallest) {
        smallest = *value;
        target.MinPosition = k;
      }
      if (*value > largest) {
        largest = *value;
        target.MaxPosition = k;
      }
    }
    target.ValueCount = static_cast<std::uint8_t>(k);
    target.MinValue = smallest;
    target.MaxValue = largest;
  }
  return turned;
}

}  // namespace

bool OrientCurve(TCurveHeader& curve, TIntensityTable& table, double azimuth, double inclination) {
  if (std::fabs(azimuth) < 1e-8 && std::fabs(inclination) < 1e-8) return true;
  if (curve.SectionCount < 1 || curve.SectionCount > kMaxCurveSections ||
      curve.SectionCount > static_cast<int>(curve.Sections.size()))
    return false;

  const bool onePass = std::fabs(azimuth) <= 1e-8 || std::fabs(inclination) <= 1e-8;
  const double passes[2][2] = {{azimuth, onePass ? inclination : 0.0}, {0.0, inclination}};
  for (int pass = 0; pass < (onePass ? 1 : 2); ++pass) {
    std::optional<TCurveHeader> turned = TurnedCurve(curve, passes[pass][0], passes[pass][1]);
    if (!turned) return false;
    curve = std::move(*turned);
  }

  int planeCount = 0;
  if (!ResampleCurveToGrid(curve, table.Intensities, planeCount)) return false;
  table.PlaneCount = planeCount;
  return true;
}

}  // namespace zo
