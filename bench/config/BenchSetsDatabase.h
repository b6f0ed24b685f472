#pragma once
// A SQLite network database in a temporary folder for the configuration
// benchmarks: the catalogue table, the sets table A2_SETS and the code table
// A2_GCOD (with the extra columns a benchmark asks for), rows written by the
// benchmark, then the configuration data module's tables opened on it.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/data/CatalogTable.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "config/DMConf.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"

namespace zo::bench {

class TBenchSetsDatabase {
 public:
  // `gcodColumns`: further column definitions of A2_GCOD, each led by ", ".
  explicit TBenchSetsDatabase(const std::string& gcodColumns = "") {
    char pattern[] = "/tmp/zo-config-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::ofstream(folder_ / "odbc.ini") << "[ZoBench]\nDriver=SQLite3\nDatabase=" << (folder_ / "bench.db").string()
                                        << "\n";
    setenv("ODBCINI", (folder_ / "odbc.ini").c_str(), 1);
    connection_ = std::make_unique<TOdbcConnection>(environment_, "LvHdbcNet");
    connection_->Connect("DSN=ZoBench");
    Run("CREATE TABLE DB_TABLES (TAB_Tabella VARCHAR(64) PRIMARY KEY, TAB_Primary VARCHAR(255), TAB_Policy VARCHAR(40),"
        " TAB_BufferCount INTEGER, TAB_Indexes TEXT, TAB_LastModified TIMESTAMP)");
    Run("INSERT INTO DB_TABLES VALUES ('A2_SETS', 'STS_Utente;STS_Tiposet;STS_Chiave1;STS_Chiave2;STS_Chiave3',"
        " 'toco_memory', 0, NULL, NULL), ('A2_GCOD', 'Tiporecord;Progressivo', 'toco_memory', 0, NULL, NULL)");
    Run("CREATE TABLE A2_SETS (STS_Utente VARCHAR(64) NOT NULL, STS_Tiposet VARCHAR(64) NOT NULL,"
        " STS_Chiave1 VARCHAR(128) NOT NULL, STS_Chiave2 VARCHAR(128) NOT NULL, STS_Chiave3 VARCHAR(128) NOT NULL,"
        " STS_SETTING TEXT, STS_DESCRIZIONE VARCHAR(255), STS_PAR0001 VARCHAR(255),"
        " PRIMARY KEY (STS_Utente, STS_Tiposet, STS_Chiave1, STS_Chiave2, STS_Chiave3))");
    Run("CREATE TABLE A2_GCOD (Tiporecord VARCHAR(40) NOT NULL, Progressivo INTEGER NOT NULL, Codice VARCHAR(60)" +
        gcodColumns + ", PRIMARY KEY (Tiporecord, Progressivo))");
  }
  ~TBenchSetsDatabase() {
    catalog_.reset();
    std::filesystem::remove_all(folder_);
  }
  TBenchSetsDatabase(const TBenchSetsDatabase&) = delete;
  TBenchSetsDatabase& operator=(const TBenchSetsDatabase&) = delete;

  void Run(const std::string& sql) { TOdbcStatement(*connection_).Execute(sql); }

  // A sets row: owner, set type, first key and setting.
  void SetsRow(const std::string& owner, const std::string& type, const std::string& key, std::string setting) {
    for (std::size_t at = setting.find('\''); at != std::string::npos; at = setting.find('\'', at + 2))
      setting.insert(at, 1, '\'');
    Run("INSERT INTO A2_SETS VALUES ('" + owner + "', '" + type + "', '" + key + "', '', '', '" + setting +
        "', '', '')");
  }

  // After the rows: the data layer on the database and the module's tables.
  bool Open(TDMConf& conf) {
    layer_.BindAlias("ZUZEZOV", connection_.get());
    layer_.BindAlias("FOTOLOC", connection_.get());
    layer_.SetCacheFolder(folder_);
    if (!CacheConnectionTables(layer_.Catalogs(), *connection_, kCatalogShared))
      throw std::runtime_error("the tables of the database cannot be listed");
    catalog_ = OpenCatalogTable(layer_);
    return conf.OpenTables(layer_);
  }

 private:
  std::filesystem::path folder_;
  TOdbcEnvironment environment_;
  std::unique_ptr<TOdbcConnection> connection_;
  TDataLayer layer_;
  std::unique_ptr<TR8Table> catalog_;
};

}  // namespace zo::bench
