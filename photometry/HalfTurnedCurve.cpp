/*
 * Builds the turned curve by moving stored values to new angles instead of interpolating.
 * MirroredPlane asks the luminaire where each stored plane lands, the planes are put in order of
 * their new angles, and each section is filled with its plane's values in reverse gamma order. The
 * work is done on a copy, and a refusal at one of the checks gives nullopt.
 */
#include "photometry/HalfTurnedCurve.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "photometry/StoredCurveGrid.h"
#include "photometry/TiltedLuminaire.h"

namespace zo {
namespace {

// A placed C angle within this of where the mirror puts it is the mirror's.
constexpr double kSameDirection = 1e-6;
// Placed angles are kept to a millionth of a degree, the finest a file writes.
constexpr double kAngleUnit = 1e6;

double Kept(double degrees) {
  // Rounding can lift an angle just below a full turn to 360 itself: 359.9999999 becomes 360 and
  // is folded to 0, so that plane sorts first.
  const double kept = std::round(degrees * kAngleUnit) / kAngleUnit;
  return kept >= 360 ? kept - 360 : kept;
}

// The remainder lies within -180..180, so 180, -180 and 540 all count as half-turns.
bool IsHalfTurn(double inclination) { return std::fabs(std::fabs(std::remainder(inclination, 360.0)) - 180) < 1e-9; }

// The placed C of the luminaire's own plane c; nullopt when the turn does not
// land the plane's directions on their mirror images in one placed plane.
std::optional<double> MirroredPlane(const TTiltedLuminaire& luminaire, double c) {
  // The direction at gamma 90 gives the plane's new C. Those at 30 and 150 must share that C and
  // land at 150 and 30; the remainder lets angles on either side of 0° count as close.
  const TCGammaDegrees level = luminaire.Placed(c, 90);
  for (const double gamma : {30.0, 150.0}) {
    const TCGammaDegrees placed = luminaire.Placed(c, gamma);
    const double apart = std::fabs(std::remainder(placed.C - level.C, 360.0));
    if (apart > kSameDirection || std::fabs(placed.Gamma - (180 - gamma)) > kSameDirection) return std::nullopt;
  }
  return Kept(level.C);
}

}  // namespace

std::optional<TCurveHeader> HalfTurnedCurve(const TCurveHeader& curve, double azimuth, double inclination) {
  if (!IsHalfTurn(inclination)) return std::nullopt;
  const std::optional<TAngleGrid> stored = StoredCurveGrid(curve);
  const std::optional<TTiltedLuminaire> luminaire =
      TTiltedLuminaire::Make(azimuth, inclination, [](double, double, double&) { return false; });
  if (!stored || !luminaire) return std::nullopt;
  const std::size_t planes = stored->C.size();
  const std::size_t count = stored->Gamma.size();
  if (planes < 1 || planes > static_cast<std::size_t>(kMaxCurveSections) || count < 1 ||
      count > static_cast<std::size_t>(TCurveData::kEntryCount))
    return std::nullopt;

  std::vector<double> placed;
  for (const double c : stored->C) {
    const std::optional<double> mirrored = MirroredPlane(*luminaire, c);
    if (!mirrored) return std::nullopt;
    // A single plane goes to C0 wherever it lands, and is marked below with kind 1, the rotational
    // one.
    placed.push_back(planes == 1 ? 0.0 : *mirrored);
  }
  // The turn can change the order of the planes, so their indices are sorted by placed angle;
  // angles and values are then both fetched through the same index and stay paired.
  std::vector<std::size_t> order(planes);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::ranges::sort(order, {}, [&](std::size_t p) { return placed[p]; });

  TCurveHeader turned = curve;
  if (!ResizeCurveSections(static_cast<int>(planes), turned)) return std::nullopt;
  turned.GridFlags = kUnevenPlanes | kNoCommonGammaStep;
  turned.SymmetryKind = planes == 1 ? 1 : 0;
  turned.SectionCount = turned.PlaneCount = turned.StoredPlaneCount = static_cast<int>(planes);
  turned.PlaneSpacing = 0;
  turned.GammaStep = 0;
  turned.MaxValueCount = static_cast<int>(count);
  for (std::size_t i = 0; i < planes; ++i) {
    TCurveSection& section = *turned.Section(static_cast<int>(i + 1));
    const std::vector<double>& values = stored->Values[order[i]];
    section.PlaneAngle = placed[order[i]];
    section.ValueCount = static_cast<std::uint8_t>(count);
    for (std::size_t k = 0; k < count; ++k) {
      // Reading from the last gamma back keeps the new angles ascending: stored 0, 45, 90 become
      // 90, 135, 180, and the value stored at 90 comes first.
      const std::size_t from = count - 1 - k;
      const double value = values[from];
      const int entry = static_cast<int>(k);
      section.Data.SetAngle(entry, 180 - stored->Gamma[from]);
      section.Data.SetValue(entry, value);
      if (k == 0 || value < section.MinValue) section.MinValue = value, section.MinPosition = entry;
      if (k == 0 || value > section.MaxValue) section.MaxValue = value, section.MaxPosition = entry;
    }
  }
  return turned;
}

}  // namespace zo
