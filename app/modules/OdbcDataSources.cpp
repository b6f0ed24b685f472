/*
 * Turns the settings into ODBC data sources and leaves the matching THdbc filled in for
 * connecting. For the network database the engine selects a fixed description, whose driver and
 * definition lines are gathered in the administrator and written by AddDSN. The local and user
 * databases share one routine for SQLite files and are connected right afterwards, so that their
 * tables can be listed in the catalogue registry; the network connection is left for the caller to
 * open. One administrator can serve all three in turn, because each creation clears it first.
 */
#include "app/modules/OdbcDataSources.h"

#include <exception>

#include "app/EngineLog.h"
#include "app/TokenCutters.h"
#include "app/UserInterface.h"
#include "app/data/CatalogRegistry.h"
#include "app/data/TextCase.h"
#include "app/modules/Hdbc.h"
#include "app/modules/OEAdministrator.h"
#include "platform/IniFile.h"

namespace zo {
namespace {

// What differs between engines apart from their definition lines. The members point at string
// constants, so copying or keeping a row needs no ownership.
struct TEngineDsn {
  const char* engineName;    // the connection's driver afterwards
  const char* odbcDriver;
  const char* description;   // empty: no description line
  const char* failureText;   // shown when the creation fails
  bool alwaysCreated;        // "DONTCREATE" does not apply
};

// The rows are static, so the returned pointer stays valid. Null stands for an unknown engine and
// must be tested. SQL Server and the native client use the same ODBC driver but differ in
// alwaysCreated.
const TEngineDsn* EngineDsnOf(TDatabaseEngine engine) {
  static const TEngineDsn access{"ACCESS", kSqliteDriver, "", "Errore nella creazione DSN MsAccess", false};
  static const TEngineDsn sqlServer{"SQL SERVER", kFreeTdsDriver, "R8 SQL Server DSN",
                                    "Errore nella creazione DSN SQL Server", false};
  static const TEngineDsn nativeClient{"SQL NATIVE CLIENT", kFreeTdsDriver, "R8 Native Client SQL Server DSN",
                                       "Errore nella creazione DSN Native Client SQL Server", true};
  static const TEngineDsn postgres{"POSTGRESQL", kPostgresDriver, "R8 PostgreSQL DSN",
                                   "Errore nella creazione DSN PostgreSQL", false};
  switch (engine) {
    case TDatabaseEngine::Access: return &access;
    case TDatabaseEngine::SqlServer: return &sqlServer;
    case TDatabaseEngine::SqlNativeClient: return &nativeClient;
    case TDatabaseEngine::PostgreSql: return &postgres;
    case TDatabaseEngine::Unknown: break;
  }
  return nullptr;
}

// Which file and what in it leaves the engine unknown: the user can mend
// only a file that is named.
std::string UnknownEngineDetail(const TAppSettings& settings) {
  const std::string file = settings.MainIniFile.empty() ? std::string("Qx_Conf.ini") : settings.MainIniFile;
  // Tells a missing key from a value that is present but not recognised, since the user mends the
  // two differently.
  if (!TIniFile(file).ValueExists("Database", "NetDatabaseDriverName"))
    return file + ": the key NetDatabaseDriverName of section [Database] is missing";
  return file + ": NetDatabaseDriverName=" + settings.NetDatabaseDriverName +
         " of section [Database] is none of ACCESS, SQL SERVER, SQL NATIVE CLIENT, POSTGRESQL";
}

// A database file through the SQLite driver: never created by connecting to
// it, and a busy file is waited for a while instead of failing at once.
void AddFileDatabaseLines(std::vector<std::string>& lines, const std::string& path) {
  lines.push_back("Database=" + path);
  lines.push_back("NoCreat=1");
  lines.push_back("Timeout=5000");
}

void AddEngineLines(std::vector<std::string>& lines, TDatabaseEngine engine, const TEngineDsn& dsn,
                    const TAppSettings& settings) {
  // An empty description has the terminating zero as its first character, so ACCESS gets no
  // Description line.
  if (*dsn.description) lines.push_back(std::string("Description=") + dsn.description);
  switch (engine) {
    case TDatabaseEngine::Access:
      AddFileDatabaseLines(lines, settings.DirDati + kNetDatabaseFile);
      break;
    case TDatabaseEngine::SqlServer:
    case TDatabaseEngine::SqlNativeClient:
      lines.push_back("Server=" + settings.SqlServerName);
      lines.push_back("Database=" + settings.SqlDatabaseName);
      // The comparison ignores case: "Windows" gives Yes, and any other value, an empty one
      // included, gives No, meaning the login is supplied when connecting.
      lines.push_back(std::string("Trusted_Connection=") +
                      (UpperCase(settings.SqlConnectionType) == "WINDOWS" ? "Yes" : "No"));
      break;
    case TDatabaseEngine::PostgreSql:
      lines.push_back("Servername=" + settings.SqlServerName);
      lines.push_back("Database=" + settings.SqlDatabaseName);
      lines.push_back("BoolsAsChar=0");  // booleans as booleans, as the data layer reads them
      break;
    case TDatabaseEngine::Unknown:
      break;
  }
}

void LogRefusedLines(const TOEAdministrator& administrator) {
  for (const std::string& line : administrator.Refused()) {
    // Only the part before the first "=" or line break is logged, because a line may have been
    // refused for carrying a password: "PWD=abc" is logged as "PWD".
    const std::size_t equals = line.find_first_of("=\r\n");
    LogProc("Data-source item refused: " + line.substr(0, equals));
  }
}

// Lists the connection's tables as a private catalogue; any failure leaves
// the catalogue unknown.
void RegisterPrivateCatalog(THdbc& connection, TCatalogRegistry& catalogs) {
  try {
    // The connection is left open after listing, which is how the local database comes to be
    // connected at start-up.
    connection.Connect();
    if (!CacheConnectionTables(catalogs, connection.Connection(), kCatalogPrivate))
      LogProc("Tables not listed: " + connection.Name());
  } catch (const std::exception&) {
  }
}

bool CreateFileDsn(TOEAdministrator& administrator, THdbc& connection, const std::string& folder,
                   const std::string& dsnName, const std::string& fileName, const char* description,
                   const char* failureText) {
  administrator.Clear();
  administrator.DataSourceName = dsnName;
  administrator.Driver = kSqliteDriver;
  administrator.Attributes.push_back(std::string("Description=") + description);
  // Folder and file name are joined without a separator, so the folder has to bring its own.
  AddFileDatabaseLines(administrator.Attributes, folder + fileName);
  const bool created = administrator.AddDSN();
  if (!created) UserInterface().ShowMessage(failureText, TMessageKind::Error);
  // Filled in even when the creation failed, so the connection always names this data source
  // afterwards. The login is emptied, which keeps UID and PWD out of the connection string.
  connection.Driver = "ACCESS";
  connection.DataSourceName = administrator.DataSourceName;
  connection.UserName.clear();
  connection.Password.clear();
  return created;
}

}  // namespace

// Splits at semicolons and trims each item, stopping at the first empty one. "A=1; B=2;" adds
// "A=1" and "B=2", while "A=1;;B=2" adds only "A=1".
void AddDelimitedItems(std::vector<std::string>& list, std::string_view text) {
  std::string rest(text);
  while (!rest.empty()) {
    const std::size_t separator = rest.find(';');
    // Copied into a string of its own because the trimmed view points into rest, which is erased
    // below. Without a further semicolon, substr takes all that remains.
    const std::string item(TrimText(std::string_view(rest).substr(0, separator)));
    if (item.empty()) return;
    list.push_back(item);
    if (separator == std::string::npos) return;
    rest.erase(0, separator + 1);
  }
}

bool CreateDatabaseDsn(TOEAdministrator& administrator, THdbc& connection, TAppSettings& settings) {
  administrator.Clear();
  const TDatabaseEngine engine = settings.DatabaseEngine();
  const TEngineDsn* dsn = EngineDsnOf(engine);
  if (!dsn) {
    const std::string detail = UnknownEngineDetail(settings);
    LogProc("Unknown database engine/driver - " + detail);
    UserInterface().ShowMessage("Unknown database engine/driver\n" + detail, TMessageKind::Error);
    return false;
  }
  // The default name is written back into the settings, so later readers see the name really used.
  if (settings.SqlOdbcDsn.empty()) settings.SqlOdbcDsn = kDefaultNetDsn;
  administrator.DataSourceName = settings.SqlOdbcDsn;
  administrator.Driver = dsn->odbcDriver;

  bool result = true;
  // With exactly "DONTCREATE" nothing is written and the result stays true: a data source of that
  // name is expected to exist already. The native client ignores the setting.
  if (dsn->alwaysCreated || settings.SqlDontCreate != "DONTCREATE") {
    AddEngineLines(administrator.Attributes, engine, *dsn, settings);
    // The free parameters follow the engine's own lines and pass the same check in AddDSN, which
    // leaves out password keys and malformed items.
    AddDelimitedItems(administrator.Attributes, settings.SqlOtherParams);
    result = administrator.AddDSN();
    // Refused lines do not make AddDSN fail, so they are logged whatever the result.
    LogRefusedLines(administrator);
    if (!result) UserInterface().ShowMessage(dsn->failureText, TMessageKind::Error);
  }

  // Cleared first so that no login of an earlier configuration survives. The password goes only to
  // the connection, not into the definition lines.
  connection.UserName.clear();
  connection.Password.clear();
  connection.Driver = dsn->engineName;
  if (!settings.SqlUserName.empty()) connection.UserName = settings.SqlUserName;
  if (!settings.SqlPassword.empty()) connection.Password = settings.SqlPassword;
  // After a failed creation the connection keeps its former data source name.
  if (result) connection.DataSourceName = administrator.DataSourceName;
  return result;
}

bool CreateLocalAccessDsn(TOEAdministrator& administrator, THdbc& connection, TCatalogRegistry& catalogs,
                          const std::string& folder, const std::string& dsnName, const std::string& fileName) {
  const bool created = CreateFileDsn(administrator, connection, folder, dsnName, fileName, "R8 Local database DSN",
                                     "Errore nella creazione DSN Local MsAccess");
  // Runs even after a failed creation and has no influence on the result, which reports only
  // whether the data source was written.
  RegisterPrivateCatalog(connection, catalogs);
  return created;
}

bool CreateUserAccessDsn(TOEAdministrator& administrator, THdbc& connection, TCatalogRegistry& catalogs,
                         const std::string& folder, const std::string& dsnName, const std::string& fileName) {
  // The outcome is not used here: a failure has already been shown to the user, and what counts is
  // whether the connection below opens.
  CreateFileDsn(administrator, connection, folder, dsnName, fileName, "R8 User database DSN",
                "Errore nella creazione DSN User MsAccess");
  try {
    connection.Connect();
  } catch (const std::exception&) {
    LogProc("Error connecting HdbcUsr");
    return false;
  }
  try {
    // The connection already works at this point, so a catalogue that cannot be listed still gives
    // true.
    if (!CacheConnectionTables(catalogs, connection.Connection(), kCatalogPrivate))
      LogProc("Tables not listed: " + connection.Name());
  } catch (const std::exception&) {
  }
  return true;
}

}  // namespace zo
