#pragma once
// The demo network database on the engine the test binary is built for
// (ZO_TEST_ENGINE): SQLite files of a fresh demo workspace, or the same rows
// made on the private PostgreSQL cluster (scripts/with-postgres.sh), bound
// to a data layer under ZUZEZOV with its catalogue open.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "DataFixture.h"
#include "EngineLogText.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "app/EngineLog.h"
#include "app/data/CatalogRegistry.h"
#include "app/data/CatalogTable.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/TestDatabase.h"
#include "tools/zo-demo/DemoWorkspace.h"

namespace zo::test {

class DemoEngineDatabaseTest : public ::testing::TestWithParam<TEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TEngine::PostgreSQL && !TPostgresTestDatabase::Available())
      GTEST_SKIP() << "no PostgreSQL server (run through scripts/with-postgres.sh)";
    ProgramLog().Open(root.path(), "demo");
    if (GetParam() == TEngine::PostgreSQL) {
      server = std::make_unique<TPostgresTestDatabase>();
      CreateDemoWorkspace(root.path() / "work", DemoServer(server->ConnectionString()));
      net = server->Connect(environment, "LvHdbcNet");
    } else {
      CreateDemoWorkspace(root.path() / "work", std::nullopt);
      net = std::make_unique<TOdbcConnection>(environment, "LvHdbcNet");
      net->Connect("Driver=SQLite3;Database=" + (root.path() / "work" / "Data" / "Tavrel.mdb").string() + ";");
    }
    layer.BindAlias("ZUZEZOV", net.get());
    layer.SetCacheFolder(root.path());
    EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    catalog = OpenCatalogTable(layer);
  }
  void TearDown() override {
    catalog.reset();
    ProgramLog().Open(root.path(), "closed");
  }

  // The demo builder's form of the test database's connection string.
  static TDemoServer DemoServer(const std::string& connection) {
    auto item = [&](const std::string& key) {
      const std::size_t at = connection.find(key + "=");
      const std::size_t end = connection.find(';', at);
      return connection.substr(at + key.size() + 1, end - at - key.size() - 1);
    };
    return *TDemoServer::Parse("Server=" + item("Server") + ";Port=" + item("Port") + ";Database=" + item("Database") +
                               ";UID=" + item("UID"));
  }
  void Net(const std::string& sql, const std::vector<TVariant>& parameters = {}) {
    TOdbcStatement(*net).Execute(sql, parameters);
  }
  std::string LogText() const { return EngineLogText(); }

  TempFolder root;
  ScopedEnv odbcIni{"ODBCINI", (root.path() / "odbc.ini").c_str()};
  TOdbcEnvironment environment;
  std::unique_ptr<TPostgresTestDatabase> server;
  std::unique_ptr<TOdbcConnection> net;
  TDataLayer layer;
  std::unique_ptr<TR8Table> catalog;
};

}  // namespace zo::test
