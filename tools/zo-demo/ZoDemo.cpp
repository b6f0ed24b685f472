// zo-demo DIR [--postgres CONNECTION]
// zo-demo --register DIR
//
// The first form creates the demo workspace in DIR (which must not hold a
// "Qx_Conf.ini" yet): the settings file "Qx_Conf.ini" and the network
// (Data/Tavrel.mdb), user (Data/TavrelU.mdb), tender-texts
// (Data/Capitolati.mdb) and local (Private/LvLoc.mdb) databases as SQLite
// files made from demo/sql (ZO_DEMO_SQL_DIR overrides that folder). With
// --postgres the network database is made in that PostgreSQL database,
// which must exist and be empty, and the settings name it; CONNECTION is
// "Server=HOST;Port=PORT;Database=NAME;UID=USER[;PWD=PASSWORD]".
//
// The second form makes DIR the program's working folder (registry value
// "Working") unless one is registered already, and registers the DIALux
// stand-in of this system (the App Paths value of "DIALux.exe") unless a
// DIALux is registered, so that the DIALux commands can be used.
//
// Prints one line saying what was done; on failure the cause goes to
// standard error and the exit code is 1 (2 for a wrong command line).

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/RegistryStore.h"
#include "tools/zo-demo/DemoWorkspace.h"

namespace {

constexpr const char* kSettingsKey = "\\SOFTWARE\\MarbelEngineering\\Qx_Conf";
constexpr const char* kDialuxKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\DIALux.exe";

// The luminaire-data stand-in writes .uld files and answers the sends itself.
bool RegisterDialuxStandIn() {
  using zo::TRegistryScope;
  using zo::TRegistryStore;
  for (TRegistryScope scope : {TRegistryScope::User, TRegistryScope::Machine}) {
    const auto program = TRegistryStore(TRegistryStore::DefaultFolder(), scope).ReadString(kDialuxKey, "");
    if (program && !program->empty()) return true;
  }
  TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
  store.WriteString(kDialuxKey, "", "zo-uld-recorder");
  return store.Save();
}

int Usage() {
  std::cerr << "usage: zo-demo DIR [--postgres CONNECTION]\n       zo-demo --register DIR\n";
  return 2;
}

int Register(const std::filesystem::path& folder) {
  using zo::TRegistryScope;
  using zo::TRegistryStore;
  if (!RegisterDialuxStandIn()) {
    std::cerr << "zo-demo: cannot register the DIALux stand-in\n";
    return 1;
  }
  for (TRegistryScope scope : {TRegistryScope::User, TRegistryScope::Machine}) {
    const auto working = TRegistryStore(TRegistryStore::DefaultFolder(), scope).ReadString(kSettingsKey, "Working");
    if (working && !working->empty()) {
      std::cout << "working folder already registered: " << *working << "\n";
      return 0;
    }
  }
  TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
  const std::string value = std::filesystem::absolute(folder).lexically_normal().string() + "/";
  store.WriteString(kSettingsKey, "Working", value);
  if (!store.Save()) {
    std::cerr << "zo-demo: cannot write " << store.Path() << "\n";
    return 1;
  }
  std::cout << "working folder registered: " << value << "\n";
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 2 && arguments[0] == "--register") return Register(arguments[1]);

  std::optional<zo::TDemoServer> server;
  if (arguments.size() == 3 && arguments[1] == "--postgres") {
    server = zo::TDemoServer::Parse(arguments[2]);
    if (!server) {
      std::cerr << "zo-demo: CONNECTION needs Server=...;Database=...\n";
      return Usage();
    }
  } else if (arguments.size() != 1 || arguments[0].empty() || arguments[0][0] == '-') {
    return Usage();
  }
  try {
    zo::CreateDemoWorkspace(arguments[0], server);
  } catch (const std::exception& error) {
    std::cerr << "zo-demo: " << error.what() << "\n";
    return 1;
  }
  std::cout << "demo workspace created: " << std::filesystem::absolute(arguments[0]).lexically_normal().string()
            << "\n";
  return 0;
}
