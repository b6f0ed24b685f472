#include <gtest/gtest.h>

#include <odbcinst.h>
#include <sqlext.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <random>

#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcError.h"
#include "platform/OdbcReadSnapshot.h"
#include "platform/OdbcStatement.h"
#include "platform/OdbcTransaction.h"
#include "platform/TestDatabase.h"

namespace zo {
namespace {

class OdbcTest : public ::testing::Test {
 protected:
  OdbcTest() : database(ini), connection(database.Connect(environment, "LvHdbcNet")) {
    connection->SetTraceHook([this](const TOdbcTraceEntry& entry) { trace.push_back(entry); });
    Run("CREATE TABLE PARTS (Id " + connection->Dialect().IdentityColumnType() +
        ", Code VARCHAR(20) NOT NULL DEFAULT 'x', Sub INTEGER NOT NULL, \"Long Name\" VARCHAR(50),"
        " Price DOUBLE PRECISION, Flag BOOLEAN, Stamp TIMESTAMP, Data BLOB, UNIQUE (Code, Sub))");
    Run("CREATE VIEW PARTS_VIEW AS SELECT Code, Sub FROM PARTS");
    trace.clear();
  }

  void Run(const std::string& sql, const std::vector<TVariant>& parameters = {}) {
    TOdbcStatement(*connection).Execute(sql, parameters);
  }

  test::TOdbcIni ini;
  test::TSqliteTestDatabase database;
  TOdbcEnvironment environment;
  std::unique_ptr<TOdbcConnection> connection;
  std::vector<TOdbcTraceEntry> trace;
};

TEST_F(OdbcTest, ReportsTheDriverAndItsDialect) {
  EXPECT_TRUE(connection->Connected());
  EXPECT_EQ(connection->Name(), "LvHdbcNet");
  EXPECT_EQ(connection->DbmsName(), "SQLite");
  EXPECT_EQ(connection->Dialect().Engine(), TSqlEngine::SQLite);
}

TEST_F(OdbcTest, ATextWrittenIntoTheStatementReachesTheServerAsTheSameText) {
  // The bytes the server holds (hex) for a text sent as a literal and as a
  // parameter, and the text read back.
  for (const std::string text : {"plain", "é", "Müller", "Łódź", "10 €", "日本"}) {
    Run("DELETE FROM PARTS");
    Run("INSERT INTO PARTS (Code, Sub) VALUES (" + connection->Dialect().Literal(text) + ", 1)");
    Run("INSERT INTO PARTS (Code, Sub) VALUES (?, 2)", {text});
    TOdbcStatement statement(*connection);
    statement.Execute("SELECT Code, hex(Code) FROM PARTS ORDER BY Sub");
    ASSERT_TRUE(statement.Fetch());
    const TVariant literal = statement.Value(0), literalBytes = statement.Value(1);
    ASSERT_TRUE(statement.Fetch());
    EXPECT_EQ(literal, TVariant(text));
    EXPECT_EQ(statement.Value(0), TVariant(text));
    EXPECT_EQ(literalBytes, statement.Value(1)) << text;
  }
}

TEST_F(OdbcTest, BindsEveryKindOfParameterAndReadsItBack) {
  const TDateTime stamp = *ParseIsoDateTime("2024-03-05 09:07:02.250");
  const std::vector<TVariant> values = {"O'Brien; --", 7, "Müller \"Große\" Lampe", 2.5, true, stamp,
                                        TBlob{0, 1, 255}};
  Run("INSERT INTO PARTS (Code, Sub, \"Long Name\", Price, Flag, Stamp, Data) VALUES (?, ?, ?, ?, ?, ?, ?)", values);
  Run("INSERT INTO PARTS (Code, Sub, \"Long Name\") VALUES (?, ?, ?)", {"B", 1, TVariant()});
  TOdbcStatement statement(*connection);
  statement.Execute("SELECT Code, Sub, \"Long Name\", Price, Flag, Stamp, Data, Id FROM PARTS ORDER BY Id");
  ASSERT_TRUE(statement.Fetch());
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(statement.Value(static_cast<int>(i)), values[i]) << i;
  EXPECT_EQ(statement.Value(7), TVariant(1));
  EXPECT_TRUE(statement.Columns()[7].autoUnique);
  ASSERT_TRUE(statement.Fetch());
  EXPECT_TRUE(statement.Value(2).IsNull());
  EXPECT_FALSE(statement.Fetch());
  EXPECT_EQ(statement.FindColumn("long name"), 2);
}

// Texts come from the driver in pieces of a few kilobytes: texts just below,
// at and above a piece, with a character of several bytes across its end,
// are read back whole by the connection and by its reader of whole tables.
TEST_F(OdbcTest, ReadsLongTextsWholeWhereverTheirCharactersFall) {
  std::vector<std::string> texts;
  for (const std::size_t ascii : {4093u, 4094u, 4095u, 4096u, 20000u})
    texts.push_back(std::string(ascii, 'a') + "€日本ü");
  texts.push_back("");
  for (std::size_t i = 0; i < texts.size(); ++i)
    Run("INSERT INTO PARTS (Code, Sub, \"Long Name\") VALUES (?, ?, ?)", {std::to_string(i), 1, texts[i]});
  for (TOdbcConnection* reading : {connection.get(), connection->WholeTableReader()}) {
    ASSERT_NE(reading, nullptr);
    TOdbcStatement statement(*reading);
    statement.Execute("SELECT \"Long Name\" FROM PARTS ORDER BY Id");
    for (const std::string& text : texts) {
      ASSERT_TRUE(statement.Fetch());
      EXPECT_EQ(statement.Value(0), TVariant(text)) << text.size();
    }
  }
}

TEST_F(OdbcTest, TracesStatementsWithTheirParameters) {
  Run("DELETE FROM PARTS WHERE Code = ?", {"A"});
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0].kind, TOdbcTraceEntry::TKind::Statement);
  EXPECT_EQ(trace[0].text, "DELETE FROM PARTS WHERE Code = ?");
  EXPECT_EQ(trace[0].parameters, std::vector<TVariant>{"A"});
  connection->Tables();
  EXPECT_EQ(trace.back().kind, TOdbcTraceEntry::TKind::Catalog);
}

