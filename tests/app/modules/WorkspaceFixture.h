#pragma once
// A demo workspace of its own for each test: a private registry naming it
// as the working folder, a private ODBCINI file, the engine log in the
// program folder, a recorder for what the user is told, and the global
// settings and text tables put back afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/RecordingUserInterface.h"
#include "TempFolder.h"
#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/EnvironmentBlock.h"
#include "app/modules/StartupChain.h"
#include "app/modules/Texts.h"
#include "platform/IniFile.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"
#include "platform/RegistryStore.h"
#include "tools/zo-demo/DemoWorkspace.h"

namespace zo::test {

namespace fs = std::filesystem;

inline std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class WorkspaceFixture : public ::testing::Test {
 public:
  void SetUp() override {
    savedFolder_ = fs::current_path();
    setenv("ZO_REGISTRY_FOLDER", (root_.path() / "registry").c_str(), 1);
    setenv("ODBCINI", OdbcIni().c_str(), 1);
    fs::create_directories(ProgramFolder());
    ProgramLog().Open(ProgramFolder(), "zo-configurator");
    AppSettings() = TAppSettings();
    TextTables() = TTextTables();
  }
  void TearDown() override {
    chain_.reset();
    AppSettings() = TAppSettings();
    TextTables() = TTextTables();
    ProgramLog().Open(root_.path(), "closed");
    fs::current_path(savedFolder_);
  }

  fs::path ProgramFolder() const { return root_.path() / "bin"; }
  fs::path ProgramFile() const { return ProgramFolder() / "zo-configurator"; }
  fs::path Workspace() const { return root_.path() / "work"; }
  fs::path OdbcIni() const { return root_.path() / "odbc.ini"; }

  // unixODBC's driver manager keeps the driver it found for a data-source
  // name for a while, in a copy of the ODBC files that nothing the program
  // writes refreshes. The default "R8ONet" names the SQLite driver in most
  // tests, so a test that points the network database at a server uses a
  // name of its own when one process runs the whole suite.
  static constexpr const char* kUnreachableServerDsn = "ZoUnreachableNet";
  static constexpr const char* kSilentServerDsn = "ZoSilentNet";

  // Creates the demo workspace (network database on the server when given)
  // and registers it as the working folder.
  void MakeWorkspace(const std::optional<TDemoServer>& server = std::nullopt) {
    CreateDemoWorkspace(Workspace(), server);
    Register(Workspace().string() + "/");
  }
  static void Register(const std::string& working) {
    TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
    store.WriteString("\\SOFTWARE\\MarbelEngineering\\Qx_Conf", "Working", working);
    ASSERT_TRUE(store.Save());
  }

  // Sets one key of the workspace's settings file.
  void SetIni(const std::string& key, const std::string& value, const std::string& section = "Database") {
    ASSERT_TRUE(TIniFile(Workspace() / "Qx_Conf.ini").WriteString(section, key, value));
  }

  // Runs statements on one of the workspace's SQLite files.
  void Sql(const fs::path& database, const std::vector<std::string>& statements) {
    TOdbcConnection connection(environment_, "admin");
    connection.Connect("Driver=SQLite3;Database=" + database.string() + ";NoCreat=1;");
    for (const std::string& statement : statements) TOdbcStatement(connection).Execute(statement);
  }
  fs::path NetworkFile() const { return Workspace() / "Data" / "Tavrel.mdb"; }
  fs::path LocalFile() const { return Workspace() / "Private" / "LvLoc.mdb"; }

  TStartupChain& Chain() {
    if (!chain_) chain_ = std::make_unique<TStartupChain>(AppSettings(), envBlock_, ProgramFile());
    return *chain_;
  }
  TStartupResult Start() { return Chain().CreateDataModules(); }

  std::vector<std::string> LogLines() {
    ProgramLog().Flush();
    std::vector<std::string> lines;
    std::istringstream text(ReadWholeFile(ProgramLog().Path()));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  bool Logged(const std::string& line) {
    const auto lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  test::TempFolder root_;
  RecordingUserInterface userInterface_;
  TOdbcEnvironment environment_;
  TEnvironmentBlock envBlock_;
  std::unique_ptr<TStartupChain> chain_;

 private:
  fs::path savedFolder_;
};

}  // namespace zo::test
