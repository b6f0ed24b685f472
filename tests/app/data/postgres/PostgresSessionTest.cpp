// Two sessions on the shared server: a row held by another session, and a
// connection the server ends in the middle of a change or of a load.

#include "DataFixture.h"
#include "platform/DatabaseError.h"

namespace zo {
namespace {

class PostgresSessionTest : public ::testing::Test, public test::TDataWorld {
 protected:
  void SetUp() override {
    if (!test::TPostgresTestDatabase::Available())
      GTEST_SKIP() << "no PostgreSQL server (run through scripts/with-postgres.sh)";
    Start(test::TEngine::PostgreSQL);
  }
};

TEST_F(PostgresSessionTest, ARowHeldByAnotherSessionRefusesTheEdit) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  ASSERT_TRUE(parts->FindKey({1}));
  admin->SetAutoCommit(false);
  Admin("SELECT * FROM PARTS WHERE Id = 1 FOR UPDATE");
  try {
    parts->Edit();
    FAIL();
  } catch (const EDatabaseError& error) {
    EXPECT_STREQ(error.what(), "PARTS: Record locked in another session");
  }
  EXPECT_EQ(parts->State(), TDataSetState::Browse);
  ASSERT_TRUE(parts->FindKey({2}));
  parts->Edit();  // other rows stay free
  parts->Cancel();
  admin->Rollback();
  admin->SetAutoCommit(true);
  ASSERT_TRUE(parts->FindKey({1}));
  parts->Edit();
  parts->FieldByName("Price").SetValue(3.0);
  parts->Post();
  EXPECT_DOUBLE_EQ(AdminValue("SELECT Price FROM PARTS WHERE Id = 1").AsFloat(), 3.0);
}

TEST_F(PostgresSessionTest, AConnectionEndedByTheServerFailsThePostAndChangesNothing) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  TOdbcStatement backend(*net);
  backend.Execute("SELECT pg_backend_pid()");
  ASSERT_TRUE(backend.Fetch());
  const TVariant pid = backend.Value(0);
  backend.Close();
  ASSERT_TRUE(parts->FindKey({3}));
  parts->Edit();
  parts->FieldByName("Price").SetValue(99.0);
  Admin("SELECT pg_terminate_backend(CAST(? AS INTEGER))", {pid});
  EXPECT_THROW(parts->Post(), EDatabaseError);
  EXPECT_EQ(parts->State(), TDataSetState::Edit);
  EXPECT_DOUBLE_EQ(AdminValue("SELECT Price FROM PARTS WHERE Id = 3").AsFloat(), 4.5);
  parts->Cancel();
  EXPECT_DOUBLE_EQ(parts->FieldByName("Price").AsFloat(), 4.5);
}

TEST_F(PostgresSessionTest, AConnectionEndedAfterTheProbeFailsTheOpen) {
  TOdbcStatement backend(*net);
  backend.Execute("SELECT pg_backend_pid()");
  ASSERT_TRUE(backend.Fetch());
  const TVariant pid = backend.Value(0);
  backend.Close();
  // Another session ends the connection once the table's probe has run,
  // as the whole table is asked for.
  net->SetTraceHook([&](const TOdbcTraceEntry& entry) {
    if (EqualsIgnoringCase(entry.text, "SELECT * FROM PARTS"))
      Admin("SELECT pg_terminate_backend(CAST(? AS INTEGER))", {pid});
  });
  EXPECT_EQ(Open("ZUZEZOV", "PARTS"), nullptr);
  EXPECT_NE(LogText().find("PARTS: "), std::string::npos) << LogText();
}

TEST_F(PostgresSessionTest, AConnectionEndedInTheMiddleOfALoadFailsTheOpen) {
  // The server ends the session when it computes row 5,000 of 20,000; a
  // connection that fetches through a server cursor has rows by then.
  Admin("CREATE FUNCTION END_AT(i INTEGER) RETURNS INTEGER AS $$ BEGIN"
        " IF i = 5000 THEN PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); END IF;"
        " RETURN i; END $$ LANGUAGE plpgsql VOLATILE");
  Admin("CREATE VIEW ENDING AS SELECT END_AT(i) AS Id, 'row ' || i AS Name FROM generate_series(1, 20000) AS i");
  Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Policy) VALUES ('ENDING', 'toco_memory')");
  ReloadCatalog();
  for (const char* fetch : {";UseDeclareFetch=1;Fetch=100", ""}) {
    auto cursor = std::make_unique<TOdbcConnection>(environment, "LvHdbcCursor");
    cursor->Connect(network->ConnectionString() + fetch);
    layer.BindAlias("FOTOUSR", cursor.get());
    EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *cursor, kCatalogShared));
    EXPECT_EQ(Open("FOTOUSR", "ENDING"), nullptr) << fetch;
    EXPECT_NE(LogText().find("ENDING: "), std::string::npos) << LogText();
    layer.BindAlias("FOTOUSR", net.get());
  }
}

}  // namespace
}  // namespace zo
