#pragma once
// Moving a curve between its sectioned form and the intensity table: the
// filter chain named by the curve row, the regularisation of irregular curves
// onto 72 planes of 5° by 181 gamma values of 1°, and the azimuth rotation of
// an irregular curve.

#include <optional>
#include <string>

#include "photometry/CurveHeader.h"
#include "photometry/IntensityTable.h"

namespace zo {

// The filter fields of the curve row.
struct TCurveFilterFields {
  int Filter = 0;              // "Filtro": smoothing width, above 1 smooths
  std::string SymmetryLetter;  // "Ribaltamento", trimmed
  double GammaLimit = 0;       // "FLDF001": gamma limit, 0 for none
};

enum class TCurveProcessing {
  TableToCurve = 1,          // table loaded section by section; irregular data regularised
  CurveToTable = 2,          // curve loaded; an irregular curve is regularised
  CurveToTableInclined = 3,  // the same, for a luminaire that is inclined afterwards
  CurveToTableTurned = 4,    // the same with the sections sorted and turned by `rotation`
};

// `filters` is nullopt when filtering is off or the curve row has no "Filtro"
// field. A regular curve goes into the table for the filters on the table's
// grid: every plane of the full circle, gamma in whole degrees; so do the
// planes of a table loaded section by section. A curve or table with
// GridFlags is irregular whatever its steps: it is regularised through its
// stored angles. The factor scales a
// regularised grid (the load factor times the multiplier). A mode ends
// quietly when the first plane has no values or the table or curve no planes.
void ProcessCurveData(const std::optional<TCurveFilterFields>& filters, TIntensityTable& table,
                      TCurveHeader& curve, double factor, TCurveProcessing mode, double rotation);

}  // namespace zo
