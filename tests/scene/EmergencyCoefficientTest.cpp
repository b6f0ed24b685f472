// The emergency coefficient looked up in an emergency table on SQLite,
// opened through the data layer as the photometric data module opens it.

#include <gtest/gtest.h>

#include <memory>

#include "TempFolder.h"
#include "app/EngineLog.h"
#include "app/data/CatalogRegistry.h"
#include "app/data/CatalogTable.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"
#include "platform/TestDatabase.h"
#include "scene/EmergencyCoefficient.h"

namespace zo::test {
namespace {

// Checks the lookup of an emergency coefficient, both its found flag and its output value, against
// a small SQLite table filled anew for each test. SetUp creates and fills the tables through an
// admin connection, binds a second connection to an alias, and caches the catalog before the
// tables are opened through the data layer. The tests then pass table_ to the lookup, and TearDown
// releases the tables before the fixture's connection and layer go.
class EmergencyCoefficient : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramLog().Open(logs_.path(), "emergency");
    const auto admin = database_.Connect(environment_, "admin");
    const auto exec = [&admin](const std::string& sql) { TOdbcStatement(*admin).Execute(sql, {}); };
    exec("CREATE TABLE DB_TABLES (TAB_Tabella VARCHAR(64) PRIMARY KEY, TAB_Primary VARCHAR(255),"
         " TAB_BaseTable VARCHAR(64), TAB_IdentityField0 VARCHAR(64), TAB_IdentityField1 VARCHAR(64),"
         " TAB_FindKeyMethod INTEGER, TAB_BufferCount INTEGER, TAB_Policy VARCHAR(40), TAB_Performance VARCHAR(16),"
         " TAB_Indexes TEXT, TAB_LastModified TIMESTAMP)");
    // The semicolon list names the same three columns as the primary key of A2_EMER below, so a
    // change to one needs the other.
    exec("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_BufferCount, TAB_Policy) VALUES"
         " ('DB_TABLES', 'TAB_Tabella', 0, 'toco_memory'),"
         " ('A2_EMER', 'EME_Codice;EME_Lampada;EME_Sorgente', 0, 'toco_memory')");
    exec("CREATE TABLE A2_EMER (EME_Codice VARCHAR(40) COLLATE NOCASE, EME_Lampada VARCHAR(20) COLLATE NOCASE,"
         " EME_Sorgente INTEGER, EME_Coeff DOUBLE PRECISION, PRIMARY KEY (EME_Codice, EME_Lampada, EME_Sorgente))");
    // No coefficient occurs twice, so the value returned tells which row matched.
    exec("INSERT INTO A2_EMER VALUES ('ABC', 'T5', 1, 0.25), ('ABC', '*', 1, 0.5), ('ABC', '*', 2, -0.75),"
         " ('ABC+12', 'T5', 1, 0.125), ('ABC+12', '*', 1, 0.0625)");
    net_ = database_.Connect(environment_, "LvHdbcNet");
    layer_.BindAlias("ZUZEZOV", net_.get());
    layer_.SetCacheFolder(logs_.path());
    EXPECT_TRUE(CacheConnectionTables(layer_.Catalogs(), *net_, kCatalogShared));
    catalog_ = OpenCatalogTable(layer_);
    // A fatal failure here makes GoogleTest skip the test body, so no test dereferences an
    // unopened table_.
    ASSERT_TRUE(Cmdb_OpenTable(layer_, table_, "ZUZEZOV", "A2_Emer.db", true, ""));
  }
  void TearDown() override {
    table_.reset();
    catalog_.reset();
    ProgramLog().Open(logs_.path(), "closed");
  }

  // Members are destroyed in reverse order, so layer_, which was given a raw pointer to the
  // connection, goes before net_, and the log folder goes last.
  TempFolder logs_;
  TOdbcIni ini_;
  TSqliteTestDatabase database_{ini_, "network"};
  TOdbcEnvironment environment_;
  std::unique_ptr<TOdbcConnection> net_;
  TDataLayer layer_;
  std::unique_ptr<TR8Table> catalog_, table_;
};

// For main part ABC and body 12 the key is ABC+12. With lamp T8 and source 1 no row has that lamp,
// so the '*' row gives 0.0625; source 3 has no such fallback and yields 1.
TEST_F(EmergencyCoefficient, ProductKeyLampAndSourceFindTheRow) {
  const struct {
    TArticleCodeParts Code;
    std::int32_t Source;
    const char* Lamp;
    bool Found;
    double Coefficient;
  } cases[] = {
      {{"ABC", "0000", "X"}, 1, "T5", true, 0.25},   // a body "0000" keys by the main part
      {{"ABC", "", "X"}, 1, "T5", true, 0.25},       // so does an empty body
      {{"ABC", "0000", "X"}, 1, "T8", true, 0.5},    // another lamp: the row for any lamp
      {{"ABC", "0000", "X"}, 2, "t5", true, -0.75},  // lamp codes compare without case
      {{"ABC", "12", "X"}, 1, "T5", true, 0.125},
      {{"ABC", "12", "X"}, 1, "T8", true, 0.0625},
      {{"ABC", "12", "X"}, 3, "T5", false, 1.0},     // no row: 1
      {{"XYZ", "", "X"}, 1, "T5", false, 1.0},
      {{"ABC", "0000", "X"}, 1, "", false, 0.0},     // no lamp code: 0
      {{"", "12", "X"}, 1, "T5", false, 1.0},        // no main part
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code.First + "." + c.Code.Second + " " + c.Lamp + " " + std::to_string(c.Source));
    // 99 is no expected result, so a lookup that leaves the output unwritten fails.
    double coefficient = 99;
    EXPECT_EQ(LookupEmergencyCoefficient(table_.get(), c.Code, c.Source, c.Lamp, coefficient), c.Found);
    EXPECT_DOUBLE_EQ(coefficient, c.Coefficient);
  }
}

TEST_F(EmergencyCoefficient, AMissingOrClosedTableFindsNothing) {
  double coefficient = 99;
  EXPECT_FALSE(LookupEmergencyCoefficient(nullptr, {"ABC", "", ""}, 1, "T5", coefficient));
  EXPECT_DOUBLE_EQ(coefficient, 1.0);
  table_->Close();
  // Set again, or the 1.0 left by the null table would satisfy the check for the closed one.
  coefficient = 99;
  EXPECT_FALSE(LookupEmergencyCoefficient(table_.get(), {"ABC", "", ""}, 1, "T5", coefficient));
  EXPECT_DOUBLE_EQ(coefficient, 1.0);
}

}  // namespace
}  // namespace zo::test
