// Opening and loading a table of 10^4, 10^5 and 10^6 rows of six columns
// (an integer key, three texts, a float and an integer: about 56 bytes of
// data a row) through the SQLite ODBC driver: cold (from the server) and from
// the local cache file, next to the bare ODBC fetch and the same SELECT run
// by the sqlite3 command-line tool in the same run. Under
// scripts/with-postgres.sh the open from the server and its floor, the bound
// block fetch, also run on PostgreSQL through psqlODBC ("/postgres/" in their
// names; without a server they are skipped). Rates are rows per second
// of CPU time ("items_per_second"); the tool's time is the CPU time of its
// process, so that a busy machine does not blur the comparison; each open and
// fetch also reports its speed as a multiple of the tool's, CPU time against
// CPU time ("x_sqlite3", 1 = as fast; the tool runs first). The bare fetch
// is read once on the table's connection and once through its reader of
// whole tables, as a load reads it. The fastest
// delivery the driver offers (its statement-at-a-time mode, blocks of rows
// into bound columns) stands next to the bare fetch as the ceiling any load
// through ODBC meets. The opens also report the memory the open table holds
// per row ("bytes_per_row": the heap in use plus the pages mapped for large
// blocks, which the heap does not count) and the growth of the process's
// resident memory per row ("resident_bytes_per_row"), next to the bytes of
// data a row holds ("data_bytes_per_row"), and the process's resident memory
// before the open ("before_mb"), at its peak during the open ("peak_mb") and
// once the table is closed ("closed_mb"); the heap is never trimmed. Also the heap
// taken by 200 open one-row tables ("bytes_per_table") and one edit written
// back. The open against its floor, run in turn in one process as the speed
// of a load is judged, is in OpenAgainstFloorBenchmark.cpp.

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "BenchDatabase.h"
#include "platform/LargeBlock.h"

