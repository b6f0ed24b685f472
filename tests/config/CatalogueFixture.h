#pragma once
// The catalogue description tables (bodies, lamps, colours, the user's
// bodies and lamps) and the standard texts table with five language columns,
// on the SQLite network database of a data world; an engine whose
// catalogue is bound to them and whose descriptors the tests build.

#include <string>
#include <vector>

#include "DescriptorBuilder.h"
#include "app/AppSettings.h"
#include "app/data/DataFixture.h"
#include "app/modules/Texts.h"

namespace zo::test {

class CatalogueFixture : public DataFixture {
 protected:
  CatalogueFixture() {
    // The rows are the test's own: no need to wait for the disk after each.
    Admin("PRAGMA synchronous = OFF");
    const std::string six = "\"Descrizione italiano\" VARCHAR(255), \"Descrizione inglese\" VARCHAR(255),"
                            " \"Descrizione tedesco\" VARCHAR(255), \"Descrizione francese\" VARCHAR(255),"
                            " \"Descrizione spagnolo\" VARCHAR(255)";
    Admin("CREATE TABLE CORPI (Corpo VARCHAR(20) PRIMARY KEY, " + six +
          ", \"Descrizione americano\" VARCHAR(255), \"Descrizione russo\" VARCHAR(255), DatiTecnici TEXT)");
    Admin("CREATE TABLE LAMPADE (Id INTEGER PRIMARY KEY, Lampada VARCHAR(10) UNIQUE, " + six +
          ", \"Descrizione russo\" VARCHAR(100))");
    Admin("CREATE TABLE COLORI (Colore VARCHAR(10) PRIMARY KEY, " + six + ", \"Descrizione russo\" VARCHAR(100))");
    Admin("CREATE TABLE FOUTCORP (Corpo VARCHAR(20) PRIMARY KEY, " + six + ")");
    Admin("CREATE TABLE FOUTLAMP (Id INTEGER PRIMARY KEY, Lampada VARCHAR(10) UNIQUE, " + six + ")");
    Admin("DROP TABLE A2_TRAD");
    Admin("CREATE TABLE A2_TRAD (Id INTEGER PRIMARY KEY, Testi0 VARCHAR(255), Testi1 VARCHAR(255),"
          " Testi2 VARCHAR(255), Testi3 VARCHAR(255), Testi4 VARCHAR(255))");
    Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_BufferCount, TAB_Policy) VALUES"
          " ('CORPI', 'Corpo', 0, 'toco_query_on_demand'), ('LAMPADE', 'Id', 0, 'toco_query_on_demand'),"
          " ('COLORI', 'Colore', 0, 'toco_query_on_demand'), ('FOUTCORP', 'Corpo', 0, 'toco_query_on_demand'),"
          " ('FOUTLAMP', 'Id', 0, 'toco_query_on_demand')");
    EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    ReloadCatalog();
    savedLanguage_ = AppSettings().Lingua;
  }
  ~CatalogueFixture() override {
    TextTables().Trad = nullptr;
    AppSettings().Lingua = savedLanguage_;
  }

  // Bodies ZB01..ZB03 (ZB02 and ZU01 also the user's own), lamps LED830,
  // LEDEN, LED840 (MYLAMP the user's own), colours 01 and ZZ01.
  void CatalogueRows() {
    const TVariant none;
    Rows("CORPI", 9,
         {{"ZB01", "Corpo bianco", "White body", "Weisses Gehaeuse", "Corps blanc", "Cuerpo blanco", "White housing",
           "Belyi korpus", "IP40\r\n24 W"},
          {"ZB02", "Modulo 24 W 3000 K", "Module 2400 lm 830", "Modul mit CRI 90", "Module\r\nlineaire", "",
           none, none, "IP65"},
          {"ZB03", "Staffa", "Bracket", none, none, none, none, none, none}});
    Rows("FOUTCORP", 6,
         {{"ZB02", "Mio\nmodulo", none, none, none, none}, {"ZU01", none, none, "Eigenes Profil", none, none}});
    Rows("LAMPADE", 8,
         {{1, "LED830", "LED 3000 K", "Warm LED", "", none, " ", none},
          {2, "LEDEN", "", "  English only ", none, none, none, none},
          {3, "LED840", "LED 4000 K", "Neutral LED", "LED 4000 K", "LED 4000 K", "LED 4000 K", "LED 4000 K"}});
    Rows("FOUTLAMP", 7, {{1, "MYLAMP", none, none, none, "Ma lampe", none}});
    Rows("COLORI", 7, {{"01", "Bianco", "White", "Weiss", "Blanc", "Blanco", "Belyi"},
                       {"ZZ01", "Quattro", "Four", none, none, none, none}});
  }

  // Opens the tables once their rows are written.
  void Bind() {
    TCatalogueTables& c = engine.Catalogue;
    c.Bodies = Open("ZUZEZOV", "CORPI.DB");
    c.Lamps = Open("ZUZEZOV", "LAMPADE.DB");
    c.Colours = Open("ZUZEZOV", "Colori.DB");
    c.UserBodies = Open("FOTOUSR", "Foutcorp.db");
    c.UserLamps = Open("FOTOUSR", "Foutlamp.db");
    TextTables().Trad = Open("ZUZEZOV", "A2_Trad.DB", true, "Id");
    ASSERT_TRUE(c.Bodies && c.Lamps && c.Colours && c.UserBodies && c.UserLamps && TextTables().Trad);
  }

  // Rows: the values of the columns in table order; NULL for the columns left out.
  void Rows(const std::string& table, std::size_t columns, const std::vector<std::vector<TVariant>>& rows) {
    std::string marks = "?";
    for (std::size_t i = 1; i < columns; ++i) marks += ", ?";
    for (std::vector<TVariant> row : rows) {
      row.resize(columns);
      Admin("INSERT INTO " + table + " VALUES (" + marks + ")", row);
    }
  }
  void Text(int number, const std::vector<TVariant>& languages) {
    std::vector<TVariant> row{number};
    row.insert(row.end(), languages.begin(), languages.end());
    Rows("A2_TRAD", 6, {row});
  }

  AllocatedEngine engine;
  DescriptorBuilder build{engine};

 private:
  std::int32_t savedLanguage_ = 0;
};

}  // namespace zo::test
