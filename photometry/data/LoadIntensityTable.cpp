/*
 * Finds a curve by its code and hands its rows to ReadIntensityTable, reporting every failure
 * through one shared exit.
 */
#include "photometry/data/LoadIntensityTable.h"

#include "app/EngineLog.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "photometry/data/CurveTableRows.h"

namespace zo {

bool LoadIntensityTable(const std::optional<TCurveTables>& tables, const std::string& curveCode,
                        const TCurveLoadOptions& options, TIntensityTable& table) {
  const bool loaded = [&] {
    if (!tables || !tables->Curves || !tables->Sections) return false;
    if (!tables->Curves->Active() || !tables->Sections->Active()) return false;
    // The key search needs this index.
    Cmdb_SetIndex(*tables->Curves, "Codice curva");
    if (!Cmdb_FindKey(*tables->Curves, {curveCode})) return false;
    // The row adapter reads whatever row the curve table stands on, so the table must not be moved
    // until ReadIntensityTable returns.
    TR8CurveRow curveRow(*tables->Curves);
    TR8SectionRows sectionRows(*tables->Sections);
    TDatabaseCurveLookups lookups(tables->Curves->Layer());
    return ReadIntensityTable(curveRow, sectionRows, lookups, options, table);
  }();
  if (!loaded) LogProc("Intensity table of curve " + curveCode + " not loaded");
  return loaded;
}

}  // namespace zo
