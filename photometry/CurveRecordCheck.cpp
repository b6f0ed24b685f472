#include "photometry/CurveRecordCheck.h"

#include <cmath>

#include "photometry/ReadCurveRecords.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

constexpr double kAngleTolerance = 1e-6;
// A gamma angle as another program may have rounded it: a twentieth of a degree.
constexpr double kWrittenAngleTolerance = 0.05;

std::string Degrees(double angle) { return FormatGeneral(angle) + "°"; }

std::string SectionName(int i, int n) { return "section " + std::to_string(i) + " of " + std::to_string(n); }

std::optional<TCurveRecordFault> MissingSection(const TCurveHeader& curve) {
  for (int i = 1; i <= curve.SectionCount; ++i) {
    // The loader refuses a row without values, so a section without any was never read.
    if (curve.Section(i)->ValueCount == 0)
      return TCurveRecordFault{kCurveBadSections, SectionName(i, curve.SectionCount) + " has no row"};
  }
  return std::nullopt;
}

// A regular grid places plane i at (i - 1) times the spacing and value k at k
// times the section's step.
std::optional<TCurveRecordFault> RegularGridFault(const TCurveHeader& curve) {
  const int n = curve.SectionCount;
  if (n > 1 && n < curve.StoredPlaneCount)
    return TCurveRecordFault{kCurveBadSections, std::to_string(n) + " sections where the spacing " +
                                                    Degrees(curve.PlaneSpacing) + " and the symmetry keep " +
                                                    std::to_string(curve.StoredPlaneCount)};
  for (int i = 1; i <= n; ++i) {
    const TCurveSection& section = *curve.Section(i);
    if (!(section.GammaStep > 0))
      return TCurveRecordFault{kCurveBadSectionData,
                               SectionName(i, n) + " has the gamma step " + Degrees(section.GammaStep)};
    const double last = (section.ValueCount - 1) * section.GammaStep;
    if (last > 180 + kAngleTolerance)
      return TCurveRecordFault{kCurveBadSectionData, SectionName(i, n) + " holds " +
                                                         std::to_string(section.ValueCount) + " values of " +
                                                         Degrees(section.GammaStep) + ", up to gamma " +
                                                         Degrees(last)};
  }
  return std::nullopt;
}

// The first section whose C angle does not rise from the one before, 0 when
// all rise. The half about C90-C270 may also run from C270 through C0 to C90.
int PlaneOutOfOrder(const TCurveHeader& curve) {
  const auto firstFault = [&](double from) {
    const auto key = [&](int s) { return std::fmod(curve.Section(s)->PlaneAngle - from + 360, 360.0); };
    for (int i = 2; i <= curve.SectionCount; ++i)
      if (!(key(i) > key(i - 1))) return i;
    return 0;
  };
  const int fromC0 = firstFault(0);
  return fromC0 != 0 && curve.SymmetryKind == 3 && firstFault(270) == 0 ? 0 : fromC0;
}

// An irregular grid reads every section at the gamma angles of section 1 and
// finds planes by their angles: both must rise, within their ranges.
std::optional<TCurveRecordFault> IrregularGridFault(const TCurveHeader& curve) {
  const int n = curve.SectionCount;
  const TCurveSection& first = *curve.Section(1);
  for (int i = 1; i <= n; ++i) {
    const TCurveSection& section = *curve.Section(i);
    if (section.ValueCount != first.ValueCount)
      return TCurveRecordFault{kCurveBadSectionData, SectionName(i, n) + " holds " +
                                                         std::to_string(section.ValueCount) + " values, section 1 " +
                                                         std::to_string(first.ValueCount)};
    for (int k = 0; k < section.ValueCount; ++k) {
      const double gamma = section.Data.Angle(k);
      const bool rising = k == 0 || gamma > section.Data.Angle(k - 1);
      if (!(gamma >= 0 && gamma <= 180) || !rising || std::fabs(gamma - first.Data.Angle(k)) > kAngleTolerance)
        return TCurveRecordFault{kCurveBadSectionData, SectionName(i, n) + ": gamma angle " + Degrees(gamma) +
                                                           " of value " + std::to_string(k + 1) +
                                                           " is out of order, outside 0..180° or not that of "
                                                           "section 1"};
    }
    const double c = section.PlaneAngle;
    if (!(c >= 0 && c < 360))
      return TCurveRecordFault{kCurveBadPlaneSpacing,
                               SectionName(i, n) + ": C angle " + Degrees(c) + " is out of order or outside 0..360°"};
  }
  if (const int i = PlaneOutOfOrder(curve); i != 0)
    return TCurveRecordFault{kCurveBadPlaneSpacing, SectionName(i, n) + ": C angle " +
                                                        Degrees(curve.Section(i)->PlaneAngle) +
                                                        " is out of order or outside 0..360°"};
  return std::nullopt;
}

