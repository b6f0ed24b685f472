#pragma once
// A data layer over real databases: the network database (alias ZUZEZOV,
// shared catalogue) on SQLite through the SQLite ODBC driver or on the
// private PostgreSQL cluster through psqlODBC, and the local workstation
// database (alias FOTOLOC) on SQLite; DB_TABLES opened as the catalogue,
// cache files in a temporary folder. Every statement that reaches the network
// database through the layer is recorded; the test's own set-up statements
// go through a connection of their own ("admin") and are not.
//
// The network schema:
//   PARTS       identity key Id, unique (Code, Sub) with Code compared without
//               case as in the demo schema, a column "Long Name"
//   PRICES      no primary key, unique (Code, Sub) over its leading columns
//   SWAPPED     no primary key, unique (Sub, Code) over columns (Code, Sub)
//   NOTES       no unique index at all, no DB_TABLES row
//   PARTS_VIEW  a view of PARTS, its indexes stored in DB_TABLES
//   A2_TRAD     a rarely changing table with a stamp
//   AUDITED     a table with the audit fields
//   MEASURES    exact numbers, time stamps with fractions of a second, and a
//               fixed-length text that PostgreSQL pads
//
// Tests run in a time zone east of UTC with summer time, so a local time
// taken for UTC shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/EngineLog.h"
#include "app/data/CatalogTable.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "platform/FilePath.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"
#include "platform/TestDatabase.h"

namespace zo::test {

enum class TEngine { SQLite, PostgreSQL };

inline std::string EngineName(const ::testing::TestParamInfo<TEngine>& info) {
  return info.param == TEngine::SQLite ? "SQLite" : "PostgreSQL";
}
inline void PrintTo(TEngine engine, std::ostream* out) { *out << (engine == TEngine::SQLite ? "SQLite" : "PostgreSQL"); }

class TDataWorld {
 public:
  virtual ~TDataWorld() {
    tables.clear();
    catalog.reset();
    ProgramLog().Open(logFolder.path(), "closed");
  }