TEST_F(OdbcTest, ListsTablesColumnsIndexesAndKeys) {
  bool table = false, view = false;
  for (const auto& entry : connection->Tables()) {
    table |= entry.name == "PARTS" && entry.type == "TABLE";
    view |= entry.name == "PARTS_VIEW" && entry.type == "VIEW";
  }
  EXPECT_TRUE(table);
  EXPECT_TRUE(view);

  const auto columns = connection->Columns("PARTS");
  ASSERT_EQ(columns.size(), 8u);
  EXPECT_EQ(columns[3].name, "Long Name");
  EXPECT_EQ(columns[1].defaultValue, "x");
  EXPECT_FALSE(columns[2].nullable);

  std::map<std::string, std::string> uniqueIndexes;  // name -> columns in order
  for (const auto& column : connection->Statistics("PARTS"))
    if (column.unique) uniqueIndexes[column.indexName] += column.columnName + ";";
  EXPECT_NE(std::find_if(uniqueIndexes.begin(), uniqueIndexes.end(),
                         [](const auto& index) { return index.second == "Code;Sub;"; }),
            uniqueIndexes.end());
  EXPECT_EQ(connection->PrimaryKeys("PARTS"), std::vector<std::string>{"Id"});
  EXPECT_TRUE(connection->Columns("PARTSXVIEW").empty());  // "_" is no wildcard
}

// The driver's column types, each with its SQL type, among them the kinds
// every table here uses.
TEST_F(OdbcTest, ListsTheColumnTypesOfTheDriver) {
  TOdbcStatement statement(*connection);
  statement.CatalogTypes();
  EXPECT_EQ(statement.FindColumn("TYPE_NAME"), 0);
  EXPECT_EQ(statement.FindColumn("DATA_TYPE"), 1);
  std::map<std::string, int> types;
  while (statement.Fetch()) types[statement.Value(0).AsString()] = static_cast<int>(statement.Value(1).AsInteger());
  EXPECT_EQ(types["integer"], SQL_INTEGER);
  EXPECT_EQ(types["varchar"], SQL_VARCHAR);
  EXPECT_EQ(types["timestamp"], SQL_TYPE_TIMESTAMP);
  EXPECT_EQ(types["date"], SQL_TYPE_DATE);
  EXPECT_EQ(trace.back().text, "SQLGetTypeInfo");
}

TEST_F(OdbcTest, ReportsServerErrorsAndLostConnections) {
  try {
    Run("SELEC nonsense");
    FAIL();
  } catch (const EOdbcError& error) {
    EXPECT_FALSE(error.SqlState().empty());
    EXPECT_NE(std::string(error.what()).find("syntax"), std::string::npos) << error.what();
  }
  connection->Disconnect();
  EXPECT_FALSE(connection->Connected());
  try {
    Run("SELECT 1");
    FAIL();
  } catch (const EOdbcError& error) {
    EXPECT_TRUE(error.IsConnectionFailure());
  }
}

