// The real program on a workspace whose network database lives on the
// PostgreSQL server, as "zo-demo DIR --postgres CONNECTION" makes it.

#include "ProgramUnderX.h"
#include "platform/TestDatabase.h"

namespace zo {
namespace {

class PostgresStartupTest : public test::ProgramUnderX {};

TEST_F(PostgresStartupTest, TheProgramStartsOnTheServerDatabase) {
  // The skip leaves the test body, so no database or workspace is made without a server.
  if (!test::TPostgresTestDatabase::Available()) GTEST_SKIP() << "no PostgreSQL server (run through scripts/with-postgres.sh)";
  const test::TPostgresTestDatabase database;
  // Server, port and user come from the environment; only the database name is cut out of the
  // fixture's connection string, from after "Database=" (9 characters) up to ";BoolsAsChar". For
  // "Database=abc;BoolsAsChar" the finds give 0 and 12, so 12 - 0 - 9 = 3 characters are taken:
  // "abc".
  const auto server = TDemoServer::Parse("Server=" + std::string(std::getenv("ZO_PG_HOST")) + ";Port=" +
                                         std::getenv("ZO_PG_PORT") + ";UID=" + std::getenv("ZO_PG_USER") +
                                         ";Database=" + database.ConnectionString().substr(
                                                            database.ConnectionString().find("Database=") + 9,
                                                            database.ConnectionString().find(";BoolsAsChar") -
                                                                database.ConnectionString().find("Database=") - 9));
  ASSERT_TRUE(server.has_value());
  MakeDemoWorkspace(*server);

  const pid_t pid = StartConfigurator({});
  ASSERT_GT(pid, 0);
  const TSettled settled = CloseDialogsUntilSettled(pid);
  EXPECT_TRUE(settled.mainWindow);
  EXPECT_EQ(settled.dialogs, std::vector<std::string>{});
  const std::string log = test::ReadFile(LogFile());
  // The newline added to each text makes it match only at the end of a log line; anything may
  // stand before it.
  for (const char* line : {"DSN ready: R8ONet (POSTGRESQL)", "Connected LvHdbcNet", "Translation tables opened",
                           "Data modules ready", "Workstation record loaded: DEFAULT"})
    EXPECT_NE(log.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << log;
}

}  // namespace
}  // namespace zo
