/*
 * Turns an intensity table into a regular curve, header first and then section by section,
 * overwriting what the curve held in its sections.
 */
#include "photometry/CurveFromTable.h"

namespace zo {

void CurveFromTable(const TIntensityTable& table, TCurveHeader& curve) {
  const int count = table.PlaneCount;
  // Zeroes the old sections too, so nothing of the previous curve survives in them; header fields
  // not assigned here, such as CatalogueFlux, keep their values.
  ResizeCurveSections(count, curve);
  curve.GridFlags = 0;
  curve.SectionCount = curve.PlaneCount = count;
  curve.SymmetryKind = SymmetryKindFromCode(table.SymmetryCode);
  // Needs the kind set just above: 24 planes of kind 2 give 13, while SectionCount stays 24.
  curve.StoredPlaneCount = PlanesForSymmetry(count, curve.SymmetryKind);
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

}  // namespace zo