TEST_F(OdbcTest, ATransactionNotCommittedRollsBack) {
  {
    TOdbcTransaction transaction(*connection);
    Run("INSERT INTO PARTS (Code, Sub) VALUES ('A', 1)");
  }
  {
    TOdbcTransaction transaction(*connection);
    Run("INSERT INTO PARTS (Code, Sub) VALUES ('B', 1)");
    transaction.Commit();
  }
  Run("INSERT INTO PARTS (Code, Sub) VALUES ('C', 1)");  // auto-commit again
  TOdbcStatement statement(*connection);
  statement.Execute("SELECT Code FROM PARTS ORDER BY Code");
  std::string codes;
  while (statement.Fetch()) codes += statement.Value(0).AsString();
  EXPECT_EQ(codes, "BC");
}

TEST_F(OdbcTest, CommitsAndRollsBack) {
  connection->SetAutoCommit(false);
  Run("INSERT INTO PARTS (Code, Sub) VALUES ('A', 1)");
  connection->Rollback();
  Run("INSERT INTO PARTS (Code, Sub) VALUES ('B', 1)");
  connection->Commit();
  connection->SetAutoCommit(true);
  TOdbcStatement statement(*connection);
  statement.Execute("SELECT Code FROM PARTS");
  ASSERT_TRUE(statement.Fetch());
  EXPECT_EQ(statement.Value(0), TVariant("B"));
  EXPECT_FALSE(statement.Fetch());
}

// A REAL read through the exact expression comes as text that reads back as
// the very double the server holds (the driver alone gives 15 digits); NULL
// and a text the column holds come as they stand. Hand cases beside random
// bit patterns (seed 9502) of every exponent.
TEST_F(OdbcTest, AFloatingColumnReadExactlyGivesTheServersVeryDoubles) {
  Run("CREATE TABLE FLOATS (Id INTEGER PRIMARY KEY, Value REAL)");
  std::vector<double> doubles = {0.1,
                                 std::nextafter(0.1, 1.0),
                                 3.0,
                                 9007199254740994.0,
                                 -1.1545580616824966e232,
                                 std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::max(),
                                 -std::numeric_limits<double>::infinity()};
  std::mt19937_64 random(9502);
  while (doubles.size() < 4000) {
    const double value = std::bit_cast<double>(random());
    if (!std::isnan(value)) doubles.push_back(value);
  }
  {
    TOdbcTransaction transaction(*connection);
    Run("INSERT INTO FLOATS (Id, Value) VALUES (-2, NULL)");
    Run("INSERT INTO FLOATS (Id, Value) VALUES (-1, 'text')");
    for (std::size_t i = 0; i < doubles.size(); ++i)
      Run("INSERT INTO FLOATS (Id, Value) VALUES (?, ?)", {static_cast<std::int64_t>(i), doubles[i]});
    transaction.Commit();
  }
  TOdbcStatement statement(*connection);
  statement.Execute("SELECT Id, " + connection->Dialect().ExactFloatColumn("Value") + " FROM FLOATS ORDER BY Id");
  ASSERT_TRUE(statement.Fetch());
  EXPECT_TRUE(statement.Value(1).IsNull());
  ASSERT_TRUE(statement.Fetch());
  EXPECT_EQ(statement.Value(1), TVariant("text"));
  std::size_t rows = 0;
  while (statement.Fetch()) {
    const TVariant read = statement.Value(1);
    EXPECT_EQ(read.ConvertedTo(TVarType::Float), TVariant(doubles[rows++])) << read.AsString();
  }
  EXPECT_EQ(rows, doubles.size());
}

// The reader of whole tables reads what the connection committed, refuses to
// write, passes the connection's trace hook, and is not offered while a
// transaction runs (its rows would be missing from what it reads).
TEST_F(OdbcTest, TheWholeTableReaderReadsCommittedRowsOnlyAndNeverWrites) {
  Run("INSERT INTO PARTS (Code, Sub) VALUES ('A', 1)");
  TOdbcConnection* reader = connection->WholeTableReader();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(connection->WholeTableReader(), reader);
  TOdbcStatement read(*reader);
  read.Execute("SELECT Code FROM PARTS");
  ASSERT_TRUE(read.Fetch());
  EXPECT_EQ(read.Value(0), TVariant("A"));
  read.Close();
  EXPECT_EQ(trace.back().text, "SELECT Code FROM PARTS");
  EXPECT_THROW(TOdbcStatement(*reader).Execute("DELETE FROM PARTS"), EOdbcError);
  connection->SetAutoCommit(false);
  EXPECT_EQ(connection->WholeTableReader(), nullptr);
  connection->Rollback();
  connection->SetAutoCommit(true);
  EXPECT_NE(connection->WholeTableReader(), nullptr);
  connection->Disconnect();
  EXPECT_EQ(connection->WholeTableReader(), nullptr);
}

