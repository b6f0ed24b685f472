// A cache file belongs to one table of one database as its columns are
// defined: on every engine (instantiated per engine by each test binary), a
// file written for other columns or by another database in the same cache
// folder, under the same table name and catalogue stamp, is never read.

#include "DataFixture.h"

namespace zo {
namespace {

class CacheKeyTest : public test::EngineTest {
 protected:
  // The file of A2_TRAD of the database a connection reaches, once the
  // writes the layer was handed are done.
  std::filesystem::path CacheFile(TDataLayer& writer, TOdbcConnection& database) {
    TR8Table named(writer);
    named.SetTableName("A2_TRAD");
    named.SetConnection(&database);
    const std::optional<std::filesystem::path> file = named.CacheFileName();
    EXPECT_TRUE(file.has_value());
    writer.CacheWriter().Wait(file.value_or(cacheFolder.path() / "unnamed"));
    return file.value_or(cacheFolder.path() / "unnamed");
  }

  // Reads of the whole of A2_TRAD that reached the server.
  int WholeReads() const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [](const std::string& statement) {
      return EqualsIgnoringCase(statement, "SELECT * FROM A2_TRAD");
    }));
  }

  // The texts of A2_TRAD in key order.
  static std::string Texts(TR8Table& table) {
    table.SetIndexFieldNames("Id");
    return Column(table, "Testo");
  }
};

// A column dropped and added again with another default holds other values
// under the same name and type; the catalogue stamp stays. The cache file of
// the columns as they were is not read.
TEST_P(CacheKeyTest, ACacheOfColumnsDefinedAnewIsNotRead) {
  Admin("ALTER TABLE A2_TRAD ADD COLUMN Extra VARCHAR(5) DEFAULT 'e'");
  TR8Table* before = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->FieldByName("Extra").AsString(), "e");
  ASSERT_TRUE(std::filesystem::exists(CacheFile(layer, *admin)));
  tables.clear();
  Admin("ALTER TABLE A2_TRAD DROP COLUMN Extra");
  Admin("ALTER TABLE A2_TRAD ADD COLUMN Extra VARCHAR(5) DEFAULT 'f'");
  sent.clear();
  std::string twenty;
  for (int row = 0; row < 20; ++row) twenty += "f ";
  for (int open = 0; open < 2; ++open) {
    TR8Table* after = Open("ZUZEZOV", "A2_TRAD");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(Column(*after, "Extra"), twenty) << "open " << open + 1;
    tables.clear();
  }
  EXPECT_EQ(WholeReads(), 1) << "the first open after the change reads the server and writes the file anew\n"
                             << Sent();
}

// Two databases of one engine, each with A2_TRAD under the same catalogue
// stamp but other rows, read by two layers that share one cache folder: each
// open gives the rows of its own database, from a cache file of its own, so
// that a switch between them reads neither server again.
TEST_P(CacheKeyTest, ADatabaseSharingTheCacheFolderReadsItsOwnRows) {
  std::unique_ptr<test::TTestDatabase> otherDatabase;
  if (engine == test::TEngine::SQLite)
    otherDatabase = std::make_unique<test::TSqliteTestDatabase>(ini, "other");
  else
    otherDatabase = std::make_unique<test::TPostgresTestDatabase>();
  const std::unique_ptr<TOdbcConnection> otherConnection = otherDatabase->Connect(environment, "LvHdbcNet");
  int otherWholeReads = 0;
  Exec(*otherConnection, kCreateCatalog);
  Exec(*otherConnection,
       "INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_Policy, TAB_LastModified) VALUES"
       " ('A2_TRAD', 'Id', 'toco_memory_local_cached', '2024-03-05 10:16:00')");
  Exec(*otherConnection, "CREATE TABLE A2_TRAD (Id INTEGER PRIMARY KEY, Testo VARCHAR(200))");
  std::string otherTexts;
  for (int i = 1; i <= 30; ++i) {
    Exec(*otherConnection, "INSERT INTO A2_TRAD VALUES (?, ?)", {i, "Other " + std::to_string(i)});
    otherTexts += "Other " + std::to_string(i) + " ";
  }
  std::string ownTexts;
  for (int i = 1; i <= 20; ++i) ownTexts += "Testo " + std::to_string(i) + " ";
  TDataLayer otherLayer;
  otherLayer.BindAlias("ZUZEZOV", otherConnection.get());
  otherLayer.SetCacheFolder(cacheFolder.path());
  ASSERT_TRUE(CacheConnectionTables(otherLayer.Catalogs(), *otherConnection, kCatalogShared));
  const std::unique_ptr<TR8Table> otherCatalog = OpenCatalogTable(otherLayer);
  otherConnection->SetTraceHook([&otherWholeReads](const TOdbcTraceEntry& entry) {
    otherWholeReads += EqualsIgnoringCase(entry.text, "SELECT * FROM A2_TRAD") ? 1 : 0;
  });
  const auto openOther = [&otherLayer] {
    std::unique_ptr<TR8Table> table;
    EXPECT_TRUE(Cmdb_OpenTable(otherLayer, table, "ZUZEZOV", "A2_TRAD", false, ""));
    return table;
  };

  TR8Table* own = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(Texts(*own), ownTexts);
  const std::filesystem::path ownFile = CacheFile(layer, *admin);
  ASSERT_TRUE(std::filesystem::exists(ownFile));
  for (int open = 0; open < 2; ++open) {
    const std::unique_ptr<TR8Table> other = openOther();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->TabPolicy(), TOpenPolicy::toco_memory_local_cached);
    EXPECT_EQ(Texts(*other), otherTexts) << "open " << open + 1 << " of the other database";
    const std::filesystem::path otherFile = CacheFile(otherLayer, *otherConnection);
    ASSERT_TRUE(std::filesystem::exists(otherFile));
    EXPECT_NE(otherFile, ownFile);
  }
  TR8Table* ownAgain = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(ownAgain, nullptr);
  EXPECT_EQ(Texts(*ownAgain), ownTexts);
  EXPECT_EQ(WholeReads(), 1) << Sent();
  EXPECT_EQ(otherWholeReads, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, CacheKeyTest, ::testing::Values(ZO_TEST_ENGINE), test::EngineName);

}  // namespace
}  // namespace zo
