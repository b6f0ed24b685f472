/*
 * Samples the curve plane by plane into the table, then takes the value count and extremes from
 * each finished plane, so a plane's intensities must be filled before those are computed.
 */
#include "photometry/TableFromCurve.h"

#include <algorithm>

#include "photometry/CurveIntensity.h"

namespace zo {

void TableFromCurve(const TCurveHeader& curve, TIntensityTable& table) {
  int planes = curve.PlaneCount >= 1 && curve.PlaneCount <= kMaxTablePlanes ? curve.PlaneCount : curve.SectionCount;
  if (planes == 2) planes = 4;
  table.PhotometryType = curve.PhotometryType;
  table.GridFlags = 0;
  table.SymmetryCode = SymmetryCodeFromKind(curve.SymmetryKind);
  table.CatalogueFlux = curve.CatalogueFlux;
  table.PlaneCount = planes;
  for (int p = 1; p <= planes; ++p) {
    const auto pi = static_cast<std::size_t>(p - 1);
    const double c = (p - 1) * 360.0 / planes;
    TIntensityPlane& plane = table.Intensities[pi];
    // A direction the curve cannot give is stored as 0 and so counts as dark below.
    for (int g = 0; g < kTableGammaCount; ++g)
      plane[static_cast<std::size_t>(g)] = TryCurveIntensity(curve, c, g, 0).value_or(0);
    // Among equal values this finds the first smallest but the last largest, and the positions
    // below follow that.
    const auto [smallest, largest] = std::minmax_element(plane.begin(), plane.end());
    const auto lastLit = std::find_if(plane.rbegin(), plane.rend(), [](double v) { return v > 0; });
    table.GammaSteps[pi] = 1;
    table.PlaneAngles[pi] = c;
    // If gamma 40 is the last lit value the count is 41; a wholly dark plane gives 0.
    table.ValueCounts[pi] = static_cast<std::uint8_t>(plane.rend() - lastLit);
    table.MinValues[pi] = *smallest;
    table.MaxValues[pi] = *largest;
    table.MinPositions[pi] = static_cast<double>(smallest - plane.begin());
    table.MaxPositions[pi] = static_cast<double>(largest - plane.begin());
  }
}

}  // namespace zo