// Inside a read snapshot the reader still hands rows over statement at a
// time: a row that fails to compute fails its fetch, not the run of the
// statement, after the rows before it came. Every read of the snapshot sees
// the rows as they were when its first read began, whatever another
// connection commits meanwhile, until the snapshot that began it ends.
TEST_F(OdbcTest, TheReaderInAReadSnapshotReadsOneSnapshotStatementAtATime) {
  Run("PRAGMA journal_mode = WAL");
  for (const char* code : {"A", "B", "C"}) Run("INSERT INTO PARTS (Code, Sub) VALUES (?, 1)", {std::string(code)});
  TOdbcConnection* reader = connection->WholeTableReader();
  ASSERT_NE(reader, nullptr);
  const std::string overflowAtC =
      "SELECT Code, CASE WHEN Code = 'C' THEN abs(-9223372036854775807 - 1) ELSE 0 END FROM PARTS ORDER BY Code";
  const auto codes = [reader] {
    TOdbcStatement read(*reader);
    read.Execute("SELECT Code FROM PARTS ORDER BY Code");
    std::string all;
    while (read.Fetch()) all += read.Value(0).AsString();
    return all;
  };
  {
    const TOdbcReadSnapshot snapshot(*reader);
    EXPECT_TRUE(reader->ReadSnapshotHeld());
    TOdbcStatement read(*reader);
    ASSERT_NO_THROW(read.Execute(overflowAtC)) << "the driver built the whole result before the first row";
    ASSERT_TRUE(read.Fetch());
    EXPECT_EQ(read.Value(0), TVariant("A"));
    ASSERT_TRUE(read.Fetch());
    EXPECT_THROW(read.Fetch(), EOdbcError);
    read.Close();
    Run("INSERT INTO PARTS (Code, Sub) VALUES ('D', 1)");
    EXPECT_EQ(codes(), "ABC");
    // One taken within shares the snapshot and leaves it held.
    { const TOdbcReadSnapshot within(*reader); }
    EXPECT_TRUE(reader->ReadSnapshotHeld());
    EXPECT_EQ(codes(), "ABC");
  }
  EXPECT_FALSE(reader->ReadSnapshotHeld());
  EXPECT_EQ(codes(), "ABCD");
}

// A database in a folder whose name is not plain ASCII (a home folder named
// with "à") is reached under its exact name, whether the connection string
// names the file or a data source does.
TEST_F(OdbcTest, ReachesADatabaseInAFolderNamedWithAccentsByItsExactName) {
  const std::filesystem::path folder = ini.Folder() / "citt\u00E0" / "ws";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "net.db";
  const std::string dsn = "ZoAccent" + test::RandomSuffix();
  ASSERT_TRUE(SQLWriteDSNToIni(dsn.c_str(), "SQLite3"));
  ASSERT_TRUE(SQLWritePrivateProfileString(dsn.c_str(), "Database", file.c_str(), "odbc.ini"));
  for (const std::string& connectionString : {"Driver=SQLite3;Database=" + file.string() + ";", "DSN=" + dsn + ";"}) {
    SCOPED_TRACE(connectionString);
    TOdbcConnection accented(environment, "LvHdbcNet");
    ASSERT_NO_THROW(accented.Connect(connectionString));
    TOdbcStatement(accented).Execute("CREATE TABLE IF NOT EXISTS T (A INTEGER)");
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ini.Folder()), std::filesystem::directory_iterator()),
            3) << "odbc.ini, the test database and the folder citt\u00E0, nothing else";
}

// A data source defined anew in the same process with another driver is
// reached through the new driver, not the one it named at its first use.
TEST_F(OdbcTest, ADataSourceDefinedAnewWithAnotherDriverUsesThatDriver) {
  const std::string dsn = "ZoRedefined" + test::RandomSuffix();
  ASSERT_TRUE(SQLWriteDSNToIni(dsn.c_str(), "SQLite3"));
  ASSERT_TRUE(SQLWritePrivateProfileString(dsn.c_str(), "Database", (ini.Folder() / "first.db").c_str(), "odbc.ini"));
  {
    TOdbcConnection first(environment, "LvHdbcNet");
    first.Connect("DSN=" + dsn + ";");
    EXPECT_EQ(first.DbmsName(), "SQLite");
  }
  // Nothing listens on port 1 of the loopback: the PostgreSQL driver fails.
  ASSERT_TRUE(SQLWriteDSNToIni(dsn.c_str(), "PostgreSQL Unicode"));
  ASSERT_TRUE(SQLWritePrivateProfileString(dsn.c_str(), "Servername", "127.0.0.1", "odbc.ini"));
  ASSERT_TRUE(SQLWritePrivateProfileString(dsn.c_str(), "Port", "1", "odbc.ini"));
  TOdbcConnection second(environment, "LvHdbcNet");
  try {
    second.Connect("DSN=" + dsn + ";");
    ADD_FAILURE() << "connected through " << second.DriverName();
  } catch (const EOdbcError& error) {
    EXPECT_EQ(std::string(error.what()).find("SQLite"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace zo
