/*
 * Remembers which tables each connection holds, so that later checks are answered from memory.
 * CacheConnectionTables lists the tables and hands them to RegisterCatalog; both lookups then read
 * the record, and answer false for a connection that was never registered.
 */
#include "app/data/CatalogRegistry.h"

#include <algorithm>
#include <exception>

#include "app/data/TextCase.h"
#include "platform/OdbcConnection.h"

namespace zo {

void TCatalogRegistry::RegisterCatalog(std::string_view connectionName, int kind,
                                       const std::vector<std::string>& tables) {
  const std::string key = UpperCase(connectionName);
  TCatalogRecord& record = records_[key];
  record.connectionName = key;
  record.kind = kind;
  // An empty list changes the kind alone and keeps the names held before.
  if (tables.empty()) return;
  record.tables.clear();
  for (const std::string& table : tables) record.tables.push_back(UpperCase(table));
}

bool TCatalogRegistry::CatalogHasTable(std::string_view connectionName, std::string_view tableName) const {
  const auto found = records_.find(UpperCase(connectionName));
  if (found == records_.end()) return false;
  // "Orders.db" is sought as "ORDERS"; without a "." find gives npos and substr keeps the whole
  // name.
  const std::string name = UpperCase(tableName.substr(0, tableName.find('.')));
  const auto& tables = found->second.tables;
  return std::find(tables.begin(), tables.end(), name) != tables.end() ||
         std::find(tables.begin(), tables.end(), "DBO." + name) != tables.end();
}

bool TCatalogRegistry::CatalogIsKind(std::string_view connectionName, int kind) const {
  const auto found = records_.find(UpperCase(connectionName));
  return found != records_.end() && found->second.kind == kind;
}

bool CacheConnectionTables(TCatalogRegistry& registry, TOdbcConnection& connection, int kind) {
  try {
    // Collected in full first, so a listing that fails midway leaves the registry as it was.
    std::vector<std::string> names;
    for (const auto& entry : connection.Tables()) names.push_back(entry.name);
    registry.RegisterCatalog(connection.Name(), kind, names);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace zo
