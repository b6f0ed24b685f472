// Two sessions on the shared server: a row held by another session, and a
// connection the server ends in the middle of a change or of a load.

#include "DataFixture.h"
#include "platform/DatabaseError.h"
#include "platform/OdbcError.h"
#include "platform/OdbcReadSnapshot.h"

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

// Whole tables are read through a reader that hands the rows over a block
// at a time, as they come: a row the server fails to compute fails its own
// fetch after the rows before it came, where a driver that builds the whole
// result first would fail the statement. The reader writes nothing and sees
// what was committed; while a transaction runs there is none, so the rows
// the transaction changed are read where it runs.
TEST_F(PostgresSessionTest, TheWholeTableReaderHandsRowsOverAsTheyComeAndNeverWrites) {
  TOdbcConnection* reader = net->WholeTableReader();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(net->WholeTableReader(), reader);
  {
    const TOdbcReadSnapshot snapshot(*reader);
    TOdbcStatement read(*reader);
    ASSERT_NO_THROW(read.Execute("SELECT i, 1 / (30000 - i) FROM generate_series(1, 30000) AS i"))
        << "the driver built the whole result before the first row";
    int rows = 0;
    const auto readAll = [&] {
      while (read.Fetch()) ++rows;
    };
    EXPECT_THROW(readAll(), EOdbcError);
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 30000);
  }
  Admin("INSERT INTO NOTES VALUES ('n4', 'four')");
  TOdbcStatement read(*reader);
  read.Execute("SELECT COUNT(*) FROM NOTES");
  ASSERT_TRUE(read.Fetch());
  EXPECT_EQ(read.Value(0).AsInteger(), 4);
  read.Close();
  EXPECT_THROW(TOdbcStatement(*reader).Execute("DELETE FROM NOTES"), EOdbcError);
  EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM NOTES").AsInteger(), 4);
  net->SetAutoCommit(false);
  EXPECT_EQ(net->WholeTableReader(), nullptr);
  net->Rollback();
  net->SetAutoCommit(true);
  EXPECT_NE(net->WholeTableReader(), nullptr);
}

TEST_F(PostgresSessionTest, AConnectionEndedAfterTheProbeFailsTheOpen) {
  // The whole table is read on the connection's reader of whole tables:
  // both sessions end.
  std::vector<TVariant> pids;
  for (TOdbcConnection* connection : {net.get(), net->WholeTableReader()}) {
    ASSERT_NE(connection, nullptr);
    TOdbcStatement backend(*connection);
    backend.Execute("SELECT pg_backend_pid()");
    ASSERT_TRUE(backend.Fetch());
    pids.push_back(backend.Value(0));
  }
  // Another session ends the connection once the table's probe has run,
  // as the whole table is asked for.
  net->SetTraceHook([&](const TOdbcTraceEntry& entry) {
    if (EqualsIgnoringCase(entry.text, "SELECT * FROM PARTS"))
      for (const TVariant& pid : pids) Admin("SELECT pg_terminate_backend(CAST(? AS INTEGER))", {pid});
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
