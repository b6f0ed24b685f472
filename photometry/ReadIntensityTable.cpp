#include "photometry/ReadIntensityTable.h"

#include <cmath>

#include "photometry/CurveExtremes.h"
#include "photometry/CurveRecordCheck.h"
#include "photometry/IntensityCheck.h"
#include "photometry/OrientIntensityTable.h"
#include "photometry/ProcessCurveData.h"
#include "photometry/StoredGammaAngles.h"
#include "photometry/TableFromCurve.h"
#include "photometry/UnfoldSymmetricPlanes.h"

namespace zo {
namespace {

std::optional<TVariant> Value(const TCurveRow& row, std::string_view name) {
  std::optional<TVariant> value = row.Field(name);
  if (value && value->IsNull()) return std::nullopt;
  return value;
}

// One section row into plane i; false stops the load.
bool ReadPlane(const TCurveRow& curveRow, TCurveSectionRows& row, const TCurveLoadOptions& options, double factor,
               TIntensityTable& table, TCurveHeader& scratch, TIntensityCheck& check) {
  const std::optional<TVariant> number = Value(row, "Numero sezione");
  if (!number) return true;
  const std::int64_t i = number->AsInteger();
  if (i < 1 || i > kMaxTablePlanes) return true;
  const auto p = static_cast<std::size_t>(i - 1);

  const std::optional<TVariant> valueCount = Value(row, "Numero valori");
  const std::int64_t count = valueCount ? valueCount->AsInteger() : 0;
  // A plane holds 181 values: a larger count would read past the block.
  if (count < 1 || count > kTableGammaCount) return false;
  table.ValueCounts[p] = static_cast<std::uint8_t>(count);
  const double step = Value(row, "Passo") ? Value(row, "Passo")->AsFloat() : 0;
  table.GammaSteps[p] = table.PlaneCount <= 1 && step < 1 ? 1 : step;
  const std::optional<TVariant> angle = row.Field("Angolo sezione");
  table.PlaneAngles[p] = angle && !angle->IsNull() ? angle->AsFloat() : 0;

  const std::optional<TCurveData> data = ReadCurveBlob(curveRow, row);
  if (!data) return false;
  for (int k = 0; k < count; ++k) check.Add(data->Value(k));
  if (check.Fault() == TIntensityFault::OutOfRange) return false;
  if (TCurveSection* section = scratch.Section(static_cast<int>(i))) {
    section->Data = *data;
    section->ValueCount = table.ValueCounts[p];
    // The record is checked, and read by its angles, as stored.
    section->GammaStep = step;
    section->PlaneAngle = table.PlaneAngles[p];
  }
  if (!angle) return true;

  TSectionExtremes found;
  for (int k = 0; k < count; ++k) {
    const double v = data->Value(k);
    table.Intensities[p][static_cast<std::size_t>(k)] = v;
    if (k == 0 || v < found.Smallest) found.Smallest = v, found.SmallestAt = k;
    if (k == 0 || v > found.Largest) found.Largest = v, found.LargestAt = k;
  }
  const TExtremeChanges stored = CompareStoredExtremes(row, found, 0.01);
  if (options.UpdateExtremes && !stored.Changes.empty()) row.WriteFields(stored.Changes);
  if (!stored.Complete) return true;
  table.MinValues[p] = found.Smallest * factor;
  table.MaxValues[p] = found.Largest * factor;
  table.MinPositions[p] = found.SmallestAt;
  table.MaxPositions[p] = found.LargestAt;
  return true;
}

// How much of the circle the sections store: the symmetry kind (the turn
// letter before the looked-up one) and the C-planes over the full circle.
struct TStoredLayout {
  int SymmetryKind = 0;
  bool KindFromLetter = false;
  int PlaneCount = 0;
  double Spacing = 0;  // "Distanza piani"
};

std::optional<TStoredLayout> StoredLayout(const TCurveRow& curveRow, TCurveLookups& lookups, int sectionCount) {
  const std::optional<TVariant> key = curveRow.Field("Indicatore simmetria");
  const std::optional<TVariant> spacing = curveRow.Field("Distanza piani");
  if (!key || !spacing) return std::nullopt;
  const std::optional<TVariant> letter = Value(curveRow, "Ribaltamento");
  std::optional<std::int64_t> kind = SymmetryKindOfLetter(letter ? TrimToString(letter->AsString()) : "");
  const bool fromLetter = kind.has_value();
  if (!kind) kind = lookups.SymmetryKind(*key);
  if (!kind || *kind < 0 || *kind > 4) return std::nullopt;
  TStoredLayout layout{static_cast<int>(*kind), fromLetter, sectionCount, spacing->IsNull() ? 0 : spacing->AsFloat()};
  if (std::fabs(layout.Spacing) >= 1e-8) layout.PlaneCount = PlanesFromStep(sectionCount, layout.Spacing);
  return layout;
}

// A regular curve whose sections store only part of the circle for its
// symmetry: the planes of the whole circle are read from the sections through
// the curve's folding, as the curve loader does, with the extremes scaled
// like those of a stored plane.
void ExpandStoredPlanes(const TStoredLayout& layout, double factor, TCurveHeader& scratch, TIntensityTable& table) {
  const int stored = PlanesForSymmetry(layout.PlaneCount, layout.SymmetryKind);
  if (layout.SymmetryKind == 0 || stored != scratch.SectionCount || stored >= layout.PlaneCount) return;
  const double step = table.GammaSteps[0];
  if (!(step > 1e-8)) return;
  scratch.SymmetryKind = static_cast<std::uint8_t>(layout.SymmetryKind);
  scratch.PlaneCount = layout.PlaneCount;
  scratch.StoredPlaneCount = stored;
  scratch.PlaneSpacing = 360.0 / layout.PlaneCount;
  scratch.GammaStep = step;
  scratch.GridFlags = 0;
  const std::int32_t type = table.PhotometryType;
  const double flux = table.CatalogueFlux;
  TableFromCurve(scratch, table);
  table.PhotometryType = type;
  table.CatalogueFlux = flux;
  for (int p = 0; p < table.PlaneCount; ++p) {
    table.MinValues[static_cast<std::size_t>(p)] *= factor;
    table.MaxValues[static_cast<std::size_t>(p)] *= factor;
  }
}

// An irregular record, mirrored over the circle, gives the table its
// sections at their own angles; the table is then re-sampled onto the
// regular grid through those angles (ProcessCurveData).
void TakeSections(const TCurveHeader& curve, TIntensityTable& table) {
  table.GridFlags = curve.GridFlags;
  table.PlaneCount = curve.SectionCount;
  for (int i = 1; i <= curve.SectionCount; ++i) {
    const auto p = static_cast<std::size_t>(i - 1);
    const TCurveSection& section = *curve.Section(i);
    table.ValueCounts[p] = section.ValueCount;
    table.GammaSteps[p] = section.GammaStep;
    table.PlaneAngles[p] = section.PlaneAngle;
    table.Intensities[p] = {};
    for (int k = 0; k < section.ValueCount; ++k) table.Intensities[p][static_cast<std::size_t>(k)] = section.Data.Value(k);
  }
}

// The curve loader's record check on the sections as read.
bool HoldsTogether(const TStoredLayout& layout, TCurveHeader& scratch) {
  scratch.SymmetryKind = static_cast<std::uint8_t>(layout.SymmetryKind);
  scratch.PlaneSpacing = layout.Spacing;
  scratch.PlaneCount = layout.PlaneCount;
  const bool uneven = std::fabs(layout.Spacing) < 1e-8 && scratch.SectionCount >= 2;
  scratch.StoredPlaneCount = uneven ? scratch.SectionCount : PlanesForSymmetry(layout.PlaneCount, layout.SymmetryKind);
  return layout.PlaneCount > 0 && CheckCurveSections(scratch) && !CheckCurveRecord(scratch);
}

}  // namespace

bool ReadIntensityTable(const TCurveRow& curveRow, TCurveSectionRows& sections, TCurveLookups& lookups,
                        const TCurveLoadOptions& options, TIntensityTable& table) {
  table.Intensities = TIntensityGrid{};
  table.GridFlags = 0;
  table.SymmetryCode = 0;
  const std::optional<TVariant> type = Value(curveRow, "Tipo fotometrica");
  const std::optional<TVariant> planes = Value(curveRow, "Numero sezioni");
  const std::optional<TVariant> flux = Value(curveRow, "Flusso catalogo");
  const std::optional<TVariant> id = Value(curveRow, "Id");
  if (!type || !planes || !flux || !id) return false;
  const std::int64_t planeCount = planes->AsInteger();
  // The table holds at most 360 planes.
  if (planeCount < 1 || planeCount > kMaxTablePlanes) return false;
  table.PhotometryType = static_cast<std::int32_t>(type->AsInteger());
  table.PlaneCount = static_cast<std::int32_t>(planeCount);
  std::optional<TCurveHeader> scratch = AllocCurve(table.PlaneCount);
  table.CatalogueFlux = flux->AsFloat();
  if (!(table.CatalogueFlux >= 1e-8)) return false;
  const double factor = options.KeepUnits ? 1 : table.CatalogueFlux / 1000;

  const std::optional<TStoredLayout> layout = StoredLayout(curveRow, lookups, table.PlaneCount);
  if (!layout) return false;

  if (!sections.SelectCurve(*id)) return false;
  TIntensityCheck check;
  do {
    if (!ReadPlane(curveRow, sections, options, factor, table, *scratch, check)) return false;
  } while (sections.Next());
  // Values that are not light, and records that do not hold together, are
  // refused as the curve loader refuses them.
  if (check.Fault() != TIntensityFault::None || !HoldsTogether(*layout, *scratch)) return false;
  // A symmetry folds the stored planes as on the curve loader's path.
  ReadAtStoredGammaAngles(*scratch);
  if (UnfoldSymmetricPlanes(*scratch, layout->KindFromLetter)) return false;
  if (scratch->GridFlags != 0) {
    TakeSections(*scratch, table);
  } else {
    ExpandStoredPlanes(*layout, factor, *scratch, table);
  }

  std::optional<TCurveFilterFields> filters;
  if (options.ApplyFilters && curveRow.Field("Filtro")) {
    const std::optional<TVariant> letter = Value(curveRow, "Ribaltamento");
    filters = TCurveFilterFields{Value(curveRow, "Filtro") ? static_cast<int>(Value(curveRow, "Filtro")->AsInteger()) : 0,
                                 letter ? TrimToString(letter->AsString()) : "",
                                 Value(curveRow, "FLDF001") ? Value(curveRow, "FLDF001")->AsFloat() : 0};
  }
  ProcessCurveData(filters, table, *scratch, factor * options.Multiplier, TCurveProcessing::TableToCurve, 0);
  return OrientIntensityTable(table, options.Azimuth, options.Inclination);
}

}  // namespace zo
