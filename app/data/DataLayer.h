#pragma once
// The run-wide state of the data layer, one object created at start-up: the
// connection each database alias selects, the catalogue of each connection,
// every live table and its table-information record, the catalogue table
// DB_TABLES, the folder of the local cache files, and the hooks through
// which the layer shows status texts and diagnostics. Start-up binds the
// aliases once the connections are open; tests bind their own.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/CacheMonitor.h"
#include "app/data/CatalogRegistry.h"
#include "app/data/TableInfo.h"
#include "app/data/Workstation.h"
#include "platform/BackgroundFileWriter.h"

namespace zo {

class TOdbcConnection;
class TR8Table;

inline constexpr const char* kAliasNetwork = "ZUZEZOV";
inline constexpr const char* kAliasLocal = "FOTOLOC";
inline constexpr const char* kAliasUser = "FOTOUSR";
inline constexpr const char* kAliasExport = "R8EXP";

class TDataLayer {
 public:
  TDataLayer();
  ~TDataLayer();
  TDataLayer(const TDataLayer&) = delete;
  TDataLayer& operator=(const TDataLayer&) = delete;

  // Binds one of the four aliases (any case) to a connection owned by the
  // caller; other names raise std::invalid_argument.
  void BindAlias(std::string_view alias, TOdbcConnection* connection);
  // The connection of an alias, compared without case; null for an unbound
  // alias and any other name.
  TOdbcConnection* ConnectionOf(std::string_view alias) const;
  // The shared network database (alias ZUZEZOV) and the local workstation
  // database (alias FOTOLOC).
  TOdbcConnection* NetworkConnection() const { return ConnectionOf(kAliasNetwork); }
  TOdbcConnection* LocalConnection() const { return ConnectionOf(kAliasLocal); }

  TCatalogRegistry& Catalogs() { return catalogs_; }
  const TCatalogRegistry& Catalogs() const { return catalogs_; }

  // Every live table registers itself at creation and leaves at destruction.
  void RegisterTable(TR8Table* table);
  void UnregisterTable(TR8Table* table);
  const std::vector<TR8Table*>& AllTables() const { return tables_; }

  // The table-information records; created and removed by the table-access
  // routines.
  Cmdb_TableInfo& AddTableInfo();
  void RemoveTableInfosOf(const TR8Table* table);

  // DB_TABLES, opened on the network database by start-up.
  TR8Table* CatalogTable() const { return catalogTable_; }
  void SetCatalogTable(TR8Table* table) { catalogTable_ = table; }

  // Folder of the ".mec" cache files (the program folder). Setting it removes
  // the temporaries that killed writers left there.
  const std::filesystem::path& CacheFolder() const { return cacheFolder_; }
  void SetCacheFolder(std::filesystem::path folder);
  // Removes the temporaries of cache files in the folder that no live writer
  // holds and nobody has written to for a while; every cache rewrite does
  // this too, so a program that runs on never keeps what a killed one left.
  static void RemoveStaleCacheTemporaries(const std::filesystem::path& folder);
  // Writes the cache files after a load has handed its rows over; the layer
  // finishes every write given to it before it goes.
  TBackgroundFileWriter& CacheWriter() { return cacheWriter_; }

  // Set while the application shuts down: searches, ranges, loads and
  // bookmarks then do nothing.
  bool Terminating() const { return terminating_; }
  void SetTerminating(bool on) { terminating_ = on; }

  // The user and computer the audit fields name (upper case).
  TWorkstationNames workstation;
  const TCacheMonitor& CacheMonitor() const { return cacheMonitor_; }

  // Diagnostics shown only while a debug switch is on; empty when off.
  std::function<void(const std::string&)> debugMessage;
  // The status text of the active form (e.g. "Query timer elapsed").
  std::function<void(const std::string&)> statusText;

 private:
  std::map<std::string, TOdbcConnection*> aliases_;  // upper-case alias
  TCatalogRegistry catalogs_;
  std::vector<TR8Table*> tables_;
  std::vector<std::unique_ptr<Cmdb_TableInfo>> tableInfos_;
  TR8Table* catalogTable_ = nullptr;
  std::filesystem::path cacheFolder_;
  bool terminating_ = false;
  TCacheMonitor cacheMonitor_;
  TBackgroundFileWriter cacheWriter_;  // last: its writes end before the rest goes
};

}  // namespace zo
