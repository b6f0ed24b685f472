/*
 * Turns a curve with stored plane and gamma angles into a regular grid. Angles and values are
 * first copied into local arrays once the counts have been checked, and each grid point is then
 * interpolated from those arrays. The output arguments are written after the last check, so a
 * refusal leaves them as they were.
 */
#include "photometry/ResampleCurveToGrid.h"

#include <algorithm>
#include <vector>

#include "photometry/IrregularGrid.h"

namespace zo {
namespace {

constexpr int kGridPlanes = 72;

}  // namespace

bool ResampleCurveToGrid(const TCurveHeader& curve, TIntensityGrid& grid, int& planeCount) {
  const int n = curve.SectionCount;
  if (n < 1 || n > kMaxCurveSections || n > static_cast<int>(curve.Sections.size())) return false;
  const TCurveSection& last = *curve.Section(n);
  const int m = last.ValueCount;
  if (m < 1 || m > TCurveData::kEntryCount) return false;

  std::vector<double> planeAngles(static_cast<std::size_t>(n));
  std::vector<double> gammaAngles(static_cast<std::size_t>(m));
  // Values of section r at entry j; entries past a section's own count stay 0.
  std::vector<TIntensityPlane> values(static_cast<std::size_t>(n), TIntensityPlane{});
  for (int r = 1; r <= n; ++r) {
    const TCurveSection& section = *curve.Section(r);
    planeAngles[static_cast<std::size_t>(r - 1)] = section.PlaneAngle;
    const int count = std::min<int>(section.ValueCount, TCurveData::kEntryCount);
    for (int j = 0; j < count; ++j)
      values[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(j)] = section.Data.Value(j);
  }
  for (int j = 0; j < m; ++j) gammaAngles[static_cast<std::size_t>(j)] = last.Data.Angle(j);

  planeCount = kGridPlanes;
  grid = {};
  // The accessors take indices from 1, as sections are counted, and shift them to the 0-based
  // elements of the arrays.
  const auto planeAngle = [&](int i) { return planeAngles[static_cast<std::size_t>(i - 1)]; };
  const auto gammaAngle = [&](int j) { return gammaAngles[static_cast<std::size_t>(j - 1)]; };
  const auto value = [&](int i, int j) {
    return values[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
  };
  for (int r = 1; r <= kGridPlanes; ++r) {
    // Row 1 lies at 0°, row 2 at 5° and row 72 at 355°; 360° gets no row because it is the first
    // plane again.
    const double c = (r - 1) * 360.0 / kGridPlanes;
    for (int g = 0; g < kTableGammaCount; ++g) {
      grid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(g)] =
          InterpolateIrregularGrid(n, m, g, c, planeAngle, gammaAngle, value);
    }
  }
  return true;
}

}  // namespace zo