namespace zo::bench {
namespace {

constexpr int kEditRows = 100000;

// Heap in use, small blocks and mapped ones.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Memory held: the heap in use and the pages of the large blocks.
std::size_t MemoryInUse() { return HeapInUse() + LargeBlockBytesMapped(); }

// Resident memory of the process, from its second figure in /proc/self/statm (pages).
std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Opens ARTICLES and closes it again. With `figures`, reports the memory the
// open table holds per row, the peak of resident memory during the open and
// what stays resident once it is closed and its warm blocks are unmapped. The
// heap is never trimmed: what it keeps after a load shows.
void OpenArticles(benchmark::State& state, TBenchDatabase& database, bool figures) {
  // The figures start from no warm blocks, as they end.
  if (figures) WarmBlocks().ReleaseAll();
  const std::size_t before = MemoryInUse();
  const std::size_t residentBefore = ResidentBytes();
  const double beforeMb = StatusMb("VmRSS");
  if (figures) ResetPeakMemory();
  std::unique_ptr<TR8Table> table;
  if (!Cmdb_OpenTable(database.Layer(), table, "ZUZEZOV", "ARTICLES", false, "") ||
      table->RecordCount() != database.Rows()) {
    state.SkipWithError("ARTICLES did not load whole");
    return;
  }
  // The stream of a cache file being written is not the table's: the heap
  // is read once the writer is done (its wait costs this thread no CPU).
  database.Layer().CacheWriter().Wait(database.CacheFile());
  if (!figures) return;
  const auto perRow = [&](std::size_t after, std::size_t start) {
    return (static_cast<double>(after) - static_cast<double>(start)) / database.Rows();
  };
  state.counters["bytes_per_row"] = perRow(MemoryInUse(), before);
  state.counters["resident_bytes_per_row"] = perRow(ResidentBytes(), residentBefore);
  state.counters["peak_mb"] = StatusMb("VmHWM");
  table.reset();
  WarmBlocks().ReleaseAll();
  state.counters["before_mb"] = beforeMb;
  state.counters["closed_mb"] = StatusMb("VmRSS");
}

// CPU seconds the sqlite3 tool took for the SELECT, by rows.
std::map<int, double>& Sqlite3Seconds() {
  static std::map<int, double> seconds;
  return seconds;
}

// `cpuSeconds`: of all iterations.
void ReportRows(benchmark::State& state, TBenchDatabase& database, double cpuSeconds) {
  state.SetItemsProcessed(state.iterations() * database.Rows());
  state.counters["data_bytes_per_row"] = database.DataBytesPerRow();
  const auto tool = Sqlite3Seconds().find(database.Rows());
  if (database.Engine() == TBenchEngine::SQLite && tool != Sqlite3Seconds().end() && cpuSeconds > 0)
    state.counters["x_sqlite3"] = tool->second * static_cast<double>(state.iterations()) / cpuSeconds;
}

// The cache file is written after the open has handed its rows over, on the
// layer's writer thread: x_sqlite3 counts that write (the CPU time of the
// whole process), x_sqlite3_handover only the opening thread's time until
// the rows are there, which is what the user waits for.
void BM_OpenFromServer(benchmark::State& state, TBenchEngine engine) {
  if (!EngineAvailable(state, engine)) return;
  TBenchDatabase& database = Database(state, engine);
  const double start = CpuSeconds(RUSAGE_SELF);
  double handover = 0;
  for (auto _ : state) {
    std::filesystem::remove(database.CacheFile());
    const double opening = CpuSeconds(RUSAGE_THREAD);
    OpenArticles(state, database, false);
    handover += CpuSeconds(RUSAGE_THREAD) - opening;
  }
  ReportRows(state, database, CpuSeconds(RUSAGE_SELF) - start);
  const auto tool = Sqlite3Seconds().find(database.Rows());
  if (engine == TBenchEngine::SQLite && tool != Sqlite3Seconds().end() && handover > 0)
    state.counters["x_sqlite3_handover"] = tool->second * static_cast<double>(state.iterations()) / handover;
  // The first open on the connection also fills the driver's page cache (up
  // to 2 MB): the memory counters come from one more open, untimed, so that
  // they are the table's own whatever the number of iterations.
  std::filesystem::remove(database.CacheFile());
  OpenArticles(state, database, true);
}

void BM_OpenFromCacheFile(benchmark::State& state) {
  TBenchDatabase& database = Database(state);
  OpenArticles(state, database, false);  // writes the cache file
  const double start = CpuSeconds(RUSAGE_SELF);
  for (auto _ : state) OpenArticles(state, database, false);
  ReportRows(state, database, CpuSeconds(RUSAGE_SELF) - start);
  OpenArticles(state, database, true);
}

// The same rows read as a whole-table load reads them: through the
// connection's reader in the driver's statement-at-a-time mode.
void BM_WholeTableReaderFetch(benchmark::State& state) {
  TBenchDatabase& database = Database(state);
  TOdbcConnection* reader = database.Connection().WholeTableReader();
  if (!reader) {
    state.SkipWithError("no reader");
    return;
  }
  const double start = CpuSeconds(RUSAGE_SELF);
  for (auto _ : state) {
    TOdbcStatement statement(*reader);
    statement.Execute("SELECT * FROM ARTICLES");
    int rows = 0;
    while (statement.Fetch()) ++rows;
    benchmark::DoNotOptimize(rows);
  }
  ReportRows(state, database, CpuSeconds(RUSAGE_SELF) - start);
}

void BM_BareOdbcFetch(benchmark::State& state) {
  TBenchDatabase& database = Database(state);
  const double start = CpuSeconds(RUSAGE_SELF);
  for (auto _ : state) {
    TOdbcStatement statement(database.Connection());
    statement.Execute("SELECT * FROM ARTICLES");
    int rows = 0;
    while (statement.Fetch()) ++rows;
    benchmark::DoNotOptimize(rows);
  }
  ReportRows(state, database, CpuSeconds(RUSAGE_SELF) - start);
}

// The floor: rows of ARTICLES in blocks into bound columns (FetchBoundBlocks).
void BM_BoundBlockFetch(benchmark::State& state, TBenchEngine engine) {
  if (!EngineAvailable(state, engine)) return;
  TBenchDatabase& database = Database(state, engine);
  const std::unique_ptr<TOdbcConnection> connection = FloorConnection(database);
  const double start = CpuSeconds(RUSAGE_SELF);
  for (auto _ : state) {
    if (FetchBoundBlocks(*connection, engine) != static_cast<std::size_t>(database.Rows()))
      state.SkipWithError("ARTICLES did not come whole");
  }
  ReportRows(state, database, CpuSeconds(RUSAGE_SELF) - start);
}

void BM_Sqlite3CommandLine(benchmark::State& state) {
  TBenchDatabase& database = Database(state);
  double total = 0;
  for (auto _ : state) {
    const std::optional<double> seconds = Sqlite3CommandLineSeconds(database);
    if (!seconds) state.SkipWithError("sqlite3 failed");
    state.SetIterationTime(seconds.value_or(0));
    total += seconds.value_or(0);
  }
  if (state.iterations() > 0) Sqlite3Seconds()[database.Rows()] = total / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * database.Rows());
  state.counters["data_bytes_per_row"] = database.DataBytesPerRow();
}

// Opens of one small table, each its own: what an open costs beside its rows.
void OpenOneRowTables(benchmark::State& state, const std::string& table, const std::string& columns,
                      const std::string& row) {
  constexpr int kTables = 200;
  TBenchDatabase& database = Database(kEditRows);
  database.Run("CREATE TABLE IF NOT EXISTS " + table + " (" + columns + ")");
  database.Run("INSERT OR IGNORE INTO " + table + " VALUES (" + row + ")");
  if (!CacheConnectionTables(database.Layer().Catalogs(), database.Connection(), kCatalogShared))
    return state.SkipWithError("the tables of the database cannot be listed");
  double bytesPerTable = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<TR8Table>> tables(kTables);
    const std::size_t before = HeapInUse();
    for (auto& opened : tables)
      if (!Cmdb_OpenTable(database.Layer(), opened, "ZUZEZOV", table, false, "")) state.SkipWithError("no table");
    bytesPerTable = static_cast<double>(HeapInUse() - before) / kTables;
  }
  state.counters["bytes_per_table"] = bytesPerTable;
}

