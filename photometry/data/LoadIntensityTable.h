#pragma once

#include <optional>
#include <string>

#include "photometry/ReadIntensityTable.h"
#include "photometry/data/LoadPhotometryByCurveCode.h"

namespace zo {

// Fills the caller's table with the curve of the code, one plane per section
// row. False, with one engine-log line, when the tables are not open, the
// code is not found or the rows cannot be read.
bool LoadIntensityTable(const std::optional<TCurveTables>& tables, const std::string& curveCode,
                        const TCurveLoadOptions& options, TIntensityTable& table);

}  // namespace zo
