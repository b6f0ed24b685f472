// The catalogue checks of body values against a SQLite product table: the
// catalogue test, the states of the value list, the check messages and what
// the re-evaluation makes of them.

#include "config/CatalogueChecks.h"

#include "DescriptorBuilder.h"
#include "app/AppSettings.h"
#include "app/data/DataFixture.h"
#include "config/ReevaluateConfiguration.h"

namespace zo::test {
namespace {

// A product table whose rows differ in the columns the checks depend on, and an engine with two
// attributes that share the value B3. The settings are global, so they are copied before the
// constructor changes them and put back at the end.
class CatalogueChecks : public DataFixture {
 protected:
  CatalogueChecks() : saved_(AppSettings()) {
    Admin("CREATE TABLE A2_PROD (PR2_A001 VARCHAR(40) PRIMARY KEY, PR2_A003 VARCHAR(255), PR2_A005 VARCHAR(10),"
          " ATTIVO_CATALOGO VARCHAR(4), New INTEGER, PRO_Abilita VARCHAR(10))");
    // B1 and B2 hold padded or lower-case flags, B3 has YES in PR2_A005, B4 and B6 have NO in
    // ATTIVO_CATALOGO, and B5 to B7 fill PRO_Abilita. ZZ, used as a value below, has no row.
    Admin("INSERT INTO A2_PROD VALUES ('B1', ' Body one ', ' no ', 'SI', 0, NULL), ('B2', '', 'NO', ' si', 0, NULL),"
          " ('B3', '', 'YES', 'SI', 0, NULL), ('B4', '', 'NO', 'NO', 1, NULL), ('B5', '', 'NO', 'SI', 0, '024'),"
          " ('B6', '', 'NO', 'NO', 0, '024'), ('B7', '', 'NO', 'SI', 1, '1')");
    Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_BufferCount, TAB_Policy) VALUES"
          " ('A2_PROD', 'PR2_A001', 0, 'toco_memory')");
    ReloadCatalog();
    engine.ProductTable = Open("ZUZEZOV", "A2_Prod");
    // Of these three values B1 alone passes the catalogue test, and it stands last, so a
    // replacement has to go past two refused ones.
    body = build.Attrib("BODY", {"ZZ", "B3", "B1"}, kAttribListino);
    other = build.Attrib("OTHER", {"B3"});
    AppSettings().CheckCatalogo = 1;
    AppSettings().CheckSpeciali = 0;
    AppSettings().Lingua = 1;
  }
  ~CatalogueChecks() override { AppSettings() = saved_; }

  TAppSettings saved_;
  AllocatedEngine engine;
  DescriptorBuilder build{engine};
  int body = 0, other = 0;
};

TEST_F(CatalogueChecks, TheCatalogueTestOfBodyValues) {
  ASSERT_NE(engine.ProductTable, nullptr);
  struct TCase {
    const char* Value;
    bool Enabled;
  };
  // Upper-cased and trimmed here: B1 and B2 pass.
  const TCase cases[] = {{"B1", true},       {"B2", true}, {"B3", false}, {"B4", false}, {"ZZ", false},
                         {"NESSUNO", true}, {"", true},   {"\\B3", true}};
  // B3 fails by its YES, B4 by its NO in the catalogue column and ZZ for want of a row. A leading
  // backslash lets even B3 through, as do NESSUNO and the empty value.
  for (const TCase& c : cases) EXPECT_EQ(IsCatalogueBodyEnabled(engine, body, c.Value), c.Enabled) << c.Value;
  EXPECT_TRUE(IsCatalogueBodyEnabled(engine, other, "B3"));
  // A StockType of 1 does not help by itself: B3 is refused until CheckSpeciali is 1 as well.
  engine.Tables().Header.StockType = 1;
  EXPECT_FALSE(IsCatalogueBodyEnabled(engine, body, "B3"));
  AppSettings().CheckSpeciali = 1;
  EXPECT_TRUE(IsCatalogueBodyEnabled(engine, body, "B3"));
  AppSettings().CheckSpeciali = 0;
  AppSettings().CheckCatalogo = 0;
  EXPECT_TRUE(IsCatalogueBodyEnabled(engine, body, "ZZ"));
  // With CheckCatalogo back at 1, the pass of ZZ can come from the missing table alone.
  engine.ProductTable = nullptr;
  AppSettings().CheckCatalogo = 1;
  EXPECT_TRUE(IsCatalogueBodyEnabled(engine, body, "ZZ"));
}