  void Start(TEngine databaseEngine) {
    engine = databaseEngine;
    setenv("TZ", "Europe/Rome", 1);
    tzset();
    // The server's sessions in the same zone, with its changes of hour.
    setenv("PGTZ", "Europe/Rome", 1);
    ProgramLog().Open(logFolder.path(), "datatest");
    if (engine == TEngine::SQLite)
      network = std::make_unique<TSqliteTestDatabase>(ini, "network");
    else
      network = std::make_unique<TPostgresTestDatabase>();
    local = std::make_unique<TSqliteTestDatabase>(ini, "local");
    admin = network->Connect(environment, "admin");
    CreateSchema();
    net = network->Connect(environment, "LvHdbcNet");
    loc = local->Connect(environment, "LvHdbcLoc");
    Exec(*loc, "CREATE TABLE LOCALS (Code VARCHAR(20) PRIMARY KEY, Name VARCHAR(40))");
    Exec(*loc, "INSERT INTO LOCALS VALUES ('L1', 'first')");
    layer.BindAlias("ZUZEZOV", net.get());
    layer.BindAlias("FOTOLOC", loc.get());
    layer.BindAlias("FOTOUSR", net.get());
    layer.SetCacheFolder(cacheFolder.path());
    layer.statusText = [this](const std::string& text) { statusTexts.push_back(text); };
    EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *loc, kCatalogPrivate));
    net->SetTraceHook([this](const TOdbcTraceEntry& entry) {
      if (entry.kind == TOdbcTraceEntry::TKind::Statement) sent.push_back(AsAsked(entry.text));
    });
    catalog = OpenCatalogTable(layer);
    sent.clear();
  }

  // A statement as the table was asked for it: a whole-table select that
  // lists its columns to read floating ones exactly (SQLite) shown with "*".
  static std::string AsAsked(const std::string& statement) {
    const std::size_t from = statement.find(" FROM ");
    if (!statement.starts_with("SELECT ") || from == std::string::npos ||
        statement.substr(0, from).find("printf('%!.20e'") == std::string::npos)
      return statement;
    return "SELECT *" + statement.substr(from);
  }

  static void Exec(TOdbcConnection& connection, const std::string& sql, const std::vector<TVariant>& parameters = {}) {
    TOdbcStatement(connection).Execute(sql, parameters);
  }
  void Admin(const std::string& sql, const std::vector<TVariant>& parameters = {}) { Exec(*admin, sql, parameters); }

  static constexpr const char* kCreateCatalog =
      "CREATE TABLE DB_TABLES (TAB_Tabella VARCHAR(64) PRIMARY KEY, TAB_Primary VARCHAR(255),"
      " TAB_BaseTable VARCHAR(64), TAB_IdentityField0 VARCHAR(64), TAB_IdentityField1 VARCHAR(64),"
      " TAB_FindKeyMethod INTEGER, TAB_BufferCount INTEGER, TAB_Policy VARCHAR(40), TAB_Performance VARCHAR(16),"
      " TAB_Indexes TEXT, TAB_LastModified TIMESTAMP)";

  void CreateSchema() {
    const std::string identity = admin->Dialect().IdentityColumnType();
    if (engine == TEngine::PostgreSQL)
      Admin("CREATE COLLATION IF NOT EXISTS zo_nocase (provider = icu, locale = 'und-u-ks-level2',"
            " deterministic = false)");
    const std::string noCase = engine == TEngine::PostgreSQL ? " COLLATE zo_nocase" : " COLLATE NOCASE";
    Admin(kCreateCatalog);
    Admin("CREATE TABLE PARTS (Id " + identity +
          ", Code VARCHAR(20)" + noCase + " NOT NULL DEFAULT 'x', Sub INTEGER NOT NULL,"
          " \"Long Name\" VARCHAR(50), Price DOUBLE PRECISION, UNIQUE (Code, Sub))");
    Admin("CREATE TABLE PRICES (Code VARCHAR(20) NOT NULL, Sub INTEGER NOT NULL, Price DOUBLE PRECISION,"
          " UNIQUE (Code, Sub))");
    Admin("CREATE TABLE SWAPPED (Code VARCHAR(20) NOT NULL, Sub INTEGER NOT NULL, UNIQUE (Sub, Code))");
    Admin("CREATE TABLE NOTES (Code VARCHAR(20), Text VARCHAR(80))");
    Admin("CREATE VIEW PARTS_VIEW AS SELECT Code, Sub, Price FROM PARTS");
    Admin("CREATE TABLE A2_TRAD (Id INTEGER PRIMARY KEY, Testo VARCHAR(200))");
    Admin("CREATE TABLE MEASURES (Id INTEGER PRIMARY KEY, Amount NUMERIC(19, 4), Taken TIMESTAMP,"
          " Note VARCHAR(20), Tag CHAR(5))");
    Admin("INSERT INTO MEASURES VALUES (1, '123456789012345.6789', '2024-03-05 10:16:00.123456', 'first', NULL)");
    Admin("CREATE TABLE AUDITED (Id " + identity +
          ", Name VARCHAR(40), CreazioneUtente VARCHAR(40), CreazioneData TIMESTAMP,"
          " ModificaUtente VARCHAR(40), ModificaData TIMESTAMP, XMLGuid VARCHAR(38))");
    for (int i = 1; i <= 5; ++i)
      Admin("INSERT INTO PARTS (Code, Sub, \"Long Name\", Price) VALUES (?, ?, ?, ?)",
            {std::string(1, static_cast<char>('A' + i - 1)), i % 2, "Part " + std::to_string(i), i * 1.5});
    Admin("INSERT INTO PRICES VALUES ('A', 1, 1.0), ('A', 2, 2.0), ('B', 1, 3.0)");
    Admin("INSERT INTO SWAPPED VALUES ('A', 1)");
    Admin("INSERT INTO NOTES VALUES ('n1', 'one'), ('n2', 'two'), ('n3', 'three')");
    for (int i = 1; i <= 20; ++i) Admin("INSERT INTO A2_TRAD VALUES (?, ?)", {i, "Testo " + std::to_string(i)});
    Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_BufferCount, TAB_Policy) VALUES"
          " ('PARTS', 'Id', 0, 'toco_memory'), ('PRICES', 'Code;Sub', 20, NULL), ('SWAPPED', NULL, 0, NULL),"
          " ('PARTS_VIEW', NULL, 0, 'toco_memory'), ('AUDITED', 'Id', 0, 'toco_memory'),"
          " ('MEASURES', 'Id', 0, 'toco_memory')");
    Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_Policy, TAB_LastModified) VALUES"
          " ('A2_TRAD', 'Id', 'toco_memory_local_cached', '2024-03-05 10:16:00')");
    Admin("UPDATE DB_TABLES SET TAB_Indexes = ? WHERE TAB_Tabella = 'PARTS_VIEW'",
          {"[General]\r\nIndexesCount=1\r\n\r\n[Index0]\r\nIndexName=ByCodeSub\r\nColumnsCount=2\r\n"
           "Column0Name=Code ASC\r\nColumn1Name=Sub ASC\r\nUnique=1\r\nPrimary=0\r\nDescending=0\r\n"
           "IndexFieldNames=Code;Sub\r\n\r\n"});
  }

  // Opens a table the way the program does; the fixture keeps it.
  TR8Table* Open(const std::string& alias, const std::string& name, bool selectAll = false,
                 const std::string& keyFields = {}) {
    std::unique_ptr<TR8Table> table;
    if (!Cmdb_OpenTable(layer, table, alias, name, selectAll, keyFields)) return nullptr;
    tables.push_back(std::move(table));
    return tables.back().get();
  }

  // A second workstation on the same databases: its own connections, data
  // layer and catalogue.
  struct TWorkstation {
    TempFolder cacheFolder;
    std::unique_ptr<TOdbcConnection> net, loc;
    TDataLayer layer;
    std::unique_ptr<TR8Table> catalog;
    std::vector<std::unique_ptr<TR8Table>> tables;

    TR8Table* Open(const std::string& alias, const std::string& name) {
      std::unique_ptr<TR8Table> table;
      if (!Cmdb_OpenTable(layer, table, alias, name, false, "")) return nullptr;
      tables.push_back(std::move(table));
      return tables.back().get();
    }
    ~TWorkstation() {
      tables.clear();
      catalog.reset();
    }
  };
  std::unique_ptr<TWorkstation> SecondWorkstation() {
    auto second = std::make_unique<TWorkstation>();
    second->net = network->Connect(environment, "LvHdbcNet");
    second->loc = local->Connect(environment, "LvHdbcLoc");
    second->layer.BindAlias("ZUZEZOV", second->net.get());
    second->layer.BindAlias("FOTOLOC", second->loc.get());
    second->layer.SetCacheFolder(second->cacheFolder.path());
    EXPECT_TRUE(CacheConnectionTables(second->layer.Catalogs(), *second->net, kCatalogShared));
    second->catalog = OpenCatalogTable(second->layer);
    return second;
  }

  // The value of one column of the first row of a statement run by admin.
  TVariant AdminValue(const std::string& sql, const std::vector<TVariant>& parameters = {}) {
    TOdbcStatement statement(*admin);
    statement.Execute(sql, parameters);
    return statement.Fetch() ? statement.Value(0) : TVariant();
  }

  // Reloads DB_TABLES after the test changed it on the server.
  void ReloadCatalog() { EXPECT_TRUE(Cmdb_RunTableSQL(*catalog, "Select * from db_Tables")); }

  int Count(const std::string& statement) const {
    return static_cast<int>(std::count(sent.begin(), sent.end(), statement));
  }
  // The statements sent, compared without case: PostgreSQL reports its names
  // in lower case.
  bool SentWere(const std::vector<std::string>& expected) const {
    return sent.size() == expected.size() &&
           std::equal(sent.begin(), sent.end(), expected.begin(), [](const std::string& a, const std::string& b) {
             return EqualsIgnoringCase(a, b);
           });
  }
  std::string Sent() const {
    std::string all;
    for (const auto& statement : sent) all += statement + "\n";
    return all;
  }

  std::string LogText() const {
    ProgramLog().Flush();
    std::ifstream in(*ProgramLog().Path().c_str() ? ProgramLog().Path() : std::filesystem::path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The cache file of a table of the network database in the layer's
  // folder, named as a table on the set-up's own connection names it, so
  // that naming it sends nothing the tests count.
  std::filesystem::path CacheFileOf(const std::string& tableName) {
    TR8Table named(layer);
    named.SetTableName(tableName);
    named.SetConnection(admin.get());
    const std::optional<std::filesystem::path> file = named.CacheFileName();
    EXPECT_TRUE(file.has_value()) << tableName;
    return file.value_or(cacheFolder.path() / "unnamed");
  }

  static std::string Column(TMemTable& table, const std::string& field) {
    std::string values;
    for (table.First(); !table.Eof(); table.Next()) values += table.FieldByName(field).AsString() + " ";
    return values;
  }
  // Blank-ended words, as Column gives them, in text order.
  static std::string SortedNames(const std::string& names) {
    std::vector<std::string> words;
    std::istringstream in(names);
    for (std::string word; in >> word;) words.push_back(word);
    std::sort(words.begin(), words.end());
    std::string sorted;
    for (const std::string& word : words) sorted += word + " ";
    return sorted;
  }

  TEngine engine = TEngine::SQLite;
  TempFolder logFolder;
  TempFolder cacheFolder;
  TOdbcIni ini;
  std::unique_ptr<TTestDatabase> network;
  std::unique_ptr<TTestDatabase> local;
  TOdbcEnvironment environment;
  std::unique_ptr<TOdbcConnection> admin, net, loc;
  TDataLayer layer;
  std::unique_ptr<TR8Table> catalog;
  std::vector<std::unique_ptr<TR8Table>> tables;
  std::vector<std::string> sent;
  std::vector<std::string> statusTexts;
};

// Tests that need the SQLite network database.
class DataFixture : public ::testing::Test, public TDataWorld {
 protected:
  DataFixture() { Start(TEngine::SQLite); }
};

// Tests that run on every engine; PostgreSQL only where the cluster runs.
class EngineTest : public ::testing::TestWithParam<TEngine>, public TDataWorld {
 protected:
  void SetUp() override {
    if (GetParam() == TEngine::PostgreSQL && !TPostgresTestDatabase::Available())
      GTEST_SKIP() << "no PostgreSQL server (run through scripts/with-postgres.sh)";
    Start(GetParam());
  }
};

}  // namespace zo::test
