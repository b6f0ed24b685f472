#pragma once
// Filling an intensity table straight from a curve row and its section rows:
// one plane per section (a curve that stores part of the circle for its
// symmetry is expanded over the whole circle, folded as the curve loader
// folds it; planes at uneven angles are re-sampled onto the regular grid
// through their angles), then the curve's filters, then the luminaire's
// orientation.

#include "photometry/CurveRows.h"
#include "photometry/IntensityTable.h"
#include "photometry/ReadCurveRecords.h"

namespace zo {

// False when a field the table needs is missing, the symmetry cannot be
// looked up, the flux is below 1e-8, the curve has no section rows, a section
// has no values or more than 181, a block cannot be read, the values are not
// light (TIntensityCheck), or the orientation fails.
bool ReadIntensityTable(const TCurveRow& curveRow, TCurveSectionRows& sections, TCurveLookups& lookups,
                        const TCurveLoadOptions& options, TIntensityTable& table);

}  // namespace zo
