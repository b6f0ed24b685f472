#pragma once
// The data sources of the network, local workstation and user databases,
// created again at every start from the settings, and the connections of the
// global data module pointed at them.
//
// Engines (NetDatabaseDriverName, any case) and what serves them here:
//   "ACCESS"             a database file (DirDati + "Tavrel.mdb") through the
//                        SQLite ODBC driver; a missing file is not created
//   "SQL SERVER",
//   "SQL NATIVE CLIENT"  FreeTDS
//   "POSTGRESQL"         psqlODBC
// The local ("LvOLoc", DirPrivata + "LvLoc.mdb") and user ("LvULoc",
// DirDati + "TavrelU.mdb") databases are always files.

#include <string>
#include <string_view>
#include <vector>

#include "app/AppSettings.h"

namespace zo {

class TCatalogRegistry;
class THdbc;
class TOEAdministrator;

inline constexpr const char* kDefaultNetDsn = "R8ONet";
inline constexpr const char* kLocalDsn = "LvOLoc";
inline constexpr const char* kLocalDatabaseFile = "LvLoc.mdb";
inline constexpr const char* kUserDsn = "LvULoc";
inline constexpr const char* kUserDatabaseFile = "TavrelU.mdb";
inline constexpr const char* kNetDatabaseFile = "Tavrel.mdb";

// The ODBC driver names of odbcinst.ini.
inline constexpr const char* kSqliteDriver = "SQLite3";
inline constexpr const char* kFreeTdsDriver = "FreeTDS";
inline constexpr const char* kPostgresDriver = "PostgreSQL Unicode";

// Adds the trimmed ";"-separated items of the text to the list, in order,
// stopping at the first empty item.
void AddDelimitedItems(std::vector<std::string>& list, std::string_view text);

// The network data source from the settings. An unknown engine shows
// "Unknown database engine/driver" with the settings file and what in it is
// missing or wrong, and answers false without touching the connection. An empty SqlOdbcDsn becomes "R8ONet" in the settings too. With
// SqlDontCreate "DONTCREATE" (exact) the data source is assumed to exist,
// except for "SQL NATIVE CLIENT", which is always created. A failed creation
// shows its message. The connection is pointed at the data source with the
// login of the settings whatever the result.
bool CreateDatabaseDsn(TOEAdministrator& administrator, THdbc& connection, TAppSettings& settings);

// The local workstation data source; the connection is pointed at it and,
// when it opens, its tables are registered as a private catalogue. The
// result is the creation's.
bool CreateLocalAccessDsn(TOEAdministrator& administrator, THdbc& connection, TCatalogRegistry& catalogs,
                          const std::string& folder, const std::string& dsnName, const std::string& fileName);

// The user data source; true when the connection then opens (also after a
// failed creation, when an older definition still works). A failed opening
// logs "Error connecting HdbcUsr".
bool CreateUserAccessDsn(TOEAdministrator& administrator, THdbc& connection, TCatalogRegistry& catalogs,
                         const std::string& folder, const std::string& dsnName, const std::string& fileName);

}  // namespace zo
