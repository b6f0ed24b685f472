#pragma once
// Loading a curve by its code from the curve and section tables of the
// photometric data module.

#include <memory>
#include <optional>
#include <string>

#include "photometry/ReadCurveRecords.h"

namespace zo {

class TDataLayer;
class TR8Table;

struct TCurveTables {
  TR8Table* Curves = nullptr;
  TR8Table* Sections = nullptr;
};

// Keys the curve table on "Codice curva", finds the code and reads the curve
// with ReadCurveRecords. nullopt tables, or a table that is not open, answer
// -1. A failed load writes one engine-log line naming the code, the result
// and the reason, which the second form also hands back.
int LoadPhotometryByCurveCode(TDataLayer& layer, const std::optional<TCurveTables>& tables,
                              const std::string& curveCode, const TCurveLoadOptions& options,
                              std::optional<TCurveHeader>& header, std::unique_ptr<TIntensityTable>& table);
int LoadPhotometryByCurveCode(TDataLayer& layer, const std::optional<TCurveTables>& tables,
                              const std::string& curveCode, const TCurveLoadOptions& options,
                              std::optional<TCurveHeader>& header, std::unique_ptr<TIntensityTable>& table,
                              std::string& reason);

}  // namespace zo
