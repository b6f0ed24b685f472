/*
 * Picks the SQL engine for spectrum look-ups.
 */
#include "photometry/data/SpectrumDialect.h"

#include "app/TokenCutters.h"
#include "app/data/TextCase.h"

namespace zo {

TSqlEngine SpectrumDialect(TSqlEngine connectionEngine, std::string_view confCode, std::string_view driverName) {
  // Tested first, so the settings cannot override these two engines; " default " gives Access only
  // for other connections.
  if (connectionEngine == TSqlEngine::SQLite || connectionEngine == TSqlEngine::PostgreSQL) return connectionEngine;
  if (UpperCase(TrimText(confCode)) == "DEFAULT" || driverName == "ACCESS") return TSqlEngine::Access;
  return TSqlEngine::SqlServer;
}

}  // namespace zo
