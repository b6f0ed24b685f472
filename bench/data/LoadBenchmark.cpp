// Opening and loading a table of 100,000 rows through the SQLite ODBC driver:
// cold (from the server) and from the local cache file, next to the bare
// ODBC fetch and the same SELECT run by the sqlite3 command-line tool.
// Rates are rows per second ("items_per_second"). Also the heap taken by 200
// open one-row tables ("bytes_per_table") and one edit written back.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/data/CatalogTable.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

constexpr int kRows = 100000;

class TBenchDatabase {
 public:
  TBenchDatabase() {
    char pattern[] = "/tmp/zo-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::ofstream(folder_ / "odbc.ini") << "[ZoBench]\nDriver=SQLite3\nDatabase=" << DatabasePath().string() << "\n";
    setenv("ODBCINI", (folder_ / "odbc.ini").c_str(), 1);
    connection_ = std::make_unique<TOdbcConnection>(environment_, "LvHdbcNet");
    connection_->Connect("DSN=ZoBench");
    Run("CREATE TABLE DB_TABLES (TAB_Tabella VARCHAR(64) PRIMARY KEY, TAB_Primary VARCHAR(255), TAB_Policy VARCHAR(40),"
        " TAB_BufferCount INTEGER, TAB_Indexes TEXT, TAB_LastModified TIMESTAMP)");
    Run("INSERT INTO DB_TABLES VALUES ('ARTICLES', 'Id', 'toco_memory_local_cached', 0, NULL, '2024-03-05 10:16:00')");
    Run("CREATE TABLE ARTICLES (Id INTEGER PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(60), Price DOUBLE,"
        " Quantity INTEGER, Family VARCHAR(10))");
    Run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) +
        ") INSERT INTO ARTICLES SELECT i, 'ART' || i, 'Article number ' || i, i * 0.25, i % 100, 'F' || (i % 7)"
        " FROM n");
    layer_.BindAlias("ZUZEZOV", connection_.get());
    layer_.BindAlias("FOTOLOC", connection_.get());
    layer_.SetCacheFolder(folder_);
    CacheConnectionTables(layer_.Catalogs(), *connection_, kCatalogShared);
    catalog_ = OpenCatalogTable(layer_);
  }
  ~TBenchDatabase() {
    catalog_.reset();
    connection_.reset();
    std::filesystem::remove_all(folder_);
  }

  void Run(const std::string& sql) { TOdbcStatement(*connection_).Execute(sql); }
  std::filesystem::path DatabasePath() const { return folder_ / "bench.db"; }
  std::filesystem::path CacheFile() const { return folder_ / "ARTICLES.mec"; }
  TDataLayer& Layer() { return layer_; }
  TOdbcConnection& Connection() { return *connection_; }

 private:
  std::filesystem::path folder_;
  TOdbcEnvironment environment_;
  std::unique_ptr<TOdbcConnection> connection_;
  TDataLayer layer_;
  std::unique_ptr<TR8Table> catalog_;
};

TBenchDatabase& Database() {
  static TBenchDatabase database;
  return database;
}

void OpenArticles(benchmark::State& state) {
  std::unique_ptr<TR8Table> table;
  if (!Cmdb_OpenTable(Database().Layer(), table, "ZUZEZOV", "ARTICLES", false, "") || table->RecordCount() != kRows)
    state.SkipWithError("ARTICLES did not load whole");
}

void BM_OpenFromServer(benchmark::State& state) {
  for (auto _ : state) {
    std::filesystem::remove(Database().CacheFile());
    OpenArticles(state);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_OpenFromCacheFile(benchmark::State& state) {
  OpenArticles(state);  // writes the cache file
  for (auto _ : state) OpenArticles(state);
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BareOdbcFetch(benchmark::State& state) {
  for (auto _ : state) {
    TOdbcStatement statement(Database().Connection());
    statement.Execute("SELECT * FROM ARTICLES");
    int rows = 0;
    while (statement.Fetch()) ++rows;
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Sqlite3CommandLine(benchmark::State& state) {
  const std::string command = "sqlite3 " + Database().DatabasePath().string() + " 'SELECT * FROM ARTICLES' > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 failed");
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Heap in use, small blocks and mapped ones.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void BM_TwoHundredOneRowTables(benchmark::State& state) {
  constexpr int kTables = 200;
  Database().Run("CREATE TABLE IF NOT EXISTS ONEROW (Id INTEGER PRIMARY KEY, Name VARCHAR(20))");
  Database().Run("INSERT OR IGNORE INTO ONEROW VALUES (1, 'one')");
  CacheConnectionTables(Database().Layer().Catalogs(), Database().Connection(), kCatalogShared);
  double bytesPerTable = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<TR8Table>> tables(kTables);
    const std::size_t before = HeapInUse();
    for (auto& table : tables)
      if (!Cmdb_OpenTable(Database().Layer(), table, "ZUZEZOV", "ONEROW", false, "")) state.SkipWithError("no table");
    bytesPerTable = static_cast<double>(HeapInUse() - before) / kTables;
  }
  state.counters["bytes_per_table"] = bytesPerTable;
}

void BM_EditAndPost(benchmark::State& state) {
  std::unique_ptr<TR8Table> table;
  if (!Cmdb_OpenTable(Database().Layer(), table, "ZUZEZOV", "ARTICLES", false, "") || !table->FindKey({500})) {
    state.SkipWithError("no row");
    return;
  }
  double price = 1;
  for (auto _ : state) {
    table->Edit();
    table->FieldByName("Price").SetValue(price += 1);
    table->Post();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_OpenFromServer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenFromCacheFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareOdbcFetch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3CommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoHundredOneRowTables)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EditAndPost)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace zo

BENCHMARK_MAIN();
