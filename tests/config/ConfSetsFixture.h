#pragma once
// A SQLite network database with the sets and code tables, and rows written
// into the sets table by the test.

#include <string>

#include "app/data/DataFixture.h"

namespace zo::test {

// The sets and code tables in the network database of a data world.
inline void CreateConfTables(TDataWorld& world) {
  world.Admin("CREATE TABLE A2_SETS (STS_Utente VARCHAR(64) NOT NULL, STS_Tiposet VARCHAR(64) NOT NULL,"
              " STS_Chiave1 VARCHAR(128) NOT NULL, STS_Chiave2 VARCHAR(128) NOT NULL,"
              " STS_Chiave3 VARCHAR(128) NOT NULL, STS_SETTING TEXT, STS_DESCRIZIONE VARCHAR(255), STS_PAR0001 VARCHAR(255),"
              " PRIMARY KEY (STS_Utente, STS_Tiposet, STS_Chiave1, STS_Chiave2, STS_Chiave3))");
  world.Admin("CREATE TABLE A2_GCOD (Tiporecord VARCHAR(40) NOT NULL, Progressivo INTEGER NOT NULL,"
              " Codice VARCHAR(60), PRIMARY KEY (Tiporecord, Progressivo))");
  world.Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_BufferCount, TAB_Policy) VALUES"
              " ('A2_SETS', 'STS_Utente;STS_Tiposet;STS_Chiave1;STS_Chiave2;STS_Chiave3', 0, 'toco_memory'),"
              " ('A2_GCOD', 'Tiporecord;Progressivo', 0, 'toco_memory')");
  EXPECT_TRUE(CacheConnectionTables(world.layer.Catalogs(), *world.net, kCatalogShared));
  world.ReloadCatalog();
}

class ConfSetsFixture : public DataFixture {
 protected:
  ConfSetsFixture() { CreateConfTables(*this); }

  void Row(const std::string& owner, const std::string& type, const std::string& key, const std::string& setting,
           const std::string& parameter = "") {
    Admin("INSERT INTO A2_SETS VALUES (?, ?, ?, '', '', ?, 'about', ?)", {owner, type, key, setting, parameter});
  }
  void Formula(const std::string& name, const std::string& text) { Row("*", "LV_FORMULA", name, text); }
};

}  // namespace zo::test
