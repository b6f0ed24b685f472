// The SQLite driver's statement-at-a-time mode, through which whole tables
// load, delivers every column of the demo schema and of the data-layer tests
// with the same type and value as its default mode, both ways round.

#include "DataFixture.h"
#include "tools/zo-demo/DemoWorkspace.h"

namespace zo {
namespace {

using test::DataFixture;

struct TResult {
  std::vector<TOdbcColumnInfo> columns;
  std::vector<std::vector<TVariant>> rows;
};

TResult ReadWhole(TOdbcConnection& connection, const std::string& table) {
  TOdbcStatement statement(connection);
  statement.Execute("SELECT * FROM " + connection.Dialect().Identifier(table));
  TResult result{statement.Columns(), {}};
  while (statement.Fetch()) result.rows.push_back(statement.Row());
  return result;
}

// Every table and view of the database, read whole in both modes.
void ExpectSameInBothModes(const TOdbcEnvironment& environment, const std::string& connectionString) {
  TOdbcConnection plain(environment, "plain"), stepping(environment, "stepping");
  plain.Connect(connectionString);
  stepping.Connect(connectionString + "StepAPI=1;");
  int tables = 0;
  for (const TOdbcTableEntry& entry : plain.Tables()) {
    // The engine's own tables (sqlite_sequence) have untyped columns; no table opens them.
    if ((entry.type != "TABLE" && entry.type != "VIEW") || entry.name.starts_with("sqlite_")) continue;
    SCOPED_TRACE(entry.name);
    ++tables;
    const TResult a = ReadWhole(plain, entry.name), b = ReadWhole(stepping, entry.name);
    ASSERT_EQ(a.columns.size(), b.columns.size());
    for (std::size_t i = 0; i < a.columns.size(); ++i) {
      EXPECT_EQ(a.columns[i].name, b.columns[i].name);
      EXPECT_EQ(a.columns[i].sqlType, b.columns[i].sqlType) << a.columns[i].name;
      EXPECT_EQ(a.columns[i].typeName, b.columns[i].typeName) << a.columns[i].name;
    }
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t r = 0; r < a.rows.size(); ++r)
      for (std::size_t i = 0; i < a.columns.size(); ++i) {
        EXPECT_EQ(a.rows[r][i].Type(), b.rows[r][i].Type()) << a.columns[i].name << " row " << r;
        EXPECT_EQ(a.rows[r][i], b.rows[r][i]) << a.columns[i].name << " row " << r;
      }
  }
  EXPECT_GT(tables, 0);
}

TEST_F(DataFixture, TheStatementAtATimeModeReadsEveryColumnAsTheDefaultModeDoes) {
  Admin("CREATE TABLE WORDS (Word VARCHAR(20) COLLATE NOCASE PRIMARY KEY, N INTEGER, Big BIGINT, Small SMALLINT,"
        " Flag BOOLEAN, Day DATE, Clock TIME, Data BLOB, Memo TEXT, Real REAL, Money NUMERIC(10, 2))");
  Admin("INSERT INTO WORDS VALUES (?, 1, 9007199254740993, -3, 1, '2024-03-05', '10:16:00', X'00FF0A', ?, 0.1, 12.34)",
        {"caf\u00E9", std::string(5000, 'm')});
  Admin("INSERT INTO WORDS (Word) VALUES ('nulls')");
  Admin("INSERT INTO AUDITED (Name, CreazioneData) VALUES ('a', '2024-03-05 10:16:00.123')");
  ExpectSameInBothModes(environment, network->ConnectionString() + ";");

  test::TempFolder home;
  CreateDemoWorkspace(home.path() / "ws", std::nullopt);
  for (const char* file : {"Data/Tavrel.mdb", "Private/LvLoc.mdb", "Data/TavrelU.mdb"}) {
    SCOPED_TRACE(file);
    ExpectSameInBothModes(environment, "Driver=SQLite3;Database=" + (home.path() / "ws" / file).string() + ";");
  }
}

}  // namespace
}  // namespace zo
