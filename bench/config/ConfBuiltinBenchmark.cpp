// Rule built-ins at realistic sizes: LV_Combine over modules of 560 to
// 2,800 mm in four to six sizes for a 12 m line, and LV_GCode03 over a code
// table of 10,000 rows of one record type, asked a new question each time
// (a full scan) and the same question again (the cache).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/data/CatalogTable.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "config/ConfBuiltins.h"
#include "config/DMConf.h"
#include "lisp/LvLispCore.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

constexpr int kCodeRows = 10000;

// Sizes 560, 1120, 1680, 2240, 2800 and 840 mm, the first n of them.
std::string CombineCall(int sizes) {
  static const int kLengths[] = {560, 1120, 1680, 2240, 2800, 840};
  std::string lengths = "'(", codes = "'(";
  for (int i = 0; i < sizes; ++i) {
    lengths += std::to_string(kLengths[i]) + " ";
    codes += "\"M" + std::to_string(kLengths[i]) + "\" ";
  }
  lengths += ")";
  codes += ")";
  return "(LV_Combine 12000 3 0 0 " + lengths + " " + codes + " " + lengths + " " + codes + " 0)";
}

void BM_Combine(benchmark::State& state) {
  TLvLispCore core;
  RegisterConfBuiltins(&core);
  const std::string call = CombineCall(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TLvCell* result = core.EvalText(call, false);
    if (IsNil(result)) state.SkipWithError("no candidate");
    benchmark::DoNotOptimize(result);
  }
  ForgetConfBuiltinCore(&core);
}
BENCHMARK(BM_Combine)->DenseRange(4, 6)->Unit(benchmark::kMillisecond);

class TCodeDatabase {
 public:
  TCodeDatabase() {
    char pattern[] = "/tmp/zo-gcode-bench-XXXXXX";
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
        " STS_SETTING TEXT, PRIMARY KEY (STS_Utente, STS_Tiposet, STS_Chiave1, STS_Chiave2, STS_Chiave3))");
    std::string keys;
    for (int k = 1; k <= 30; ++k) keys += ", F" + std::to_string(k) + " VARCHAR(40)";
    Run("CREATE TABLE A2_GCOD (Tiporecord VARCHAR(40) NOT NULL, Progressivo INTEGER NOT NULL, Codice VARCHAR(60),"
        " Disegno VARCHAR(60), StrMemo TEXT" + keys + ", PRIMARY KEY (Tiporecord, Progressivo))");
    // Four keys per row, every other row holding "*" in its second key.
    Run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kCodeRows) +
        ") INSERT INTO A2_GCOD (Tiporecord, Progressivo, Codice, Disegno, StrMemo, F1, F2, F3, F4)"
        " SELECT 'LINE', i, 'C' || i, 'D' || i, 'memo ' || i, 'A' || i, CASE WHEN i % 2 = 0 THEN '*' ELSE 'B' END,"
        " 'C', 'D' FROM n");
    layer_.BindAlias("ZUZEZOV", connection_.get());
    layer_.BindAlias("FOTOLOC", connection_.get());
    layer_.SetCacheFolder(folder_);
    CacheConnectionTables(layer_.Catalogs(), *connection_, kCatalogShared);
    catalog_ = OpenCatalogTable(layer_);
    ready_ = conf_.OpenTables(layer_);
  }
  ~TCodeDatabase() {
    std::filesystem::remove_all(folder_);
  }

  void Run(const std::string& sql) { TOdbcStatement(*connection_).Execute(sql); }
  bool Ready() const { return ready_; }
  TLvCell* Eval(const std::string& text) { return conf_.Lisp().EvalText(text, false); }

 private:
  std::filesystem::path folder_;
  TOdbcEnvironment environment_;
  std::unique_ptr<TOdbcConnection> connection_;
  TDataLayer layer_;
  std::unique_ptr<TR8Table> catalog_;
  TDMConf conf_;
  bool ready_ = false;
};

TCodeDatabase& CodeDatabase() {
  static TCodeDatabase database;
  return database;
}

// A question no call asked before: the last row matches, so the whole
// record type is scanned.
void BM_GCode03Cold(benchmark::State& state) {
  if (!CodeDatabase().Ready()) state.SkipWithError("code table did not open");
  if (TLvCell::AsText(CodeDatabase().Eval("(LV_GCode03 (list \"LINE\" \"A10000\" \"Z\" \"C\" \"D\") 1)")) != "C10000")
    state.SkipWithError("the last row was not found");
  int asked = 0;
  for (auto _ : state) {
    const std::string call = "(LV_GCode03 (list \"LINE\" \"A" + std::to_string(kCodeRows) + "\" \"Q" +
                             std::to_string(++asked) + "\" \"C\" \"D\") 1)";
    benchmark::DoNotOptimize(CodeDatabase().Eval(call));
  }
  state.SetItemsProcessed(state.iterations() * kCodeRows);
}
BENCHMARK(BM_GCode03Cold)->Unit(benchmark::kMillisecond);

void BM_GCode03Cached(benchmark::State& state) {
  if (!CodeDatabase().Ready()) state.SkipWithError("code table did not open");
  const std::string call = "(LV_GCode03 (list \"LINE\" \"A10000\" \"B\" \"C\" \"D\") 1)";
  if (IsNil(CodeDatabase().Eval(call))) state.SkipWithError("no answer");
  for (auto _ : state) benchmark::DoNotOptimize(CodeDatabase().Eval(call));
}
BENCHMARK(BM_GCode03Cached)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zo

BENCHMARK_MAIN();
