#pragma once
// The table names of each connection, registered under the connection's name
// with its kind: the shared network database or a private one. Table names
// are held in upper case and looked up without case.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

class TOdbcConnection;

inline constexpr int kCatalogPrivate = 0;  // local and user databases
inline constexpr int kCatalogShared = 1;   // the network database

struct TCatalogRecord {
  std::string connectionName;  // upper case
  int kind = kCatalogPrivate;
  std::vector<std::string> tables;  // upper case
};

class TCatalogRegistry {
 public:
  // Finds or creates the record of the connection and sets its kind; a
  // non-empty list replaces its table names.
  void RegisterCatalog(std::string_view connectionName, int kind, const std::vector<std::string>& tables = {});
  // The table name is cut at its first "."; also found as "DBO." + name.
  bool CatalogHasTable(std::string_view connectionName, std::string_view tableName) const;
  bool CatalogIsKind(std::string_view connectionName, int kind) const;

 private:
  std::map<std::string, TCatalogRecord> records_;
};

// Lists the tables of the connection and registers them under its name;
// false when the listing fails.
[[nodiscard]] bool CacheConnectionTables(TCatalogRegistry& registry, TOdbcConnection& connection, int kind);

}  // namespace zo