void BM_TwoHundredOneRowTables(benchmark::State& state) {
  OpenOneRowTables(state, "ONEROW", "Id INTEGER PRIMARY KEY, Name VARCHAR(20)", "1, 'one'");
}

// Keys of a typed column other than the row's number, text and integer.
void BM_TwoHundredOneRowTablesTypedKeys(benchmark::State& state) {
  OpenOneRowTables(state, "ONEROWKEYED", "Code VARCHAR(20) PRIMARY KEY, N INT UNIQUE, Name VARCHAR(20)",
                   "'A1', 1, 'one'");
}

void BM_EditAndPost(benchmark::State& state) {
  std::unique_ptr<TR8Table> table;
  if (!Cmdb_OpenTable(Database(kEditRows).Layer(), table, "ZUZEZOV", "ARTICLES", false, "") || !table->FindKey({500})) {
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

// Each size in turn, so its figures stand side by side.
void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Arg(1000000);
}
BENCHMARK(BM_Sqlite3CommandLine)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_BareOdbcFetch)->Apply(Sizes);
BENCHMARK(BM_WholeTableReaderFetch)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_BoundBlockFetch, sqlite, TBenchEngine::SQLite)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_OpenFromServer, sqlite, TBenchEngine::SQLite)->Apply(Sizes);
BENCHMARK(BM_OpenFromCacheFile)->Apply(Sizes);
BENCHMARK(BM_TwoHundredOneRowTables)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TwoHundredOneRowTablesTypedKeys)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EditAndPost)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BoundBlockFetch, postgres, TBenchEngine::PostgreSQL)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_OpenFromServer, postgres, TBenchEngine::PostgreSQL)->Apply(Sizes);

}  // namespace
}  // namespace zo::bench

BENCHMARK_MAIN();
