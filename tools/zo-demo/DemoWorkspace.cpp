#include "tools/zo-demo/DemoWorkspace.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string_view>
#include <stdexcept>
#include <vector>

#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// The folders of the workspace, as the settings and the workstation record name them.
constexpr const char* kFolders[] = {"Data",   "Private", "Lds",      "Temp",     "Out",
                                    "Projects", "ProjectsInteriors", "ProjectsExteriors", "Symbols",
                                    "Drawings", "Textures", "Furnitures", "Pictures", "help"};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The statements of a script: split at ";" outside quotes, "--" comments dropped.
std::vector<std::string> Statements(const std::string& script) {
  std::vector<std::string> statements;
  std::string current;
  bool quoted = false;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (!quoted && c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
      while (i < script.size() && script[i] != '\n') ++i;
      current += '\n';
      continue;
    }
    if (c == '\'') quoted = !quoted;
    if (!quoted && c == ';') {
      if (current.find_first_not_of(" \t\r\n") != std::string::npos) statements.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  if (current.find_first_not_of(" \t\r\n") != std::string::npos) statements.push_back(current);
  return statements;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// SQLite's blob literal X'0A1B' as PostgreSQL's decode('0A1B', 'hex'); a
// scan, not a regex, because a curve block is thousands of digits long.
std::string DecodedBlobLiterals(const std::string& statement) {
  std::string text;
  std::size_t from = 0;
  for (std::size_t at = statement.find("X'"); at != std::string::npos; at = statement.find("X'", at + 2)) {
    if (at > 0 && std::string_view(" (,").find(statement[at - 1]) == std::string_view::npos) continue;
    const std::size_t end = statement.find_first_not_of("0123456789ABCDEFabcdef", at + 2);
    if (end == std::string::npos || statement[end] != '\'') continue;
    text += statement.substr(from, at - from) + "decode(" + statement.substr(at + 1, end - at) + ", 'hex')";
    from = end + 1;
    at = end - 1;
  }
  return text + statement.substr(from);
}

// The scripts are written for SQLite; PostgreSQL gets its own words for the
// few types that differ, and a case-insensitive collation of its own.
std::string ForPostgres(const std::string& sql) {
  const std::string statement = DecodedBlobLiterals(sql);
  static const std::regex identity("INTEGER\\s+PRIMARY\\s+KEY\\s+AUTOINCREMENT", std::regex::icase);
  static const std::regex nocase("COLLATE\\s+NOCASE", std::regex::icase);
  static const std::regex blob("\\bBLOB\\b", std::regex::icase);
  std::string text = std::regex_replace(statement, identity, "SERIAL PRIMARY KEY");
  text = std::regex_replace(text, nocase, "COLLATE zo_nocase");
  return std::regex_replace(text, blob, "BYTEA");
}

std::string SqlQuoted(const std::string& text) { return ReplaceAll(text, "'", "''"); }

// Runs every script of the folder, in name order, in one transaction.
void RunScripts(TOdbcConnection& connection, const fs::path& folder, const std::string& workspace, bool postgres) {
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".sql") scripts.push_back(entry.path());
  std::sort(scripts.begin(), scripts.end());
  connection.SetAutoCommit(false);
  for (const fs::path& script : scripts) {
    const std::string text = ReplaceAll(ReadText(script), "{WORKSPACE}", SqlQuoted(workspace));
    for (const std::string& statement : Statements(text)) {
      try {
        TOdbcStatement(connection).Execute(postgres ? ForPostgres(statement) : statement);
      } catch (const std::exception& error) {
        connection.Rollback();
        throw std::runtime_error(script.filename().string() + ": " + error.what() + "\n" + statement);
      }
    }
  }
  connection.Commit();
  connection.SetAutoCommit(true);
}

// A connection-string value, braced only where a ";" or a brace would cut it:
// not every driver takes braces.
std::string Braced(const std::string& value) {
  if (value.find_first_of(";{}") == std::string::npos) return value;
  return "{" + ReplaceAll(value, "}", "}}") + "}";
}

void CreateSqliteDatabase(const TOdbcEnvironment& environment, const fs::path& file, const fs::path& scripts,
                          const std::string& workspace) {
  if (fs::exists(file)) throw std::runtime_error(file.string() + " exists already");
  TOdbcConnection connection(environment, "demo");
  connection.Connect("Driver=SQLite3;Database=" + file.string() + ";");
  RunScripts(connection, scripts, workspace, false);
}

void CreatePostgresDatabase(const TOdbcEnvironment& environment, const TDemoServer& server, const fs::path& scripts,
                            const std::string& workspace) {
  std::string connectionString = "Driver=PostgreSQL Unicode;Servername=" + Braced(server.Item("Server")) +
                                 ";Database=" + Braced(server.Item("Database")) + ";BoolsAsChar=0;";
  if (!server.Item("Port").empty()) connectionString += "Port=" + Braced(server.Item("Port")) + ";";
  if (!server.Item("UID").empty()) connectionString += "UID=" + Braced(server.Item("UID")) + ";";
  if (!server.Item("PWD").empty()) connectionString += "PWD=" + Braced(server.Item("PWD")) + ";";
  TOdbcConnection connection(environment, "demo");
  connection.Connect(connectionString);
  TOdbcStatement(connection)
      .Execute("CREATE COLLATION IF NOT EXISTS zo_nocase (provider = icu, locale = 'und-u-ks-level2',"
               " deterministic = false)");
  RunScripts(connection, scripts, workspace, true);
}

void WriteSettings(const fs::path& folder, const std::optional<TDemoServer>& server) {
  const std::string root = folder.string() + "/";
  std::ofstream ini(folder / "Qx_Conf.ini", std::ios::binary);
  ini << "[Database]\r\n"
      << "DirDati=" << root << "Data/\r\n"
      << "DirNetFile=" << root << "Data/\r\n"
      << "DirPrivata=" << root << "Private/\r\n"
      << "ConfCode=DEFAULT\r\n";
  if (server) {
    ini << "NetDatabaseDriverName=POSTGRESQL\r\n"
        << "SqlServerName=" << server->Item("Server") << "\r\n"
        << "SqlDatabaseName=" << server->Item("Database") << "\r\n"
        << "SqlUserName=" << server->Item("UID") << "\r\n";
    if (!server->Item("Port").empty()) ini << "SqlOtherParams=Port=" << server->Item("Port") << "\r\n";
    // Moved into the user's registry store at the first start.
    if (!server->Item("PWD").empty()) ini << "SqlPassword=" << server->Item("PWD") << "\r\n";
  } else {
    ini << "NetDatabaseDriverName=ACCESS\r\n";
  }
  ini << "SqlOdbcDsn=\r\n"
      << "\r\n[Eseguibili]\r\n"
      << "Lingua=1\r\n"
      << "DefaultCapitolati=" << root << "Data/Capitolati.mdb\r\n"
      << "DefaultComposizioni=" << root << "Lds/\r\n"
      << "DefaultDirPrincipale=" << root << "\r\n"
      << "DefaultStazione=DEMO\r\n"
      << "DefaultUtilizzatore=Demo\r\n"
      << "\r\n[Tavrel]\r\n"
      << "VersioneTavrel=ver. 12.0.0\r\n"
      << "Login=Tavrel\r\n"
      << "Password=8461\r\n"
      << "\r\n[Interfaccia]\r\n"
      << "TavrelSkin=0\r\n"
      << "\r\n[OpenGL]\r\n"
      << "LuceDiffusa=11\r\n"
      << "Luce1=3\r\n"
      << "Luce2=3\r\n";
  if (!ini.flush()) throw std::runtime_error("cannot write " + (folder / "Qx_Conf.ini").string());
}

// Files of the demo folder beside the SQL one: the family's descriptor sources
// (compiled at their first load), drawings (compiled when first shown) and
// product pictures.
void CopyDemoFiles(const std::string& folder, const std::string& extension, const fs::path& target) {
  for (const auto& entry : fs::directory_iterator(DemoSqlFolder().parent_path() / folder))
    if (entry.path().extension() == extension) fs::copy_file(entry.path(), target / entry.path().filename());
}

// The 3-D models the DIALux export attaches to its parts, one per drawing at
// scale 1, the suspension cables at their two lengths (their rules stretch
// them in z) and the placeholder of dummy parts. DIALux's own models cannot
// be made here; these stand-ins name their part so that the .uld shows which.
void WriteStandInModels(const fs::path& symbols) {
  std::vector<std::string> names{"DUMMY_1000_1000_1000", "ZO_SUSP_1000_1000_1500", "ZO_SUSP_1000_1000_3000"};
  for (const auto& entry : fs::directory_iterator(DemoSqlFolder().parent_path() / "drawings"))
    if (entry.path().extension() == ".dxf") names.push_back(entry.path().stem().string() + "_1000_1000_1000");
  for (const std::string& name : names) {
    std::ofstream model(symbols / (name + ".m3d"), std::ios::binary);
    model << "zo stand-in model " << name << "\n";
    if (!model.flush()) throw std::runtime_error("cannot write the model of " + name);
  }
}

}  // namespace

