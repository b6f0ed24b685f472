#include "photometry/TurnedCurveGrid.h"

#include <cmath>
#include <utility>

namespace zo {
namespace {

// Grid angles are written with this many steps to the degree.
constexpr double kStepsPerDegree = 1e5;
constexpr double kSameAngle = 1e-9;
// How far off the axis a peak stored on it is looked for when the planes
// hold different values there: on the axis itself the first plane is read,
// and the frame reads directions within 0.0081° of the axis as on it.
constexpr double kOffAxis = 0.02;
constexpr int kPlanes = 360;
constexpr int kGammaAngles = TCurveData::kEntryCount;

double Rounded(double degrees) { return std::round(degrees * kStepsPerDegree) / kStepsPerDegree; }

// The fraction of a degree past the whole ones, 0 when it rounds to none.
double Phase(double degrees) {
  const double phase = Rounded(degrees - std::floor(degrees));
  return phase < kSameAngle || phase > 1 - kSameAngle ? 0.0 : phase;
}

// Where the luminaire shows the stored peak, and whether that is off the axis.
std::pair<TCGammaDegrees, bool> PlacedPeak(const TTiltedLuminaire& luminaire, const TCurvePeak& peak) {
  const TCGammaDegrees own = peak.Direction;
  const TCGammaDegrees placed = luminaire.Placed(own.C, own.Gamma);
  const bool onAxis = own.Gamma <= kSameAngle || own.Gamma >= 180 - kSameAngle;
  double read = 0;
  if (!onAxis || !luminaire.Read(placed.C, placed.Gamma, read) || read >= peak.Value) return {placed, false};
  return {luminaire.Placed(own.C, own.Gamma < 90 ? kOffAxis : 180 - kOffAxis), true};
}

// Angles a degree apart through `angle` within [0, end), with 0 kept: of
// the two angles beside 0 and `end`, the one away from `angle` gives way.
std::vector<double> DegreesThrough(double angle, int end, int count) {
  const double phase = Phase(angle);
  std::vector<double> angles{0};
  for (int k = 0; k < end; ++k)
    if (k + phase > 0) angles.push_back(k + phase);
  if (angles.size() > static_cast<std::size_t>(count)) angles.erase(angle < end / 2.0 ? angles.end() - 1 : angles.begin() + 1);
  return angles;
}

void SetExtremes(TCurveSection& section) {
  for (int k = 0; k < section.ValueCount; ++k) {
    const double value = section.Data.Value(k);
    if (k == 0 || value < section.MinValue) section.MinValue = value, section.MinPosition = k;
    if (k == 0 || value > section.MaxValue) section.MaxValue = value, section.MaxPosition = k;
  }
}

}  // namespace

std::optional<TTurnedCurveGrid> TurnedCurveGrid(const TTiltedLuminaire& luminaire,
                                                const std::optional<TCurvePeak>& peak) {
  if (!peak) return std::nullopt;
  const auto [placed, offAxis] = PlacedPeak(luminaire, *peak);
  const double gamma = Rounded(placed.Gamma);
  // At an end of gamma every plane meets: only a peak whose planes differ
  // there needs a plane of its own, and no gamma angle.
  const bool atEnd = gamma <= 2 * kOffAxis || gamma >= 180 - 2 * kOffAxis;
  if (atEnd && !offAxis) return std::nullopt;
  const double cPhase = Phase(placed.C);
  const double gammaPhase = atEnd ? 0 : Phase(gamma);
  if (cPhase == 0 && gammaPhase == 0) return std::nullopt;

  TTurnedCurveGrid grid;
  grid.Planes = DegreesThrough(placed.C, 360, kPlanes);
  // Gamma ends at 180 as well as starting at 0.
  grid.Gamma = DegreesThrough(atEnd ? 0 : gamma, 180, kGammaAngles - 1);
  grid.Gamma.push_back(180);
  return grid;
}

bool ReadTurnedCurve(const TTiltedLuminaire& luminaire, const TTurnedCurveGrid& grid, TCurveHeader& curve) {
  const int planes = static_cast<int>(grid.Planes.size());
  const int count = static_cast<int>(grid.Gamma.size());
  if (planes < 2 || planes > kMaxCurveSections || count < 2 || count > kGammaAngles ||
      !ResizeCurveSections(planes, curve))
    return false;
  const bool wholePlanes = planes == kPlanes && std::fabs(grid.Planes[1] - 1) < kSameAngle;
  const bool wholeGamma = count == kGammaAngles && std::fabs(grid.Gamma[1] - 1) < kSameAngle;
  curve.GridFlags = static_cast<std::uint8_t>((wholePlanes ? 0 : kUnevenPlanes) | (wholeGamma ? 0 : kNoCommonGammaStep));
  curve.SymmetryKind = 0;
  curve.SectionCount = curve.PlaneCount = curve.StoredPlaneCount = planes;
  curve.PlaneSpacing = wholePlanes ? 360.0 / planes : 0;
  curve.GammaStep = wholeGamma ? 1 : 0;
  curve.MaxValueCount = count;
  for (int i = 1; i <= planes; ++i) {
    TCurveSection& section = *curve.Section(i);
    section.ValueCount = static_cast<std::uint8_t>(count);
    section.GammaStep = curve.GammaStep;
    section.PlaneAngle = grid.Planes[static_cast<std::size_t>(i - 1)];
    for (int k = 0; k < count; ++k) {
      const double gamma = grid.Gamma[static_cast<std::size_t>(k)];
      double value = 0;
      if (!luminaire.Read(section.PlaneAngle, gamma, value)) return false;
      section.Data.SetAngle(k, gamma);
      section.Data.SetValue(k, value);
    }
    SetExtremes(section);
  }
  return true;
}

}  // namespace zo
