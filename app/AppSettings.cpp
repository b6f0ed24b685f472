/*
 * Turns a driver name into an engine value and holds the one settings record, built with its
 * defaults on the first call and shared by reference, so a change made through it is seen by later
 * readers.
 */
#include "app/AppSettings.h"

#include "platform/FilePath.h"

namespace zo {

TDatabaseEngine DatabaseEngineOf(std::string_view driverName) {
  if (EqualsIgnoringCase(driverName, "ACCESS")) return TDatabaseEngine::Access;
  if (EqualsIgnoringCase(driverName, "SQL SERVER")) return TDatabaseEngine::SqlServer;
  if (EqualsIgnoringCase(driverName, "SQL NATIVE CLIENT")) return TDatabaseEngine::SqlNativeClient;
  if (EqualsIgnoringCase(driverName, "POSTGRESQL")) return TDatabaseEngine::PostgreSql;
  return TDatabaseEngine::Unknown;
}

TAppSettings& AppSettings() {
  static TAppSettings settings;
  return settings;
}

}  // namespace zo
