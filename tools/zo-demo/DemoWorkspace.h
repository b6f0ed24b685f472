#pragma once
// A working folder with the demo catalogue: "Qx_Conf.ini" and the network,
// local, user and tender-texts databases as SQLite files, each made from the
// plain SQL of demo/sql. With a PostgreSQL server the network database is
// made there instead, and the settings name that server.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zo {

struct TDemoServer {
  // The ODBC-style items of the server: Server, Port, Database, UID, PWD.
  std::map<std::string, std::string> items;
  // Parses "Server=host;Port=5432;Database=name;UID=user[;PWD=secret]";
  // nullopt when an item has no "=" or Server or Database is missing.
  static std::optional<TDemoServer> Parse(const std::string& connection);
  std::string Item(const std::string& key) const;
};

// Creates the workspace in `folder`, which must be missing or empty (an
// earlier workspace is refused too). Raises std::runtime_error with the cause
// on failure, leaving no part of the workspace behind.
void CreateDemoWorkspace(const std::filesystem::path& folder, const std::optional<TDemoServer>& server);

// The folder of the demo SQL files.
std::filesystem::path DemoSqlFolder();

}  // namespace zo