TEST_F(CatalogueChecks, TheStatesOfTheValueList) {
  // The states are given while CheckCatalogo is 0; with 1 even B1 gets kBodyNoState, as the end of
  // this test shows.
  AppSettings().CheckCatalogo = 0;
  struct TCase {
    const char* Value;
    std::int32_t State;         // in English, CheckSpeciali 0
    std::int32_t WithSpecials;  // CheckSpeciali 1
    std::int32_t InGerman;      // CheckSpeciali 0
  };
  // B5, with 024 in PRO_Abilita, gives 2 in English but 1 in German. B6 has the same 024 but NO in
  // the catalogue column, so it gives -2 until CheckSpeciali is 1. New set to 1 gives 3 for B7,
  // and for B4 once specials are on.
  const TCase cases[] = {
      {"B1", 1, 1, 1},     {"B2", -2, 1, -2},  // " si" is not "SI" as stored
      {"B3", 0, 0, 0},     {"B4", -2, 3, -2},  {"B5", 2, 2, 1}, {"B6", -2, 2, -2},
      {"B7", 3, 3, 3},     {"ZZ", 0, 0, 0},    {"NESSUNA", -1, -1, -1},
      {"", -1, -1, -1},    {"\\B1", -1, -1, -1},
  };
  // Each setting is put back after its check, so the next value starts again from English without
  // specials.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(GetCatalogueBodyState(engine, body, c.Value), c.State);
    AppSettings().CheckSpeciali = 1;
    EXPECT_EQ(GetCatalogueBodyState(engine, body, c.Value), c.WithSpecials);
    AppSettings().CheckSpeciali = 0;
    AppSettings().Lingua = 2;
    EXPECT_EQ(GetCatalogueBodyState(engine, body, c.Value), c.InGerman);
    AppSettings().Lingua = 1;
  }
  EXPECT_EQ(GetCatalogueBodyState(engine, other, "B1"), kBodyNoState);
  AppSettings().CheckCatalogo = 1;
  EXPECT_EQ(GetCatalogueBodyState(engine, body, "B1"), kBodyNoState);
}

TEST_F(CatalogueChecks, TheShortTextOfAnArticle) {
  EXPECT_EQ(GetArticleFieldA003(engine, body, "B1"), "Body one");
  for (const char* value : {"ZZ", "NESSUNO", "", "\\B1"}) EXPECT_EQ(GetArticleFieldA003(engine, body, value), "") << value;
  EXPECT_EQ(GetArticleFieldA003(engine, other, "B1"), "");
}

TEST_F(CatalogueChecks, TheReevaluationLeavesOnlyCatalogueValues) {
  engine.Tables().Attrib(body).CurrentValue = "B3";
  engine.ReevaluateHook();
  EXPECT_EQ(engine.Tables().Attrib(body).CurrentValue, "B1");
  EXPECT_EQ(engine.Tables().Attrib(body).CheckResult, kCheckReplaced);
  // The flags follow the order of the value list: ZZ and B3 refused, B1 allowed.
  const auto& flags = engine.Tables().AttribState(body).AllowedFlags;
  EXPECT_EQ(std::vector<bool>(flags.begin(), flags.begin() + 3), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(engine.ConfErrorFlag);
  const std::string log = LogText();
  // ZZ was not the current value; its line in the log shows that the values of the list are tested
  // too, not just the chosen one.
  EXPECT_NE(log.find("Controllo. Valore non trovato a catalogo (ZZ)\n"), std::string::npos);
  EXPECT_NE(log.find("Controllo. Valore non trovato a catalogo (B3)\n"), std::string::npos);

  // With every body refused the value stays, and its check says why.
  engine.Tables().Attrib(body).CurrentValue = "B3";
  // Value 3 was B1, the one that passed. B4 has NO in the catalogue column, so nothing is left to
  // replace B3 with.
  engine.Tables().AttribValue(body, 3).Text = "B4";
  engine.ReevaluateHook();
  EXPECT_EQ(engine.Tables().Attrib(body).CurrentValue, "B3");
  EXPECT_TRUE(engine.ConfErrorFlag);
  EXPECT_EQ(engine.LastCheckMessage, "Controllo. Valore non trovato a catalogo (B3)");

  // The catalogue switched off: every body passes.
  AppSettings().CheckCatalogo = 0;
  // This run must also clear the error flag that the run before left set.
  engine.ReevaluateHook();
  EXPECT_EQ(engine.Tables().Attrib(body).CurrentValue, "B3");
  EXPECT_FALSE(engine.ConfErrorFlag);
}

}  // namespace
}  // namespace zo::test