// A symmetry keeps the planes between its mirror planes: the planes of a
// regular grid from C0 must fall on them (C0 and C180; C90 and C270), or
// the file's reader cannot mirror them.
std::optional<TCurveRecordFault> SymmetryFault(const TCurveHeader& curve) {
  if (curve.SectionCount < 2 || curve.PlaneSpacing <= 0) return std::nullopt;
  const int multiple = curve.SymmetryKind == 3 || curve.SymmetryKind == 4 ? 4 : curve.SymmetryKind == 2 ? 2 : 1;
  if (curve.PlaneCount % multiple == 0) return std::nullopt;
  return TCurveRecordFault{kCurveBadSections, std::to_string(curve.PlaneCount) + " planes of " +
                                                  Degrees(curve.PlaneSpacing) + " are not a multiple of " +
                                                  std::to_string(multiple) + " as symmetry " +
                                                  std::to_string(curve.SymmetryKind) + " needs"};
}

// A section's step places value k at k steps; a data block that carries its
// gamma angles must say the same, or the record reads one way by its step
// and another by its angles. A block whose angles are all 0 carries none.
std::optional<TCurveRecordFault> StepAngleFault(const TCurveHeader& curve) {
  for (int i = 1; i <= curve.SectionCount; ++i) {
    const TCurveSection& section = *curve.Section(i);
    if (std::fabs(section.GammaStep) < 1e-8) continue;
    bool carriesAngles = false;
    for (int k = 0; k < section.ValueCount && !carriesAngles; ++k) carriesAngles = section.Data.Angle(k) != 0;
    for (int k = 0; carriesAngles && k < section.ValueCount; ++k) {
      const double stepped = k * section.GammaStep;
      if (std::fabs(section.Data.Angle(k) - stepped) > kWrittenAngleTolerance)
        return TCurveRecordFault{kCurveBadSectionData, SectionName(i, curve.SectionCount) + ": the gamma step " +
                                                           Degrees(section.GammaStep) + " puts value " +
                                                           std::to_string(k + 1) + " at gamma " + Degrees(stepped) +
                                                           ", its data block at " + Degrees(section.Data.Angle(k))};
    }
  }
  return std::nullopt;
}

// Values at a single gamma angle span no solid angle: the record carries no flux.
std::optional<TCurveRecordFault> NoFluxFault(const TCurveHeader& curve) {
  if (curve.MaxValueCount >= 2) return std::nullopt;
  return TCurveRecordFault{kCurveNoLight, "every section holds a single value: the record carries no flux"};
}

// Planes a spacing apart close the circle only when the spacing divides it.
std::optional<TCurveRecordFault> SpacingFault(const TCurveHeader& curve) {
  if (curve.SectionCount < 2 || curve.PlaneSpacing <= 0) return std::nullopt;
  const double planes = 360.0 / curve.PlaneSpacing;
  if (std::fabs(planes - std::round(planes)) <= kAngleTolerance) return std::nullopt;
  return TCurveRecordFault{kCurveBadPlaneSpacing,
                           "the plane spacing " + Degrees(curve.PlaneSpacing) + " does not divide 360°"};
}

}  // namespace

std::optional<TCurveRecordFault> CheckCurveRecord(const TCurveHeader& curve) {
  if (auto fault = MissingSection(curve)) return fault;
  if (auto fault = SpacingFault(curve)) return fault;
  if (auto fault = SymmetryFault(curve)) return fault;
  if (auto fault = NoFluxFault(curve)) return fault;
  if (auto fault = curve.GridFlags == 0 ? RegularGridFault(curve) : IrregularGridFault(curve)) return fault;
  return StepAngleFault(curve);
}

}  // namespace zo
