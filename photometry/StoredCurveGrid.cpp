/*
 * Lists a curve's plane angles, gamma angles and values as one grid. Curves with grid flags set
 * are copied section by section, while the others have their angles computed from counts and steps
 * and their values read through TryCurveIntensity. Both ways end in the same check of the angle
 * order.
 */
#include "photometry/StoredCurveGrid.h"

#include <algorithm>

#include "photometry/CurveIntensity.h"
#include "photometry/IntensityCheck.h"

namespace zo {
namespace {

std::optional<TAngleGrid> IrregularGrid(const TCurveHeader& curve) {
  const TCurveSection* first = curve.Section(1);
  const int count = std::min<int>(first->ValueCount, TCurveData::kEntryCount);
  TAngleGrid grid;
  for (int j = 0; j < count; ++j) grid.Gamma.push_back(first->Data.Angle(j));
  for (int i = 1; i <= curve.SectionCount; ++i) {
    const TCurveSection* section = curve.Section(i);
    if (section == nullptr) return std::nullopt;
    grid.C.push_back(section->PlaneAngle);
    std::vector<double>& plane = grid.Values.emplace_back();
    for (int j = 0; j < count; ++j) plane.push_back(LitIntensity(section->Data.Value(j)));
  }
  return grid;
}

std::optional<TAngleGrid> RegularGrid(const TCurveHeader& curve) {
  TAngleGrid grid;
  // Angles are multiplied out rather than summed, so rounding does not build up: 19 values with
  // step 5 run from 0 to 90.
  for (int j = 0; j < curve.MaxValueCount; ++j) grid.Gamma.push_back(j * curve.GammaStep);
  const bool onePlane = curve.SymmetryKind == 1 || curve.SectionCount == 1 || curve.PlaneCount <= 1;
  const int planes = onePlane ? 1 : curve.PlaneCount;
  for (int i = 0; i < planes; ++i) {
    // With 24 planes the spacing is 15° and the last plane lies at 345°.
    const double c = i * 360.0 / planes;
    grid.C.push_back(c);
    std::vector<double>& plane = grid.Values.emplace_back();
    for (const double gamma : grid.Gamma) {
      const std::optional<double> value = TryCurveIntensity(curve, c, gamma, 0);
      if (!value) return std::nullopt;
      plane.push_back(*value);
    }
  }
  return grid;
}

}  // namespace

std::optional<TAngleGrid> StoredCurveGrid(const TCurveHeader& curve) {
  if (curve.SectionCount < 1 || curve.SectionCount > static_cast<int>(curve.Sections.size())) return std::nullopt;
  const std::optional<TAngleGrid> grid = curve.GridFlags != 0 ? IrregularGrid(curve) : RegularGrid(curve);
  // Equal neighbouring angles pass this test, and so does an empty gamma list, so callers that use
  // the last gamma must check for one first.
  if (!grid || !std::ranges::is_sorted(grid->C) || !std::ranges::is_sorted(grid->Gamma)) return std::nullopt;
  return grid;
}

}  // namespace zo
