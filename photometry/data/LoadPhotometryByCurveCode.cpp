/*
 * Finds a curve by its code and hands the reading to ReadCurveRecords through adapters over the
 * two open tables. The public forms share one path: the short form supplies a throwaway reason,
 * and the long one empties the outputs, calls Load and logs any result other than kCurveLoaded.
 * The tables belong to the caller, who opens them beforehand; nothing here opens or closes them.
 */
#include "photometry/data/LoadPhotometryByCurveCode.h"

#include "app/EngineLog.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "photometry/data/CurveTableRows.h"

namespace zo {
namespace {

int Load(TDataLayer& layer, const std::optional<TCurveTables>& tables, const std::string& curveCode,
         const TCurveLoadOptions& options, std::optional<TCurveHeader>& header,
         std::unique_ptr<TIntensityTable>& table, std::string& reason) {
  // Set before the first test because both of the closed-table returns below share this text.
  reason = CurveLoadResultText(kCurveTablesClosed);
  if (!tables || !tables->Curves || !tables->Sections) return kCurveTablesClosed;
  TR8Table& curves = *tables->Curves;
  TR8Table& sections = *tables->Sections;
  if (!curves.Active() || !sections.Active()) return kCurveTablesClosed;
  // The search passes the curve code as its only key value, so the index on that field has to be
  // chosen first.
  Cmdb_SetIndex(curves, "Codice curva");
  if (!Cmdb_FindKey(curves, {curveCode})) {
    reason = CurveLoadResultText(kCurveNotFound);
    return kCurveNotFound;
  }
  TR8CurveRow curveRow(curves);
  TR8SectionRows sectionRows(sections);
  TDatabaseCurveLookups lookups(layer);
  return ReadCurveRecords(curveRow, sectionRows, lookups, options, header, table, reason);
}

}  // namespace

int LoadPhotometryByCurveCode(TDataLayer& layer, const std::optional<TCurveTables>& tables,
                              const std::string& curveCode, const TCurveLoadOptions& options,
                              std::optional<TCurveHeader>& header, std::unique_ptr<TIntensityTable>& table) {
  std::string reason;
  return LoadPhotometryByCurveCode(layer, tables, curveCode, options, header, table, reason);
}

int LoadPhotometryByCurveCode(TDataLayer& layer, const std::optional<TCurveTables>& tables,
                              const std::string& curveCode, const TCurveLoadOptions& options,
                              std::optional<TCurveHeader>& header, std::unique_ptr<TIntensityTable>& table,
                              std::string& reason) {
  // Emptied before anything can fail, so a curve left from an earlier load cannot pass for this
  // one.
  header.reset();
  table.reset();
  const int result = Load(layer, tables, curveCode, options, header, table, reason);
  if (result != kCurveLoaded)
    LogProc("Curve " + curveCode + " not loaded: result " + std::to_string(result) + ", " + reason);
  return result;
}

}  // namespace zo
