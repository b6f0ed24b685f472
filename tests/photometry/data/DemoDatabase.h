/*
 * Builds a demo workspace in a temporary folder for each test, connects its two SQLite files over
 * ODBC and gives derived tests a data layer, open tables and holders for loaded curves. SetUp has
 * to create the files before it connects, and bind both aliases before it opens tables through
 * them. TearDown closes the tables while their connections still exist. The members then go in
 * reverse order of declaration, so the layer is destroyed before the connections and the folder
 * last.
 */
#pragma once
// A fresh demo workspace with its network and user databases connected
// through a data layer (aliases ZUZEZOV and FOTOUSR), and the curve and
// section tables of the network database open.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <optional>

#include "EngineLogText.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "app/EngineLog.h"
#include "app/data/CatalogRegistry.h"
#include "app/data/CatalogTable.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "photometry/data/LoadPhotometryByCurveCode.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "tools/zo-demo/DemoWorkspace.h"

namespace zo::test {

class DemoDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramLog().Open(root.path(), "demo");
    CreateDemoWorkspace(Workspace(), std::nullopt);
    net = Connect("LvHdbcNet", "Tavrel.mdb");
    usr = Connect("LvHdbcUsr", "TavrelU.mdb");
    layer.BindAlias("ZUZEZOV", net.get());
    layer.BindAlias("FOTOUSR", usr.get());
    layer.SetCacheFolder(root.path());
    EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *usr, kCatalogPrivate));
    catalog = OpenCatalogTable(layer);
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs with a table
    // that failed to open.
    ASSERT_TRUE(Cmdb_OpenTable(layer, curves, "ZUZEZOV", "Fotometr.db", false, ""));
    ASSERT_TRUE(Cmdb_OpenTable(layer, sections, "ZUZEZOV", "Fotosezi.db", false, ""));
  }
  void TearDown() override {
    curves.reset();
    sections.reset();
    catalog.reset();
    ProgramLog().Open(root.path(), "closed");
  }

  std::filesystem::path Workspace() const { return root.path() / "work"; }
  std::unique_ptr<TOdbcConnection> Connect(const char* name, const char* file) {
    auto connection = std::make_unique<TOdbcConnection>(environment, name);
    connection->Connect("Driver=SQLite3;Database=" + (Workspace() / "Data" / file).string() + ";");
    return connection;
  }
  TCurveTables Tables() const { return {curves.get(), sections.get()}; }
  std::string LogText() const { return EngineLogText(); }

  TempFolder root;
  // Declared after root, whose path it uses, and before environment, so that ODBCINI is already
  // set when the ODBC environment is created.
  ScopedEnv odbcIni{"ODBCINI", (root.path() / "odbc.ini").c_str()};
  TOdbcEnvironment environment;
  std::unique_ptr<TOdbcConnection> net, usr;
  TDataLayer layer;
  std::unique_ptr<TR8Table> catalog, curves, sections;
  std::optional<TCurveHeader> header;
  std::unique_ptr<TIntensityTable> table;
};

}  // namespace zo::test
