/*
 * Exercises TDMFoto against the demo network and user databases: which tables open, how curves are
 * looked up on either side, what a deletion writes to Logfot.txt, and how calculated text fields
 * follow their number. Each test gets a new module with a pinned clock and workstation, so log
 * lines can be compared exactly. OpenTables takes the network connection first and the user one
 * second, and has to run before the module's tables are used. The log tests reach the delete
 * events either through a real Delete or by calling the two handlers directly.
 */
#include <fstream>

#include "DemoDatabase.h"
#include "photometry/data/DMFoto.h"
#include "platform/Field.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

class DMFotoTest : public test::DemoDatabaseTest {
 protected:
  void SetUp() override {
    test::DemoDatabaseTest::SetUp();
    module = std::make_unique<TDMFoto>(layer, root.path(), "admin");
    // Single-digit parts show that the log pads nothing and puts the day first: 2024, 3, 5, 9, 7,
    // 2 becomes "5/3/2024 9:7:2".
    module->clock = [] { return *EncodeDateTime({2024, 3, 5, 9, 7, 2}); };
    module->workstation = [] { return TWorkstationNames{"PC01", "ROSSI"}; };
  }
  void TearDown() override {
    // The module goes before the base fixture is torn down, because it was built on that fixture's
    // layer and its tables use the fixture's connections.
    module.reset();
    test::DemoDatabaseTest::TearDown();
  }
  // Reads the whole log in binary mode, so line ends are compared as written. A log that does not
  // exist gives an empty string.
  std::string DeletionLog() const {
    std::ifstream in(root.path() / "Logfot.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::unique_ptr<TDMFoto> module;
};

TEST_F(DMFotoTest, OpensTheNetworkAndUserTablesOnce) {
  module->OpenTables(net.get(), usr.get());
  for (TR8Table* open : {module->dbProd.get(), module->dbSezi.get(), module->dbFoto.get(), module->dbLamp.get(),
                         module->dbEste.get(), module->A2Arre.get(), module->A2CRal.get(), module->A2Coef.get(),
                         module->dbuFoto.get(), module->dbuSezi.get(), module->dbuProd.get()})
    EXPECT_TRUE(open->Active()) << open->Name();
  EXPECT_FALSE(module->dbDise->Active());  // not in the demo database
  EXPECT_FALSE(module->capProdotti->Active());
  EXPECT_EQ(module->dbuFoto->Connection(), usr.get());
  EXPECT_EQ(module->dbFoto->Connection(), net.get());
  // The flag picks the side: false means the user tables, true the network ones.
  EXPECT_TRUE(OpenCurveTables(*module, false));
  EXPECT_EQ(GetCurveExtensionTable(*module), module->dbEste.get());

  // A second call changes nothing, even with other connections.
  module->OpenTables(usr.get(), net.get());
  EXPECT_EQ(module->dbFoto->Connection(), net.get());

  std::optional<TCurveHeader> curve;
  std::unique_ptr<TIntensityTable> loaded;
  EXPECT_EQ(LoadPhotometryByCurveCode(layer, OpenCurveTables(*module, true), "ZD-BAT", {}, curve, loaded),
            kCurveLoaded);
  // The user database of the demo holds no curves.
  EXPECT_EQ(LoadPhotometryByCurveCode(layer, OpenCurveTables(*module, false), "ZD-BAT", {}, curve, loaded),
            kCurveNotFound);
}

// With the network database as the user one, the user tables are looked for
// there: the demo network database has none, so the user side stays closed.
TEST_F(DMFotoTest, WithoutAUserDatabaseOnlyTheNetworkTablesOpen) {
  module->OpenTables(net.get(), net.get());
  EXPECT_TRUE(module->dbFoto->Active());
  EXPECT_FALSE(module->dbuFoto->Active());
  EXPECT_FALSE(module->dbuSezi->Active());
  EXPECT_FALSE(OpenCurveTables(*module, false));
  std::optional<TCurveHeader> curve;
  std::unique_ptr<TIntensityTable> loaded;
  // Closed tables have a result of their own, distinct from kCurveNotFound, which an open user
  // database without the curve gives.
  EXPECT_EQ(LoadPhotometryByCurveCode(layer, OpenCurveTables(*module, false), "ZD-BAT", {}, curve, loaded),
            kCurveTablesClosed);
}

TEST_F(DMFotoTest, DeletionsAppendOneLineEachAndKeepEarlierLines) {
  // The temporary stream closes at the end of this statement, so the line is on disk before the
  // module appends to the same file.
  std::ofstream(root.path() / "Logfot.txt", std::ios::binary) << "earlier line\n";
  module->OpenTables(net.get(), usr.get());
  TR8Table& curves = *module->dbFoto;
  for (const char* code : {"ZD-ISO", "ZD-NB40"}) {
    // Cmdb_FindKey gets only a value, so the index chosen here decides which column it is matched
    // against.
    Cmdb_SetIndex(curves, "Codice curva");
    ASSERT_TRUE(Cmdb_FindKey(curves, {code}));
    curves.Delete();
  }
  EXPECT_EQ(DeletionLog(),
            "earlier line\n"
            "5/3/2024 9:7:2.PC01.ROSSI.admin: eliminazione fotometrica ZD-ISO\n"
            "5/3/2024 9:7:2.PC01.ROSSI.admin: eliminazione fotometrica ZD-NB40\n");
  EXPECT_FALSE(Cmdb_FindKey(curves, {"ZD-ISO"}));
}

TEST_F(DMFotoTest, ARowWithoutACurveCodeIsLoggedAsNonameAndAFailedWriteGoesToTheEngineLog) {
  // This table has no curve code column, only "Code", which leads to the name Noname in the log.
  TMemTable other("other");
  other.AddFieldDef({"Code", TFieldType::String, 10});
  other.Open();
  // The before event prepares the line and the after event writes it and uses it up, so the two
  // must run as a pair.
  module->dbFotoBeforeDelete(other);
  module->dbFotoAfterDelete(other);
  EXPECT_EQ(DeletionLog(), "5/3/2024 9:7:2.PC01.ROSSI.admin: eliminazione fotometrica Noname\n");

  // The log's folder does not exist here, so the write fails; the handler reports that in the
  // engine log and does not throw.
  TDMFoto homeless(layer, root.path() / "missing", "admin");
  homeless.clock = module->clock;
  homeless.workstation = module->workstation;
  homeless.dbFotoBeforeDelete(other);
  homeless.dbFotoAfterDelete(other);
  EXPECT_NE(LogText().find("Logfot.txt not written"), std::string::npos) << LogText();
  // Without a pending line the after-delete event writes nothing.
  module->dbFotoAfterDelete(other);
  EXPECT_EQ(DeletionLog(), "5/3/2024 9:7:2.PC01.ROSSI.admin: eliminazione fotometrica Noname\n");
}

// Marks calculated fields with "*", so one comparison checks names, order and kind together.
std::vector<std::string> FieldNames(const TMemTable& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.FieldCount(); ++i)
    names.push_back(table.Fields(i).FieldName() + (table.Fields(i).Calculated() ? "*" : ""));
  return names;
}

// The demo catalogue has no articles or RAL colours: the test gives the
// network database a few before the tables open.
TEST_F(DMFotoTest, ArticlesAndRalColoursShowTheTextOfTheirTextNumber) {
  TOdbcStatement rows(*net);
  // ART-2 has a NULL text number and must show an empty description; treating NULL as 0 would show
  // "x0" with the lookup below.
  rows.Execute("INSERT INTO A2_ARRE VALUES ('ART-1', 42, 'G1', 2), ('ART-2', NULL, 'G2', 0)");
  rows.Execute("INSERT INTO A2_CRAL VALUES (16777215, 9010, 255, 255, 255, 0, 0.85, 'Bianco puro', 42), "
               "(0, 9005, 0, 0, 0, 0, 0.05, 'Nero intenso', 43)");
  // Unknown numbers give "x" plus the number, so 44 shows as "x44" and reveals which number was
  // looked up.
  module->textById = [](int id) { return id == 42 ? "White" : id == 43 ? "Black" : "x" + std::to_string(id); };
  module->OpenTables(net.get(), usr.get());

  TR8Table& articles = *module->A2Arre;
  EXPECT_EQ(FieldNames(articles), (std::vector<std::string>{"ART_Codice", "ART_Descrizione*", "ART_PuntDescr",
                                                           "ART_GruppoMerc", "ART_Precisione"}));
  Cmdb_SetIndex(articles, "ART_Codice");
  for (const auto& [code, description] : {std::pair{"ART-1", "White"}, {"ART-2", ""}}) {
    ASSERT_TRUE(Cmdb_FindKey(articles, {code})) << code;
    EXPECT_EQ(articles.FieldByName("ART_Descrizione").AsString(), description) << code;
  }

  TR8Table& colours = *module->A2CRal;
  EXPECT_EQ(FieldNames(colours), (std::vector<std::string>{"COLORE RGB", "CODICE", "R", "G", "B", "A", "RIFL",
                                                          "DESCRIZIONE", "PUNTDESCR", "DescrizioneInt*"}));
  EXPECT_EQ(colours.RecordCount(), 2);
  Cmdb_SetIndex(colours, "CODICE");
  ASSERT_TRUE(Cmdb_FindKey(colours, {9005}));
  EXPECT_EQ(colours.FieldByName("DescrizioneInt").AsString(), "Black");

  // Rows written through the table reach the server without the calculated
  // field, and show the text of their new number.
  colours.Edit();
  // Moves colour 9005 from text 43 to 42, so its description must change from "Black" to "White"
  // once posted.
  colours.FieldByName("PUNTDESCR").SetValue(42);
  colours.Post();
  EXPECT_EQ(colours.FieldByName("DescrizioneInt").AsString(), "White");
  colours.Append();
  colours.FieldByName("COLORE RGB").SetValue(255);
  colours.FieldByName("CODICE").SetValue(3000);
  colours.FieldByName("PUNTDESCR").SetValue(44);
  colours.Post();
  EXPECT_EQ(colours.FieldByName("DescrizioneInt").AsString(), "x44");
  // A separate statement reads the rows back from the server, so the check does not depend on what
  // the table object holds.
  TOdbcStatement stored(*net);
  stored.Execute("SELECT CODICE, PUNTDESCR FROM A2_CRAL ORDER BY CODICE");
  std::string written;
  while (stored.Fetch()) written += stored.Value(0).AsString() + ":" + stored.Value(1).AsString() + " ";
  // Sorted by CODICE: 3000 is the appended row, 9005 carries its edited number, and 9010 keeps the
  // 42 it was inserted with.
  EXPECT_EQ(written, "3000:44 9005:42 9010:42 ");
}

}  // namespace
}  // namespace zo