std::optional<TDemoServer> TDemoServer::Parse(const std::string& connection) {
  TDemoServer server;
  std::stringstream items(connection);
  std::string item;
  while (std::getline(items, item, ';')) {
    if (item.empty()) continue;
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos) return std::nullopt;
    server.items[item.substr(0, equals)] = item.substr(equals + 1);
  }
  if (server.Item("Server").empty() || server.Item("Database").empty()) return std::nullopt;
  return server;
}

std::string TDemoServer::Item(const std::string& key) const {
  const auto found = items.find(key);
  return found == items.end() ? std::string() : found->second;
}

fs::path DemoSqlFolder() {
  if (const char* folder = std::getenv("ZO_DEMO_SQL_DIR")) return folder;
  return ZO_DEMO_SQL_DIR;
}

void CreateDemoWorkspace(const fs::path& folder, const std::optional<TDemoServer>& server) {
  const fs::path root = fs::absolute(folder).lexically_normal();
  if (fs::exists(root / "Qx_Conf.ini")) throw std::runtime_error((root / "Qx_Conf.ini").string() + " exists already");
  // The driver's connection strings cannot carry a ";" in a file name.
  if (root.string().find_first_of(";{}") != std::string::npos)
    throw std::runtime_error("the folder name must not hold \";\" or braces: " + root.string());
  // The workspace goes into a new or empty folder: a user's files are never mixed in.
  std::error_code ignored;
  if (fs::exists(root) && !fs::is_empty(root, ignored))
    throw std::runtime_error(root.string() + " exists and is not empty");
  const bool made = !fs::exists(root);
  try {
    fs::create_directories(root);
    for (const char* name : kFolders) fs::create_directories(root / name);
    const std::string workspace = root.string() + "/";
    const fs::path sql = DemoSqlFolder();

    TOdbcEnvironment environment;
    if (server)
      CreatePostgresDatabase(environment, *server, sql / "network", workspace);
    else
      CreateSqliteDatabase(environment, root / "Data" / "Tavrel.mdb", sql / "network", workspace);
    CreateSqliteDatabase(environment, root / "Private" / "LvLoc.mdb", sql / "local", workspace);
    CreateSqliteDatabase(environment, root / "Data" / "TavrelU.mdb", sql / "user", workspace);
    CreateSqliteDatabase(environment, root / "Data" / "Capitolati.mdb", sql / "tender", workspace);
    CopyDemoFiles("lds", ".lds", root / "Lds");
    CopyDemoFiles("lds", "", root / "Lds");  // the catalogue text files LAMPADE and CORPI
    CopyDemoFiles("drawings", ".dxf", root / "Drawings");
    WriteStandInModels(root / "Symbols");
    CopyDemoFiles("pictures", ".ppm", root / "Pictures");
    // The product picture of each line, which the panel and the sheets look up by LINEA.
    fs::create_directories(root / "Drawings" / "LINEA");
    CopyDemoFiles("pictures/LINEA", ".jpg", root / "Drawings" / "LINEA");
    CopyDemoFiles("help", ".htm", root / "help");  // the manual the help menu opens
    // Last: a folder with its settings file is a whole workspace.
    WriteSettings(root, server);
  } catch (...) {
    // A half-made workspace would stand in the way of the next attempt; an
    // empty folder given is left empty again.
    if (made) {
      fs::remove_all(root, ignored);
    } else {
      for (const auto& entry : fs::directory_iterator(root, ignored)) fs::remove_all(entry.path(), ignored);
    }
    throw;
  }
}

}  // namespace zo
