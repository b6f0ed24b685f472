// The start with the network database on PostgreSQL, as the demo builder
// makes it with --postgres: data source, connection, catalogue and texts.

#include <odbcinst.h>

#include "WorkspaceFixture.h"
#include "app/data/R8Table.h"
#include "platform/TestDatabase.h"

namespace zo {
namespace {

class PostgresStartTest : public test::WorkspaceFixture {
 protected:
  void SetUp() override {
    WorkspaceFixture::SetUp();
    if (!test::TPostgresTestDatabase::Available())
      GTEST_SKIP() << "no PostgreSQL server (run through scripts/with-postgres.sh)";
    database_ = std::make_unique<test::TPostgresTestDatabase>();
  }
  // The server of the database the test made, in the demo builder's form.
  TDemoServer Server() const {
    const std::string connection = database_->ConnectionString();
    auto item = [&](const std::string& key) {
      const std::size_t at = connection.find(key + "=");
      const std::size_t end = connection.find(';', at);
      return connection.substr(at + key.size() + 1, end - at - key.size() - 1);
    };
    return *TDemoServer::Parse("Server=" + item("Server") + ";Port=" + item("Port") + ";Database=" +
                               item("Database") + ";UID=" + item("UID"));
  }
  std::unique_ptr<test::TPostgresTestDatabase> database_;
};

TEST_F(PostgresStartTest, TheNetworkDatabaseOnTheServerStartsAndServesTheTexts) {
  MakeWorkspace(Server());
  ASSERT_EQ(Start(), TStartupResult::Ready) << ::testing::PrintToString(userInterface_.messages);
  TDMGlobalP& global = Chain().Global();
  EXPECT_EQ(global.LvHdbcNet.Driver, "POSTGRESQL");
  EXPECT_EQ(global.LvHdbcNet.Connection().DbmsName(), "PostgreSQL");
  EXPECT_TRUE(global.LvHdbcLoc.Connected());
  EXPECT_TRUE(Logged("DSN ready: R8ONet (POSTGRESQL)"));

  // The data source names the server; the password is never in the file.
  const std::string ini = test::ReadWholeFile(OdbcIni());
  EXPECT_NE(ini.find("Driver=PostgreSQL Unicode"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Port=" + Server().Item("Port")), std::string::npos) << ini;

  AppSettings().Lingua = 1;
  EXPECT_EQ(TextById(508), "Attention");
  EXPECT_EQ(TextById(999999), "x999999");
  ASSERT_EQ(Chain().StartMainForm(), TStartupResult::Ready);
  EXPECT_TRUE(Logged("Workstation record loaded: DEFAULT"));
}

TEST_F(PostgresStartTest, AServerWithoutTheDatabaseHaltsTheStart) {
  MakeWorkspace(Server());
  SetIni("SqlDatabaseName", "zo_no_such_database");
  EXPECT_EQ(Start(), TStartupResult::Halt);
  EXPECT_EQ(userInterface_.messages, std::vector<std::string>{"Database not available"});
  EXPECT_TRUE(Logged("Error connecting HdbcNet"));
}

}  // namespace
}  // namespace zo
