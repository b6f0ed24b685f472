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
// data a row holds ("data_bytes_per_row"). Also the heap
// taken by 200 open one-row tables ("bytes_per_table") and one edit written
// back.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/data/CatalogTable.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/LargeBlock.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

constexpr int kEditRows = 100000;

enum class TBenchEngine { SQLite, PostgreSQL };

// The server scripts/with-postgres.sh started, when the bench runs under it.
std::optional<std::string> PostgresServer() {
  const char* host = std::getenv("ZO_PG_HOST");
  const char* port = std::getenv("ZO_PG_PORT");
  const char* user = std::getenv("ZO_PG_USER");
  if (!host || !port || !user) return std::nullopt;
  return std::string("Driver=PostgreSQL Unicode;Server=") + host + ";Port=" + port + ";UID=" + user +
         ";BoolsAsChar=0;";
}

class TBenchDatabase {
 public:
  TBenchDatabase(int rows, TBenchEngine engine) : rows_(rows), engine_(engine) {
    char pattern[] = "/tmp/zo-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    if (engine == TBenchEngine::SQLite) {
      connectionString_ = "Driver=SQLite3;Database=" + DatabasePath().string() + ";";
    } else {
      TOdbcConnection admin(environment_, "admin");
      admin.Connect(*PostgresServer() + "Database=postgres;");
      TOdbcStatement(admin).Execute("CREATE DATABASE " + PostgresName());
      connectionString_ = *PostgresServer() + "Database=" + PostgresName() + ";";
    }
    connection_ = std::make_unique<TOdbcConnection>(environment_, "LvHdbcNet");
    connection_->Connect(connectionString_);
    Run("CREATE TABLE DB_TABLES (TAB_Tabella VARCHAR(64) PRIMARY KEY, TAB_Primary VARCHAR(255), TAB_Policy VARCHAR(40),"
        " TAB_BufferCount INTEGER, TAB_Indexes TEXT, TAB_LastModified TIMESTAMP)");
    Run("INSERT INTO DB_TABLES VALUES ('ARTICLES', 'Id', 'toco_memory_local_cached', 0, NULL, '2024-03-05 10:16:00')");
    const std::string real = engine == TBenchEngine::SQLite ? "DOUBLE" : "DOUBLE PRECISION";
    Run("CREATE TABLE ARTICLES (Id INTEGER PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(60), Price " + real +
        ", Quantity INTEGER, Family VARCHAR(10))");
    Run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
        ") INSERT INTO ARTICLES SELECT i, 'ART' || i, 'Article number ' || i, i * 0.25, i % 100, 'F' || (i % 7)"
        " FROM n");
    if (engine == TBenchEngine::PostgreSQL) Run("VACUUM ANALYZE ARTICLES");
    layer_.BindAlias("ZUZEZOV", connection_.get());
    layer_.BindAlias("FOTOLOC", connection_.get());
    layer_.SetCacheFolder(folder_);
    if (!CacheConnectionTables(layer_.Catalogs(), *connection_, kCatalogShared))
      throw std::runtime_error("the tables of the database cannot be listed");
    catalog_ = OpenCatalogTable(layer_);
  }
  ~TBenchDatabase() {
    catalog_.reset();
    connection_.reset();
    if (engine_ == TBenchEngine::PostgreSQL) {
      try {
        TOdbcConnection admin(environment_, "admin");
        admin.Connect(*PostgresServer() + "Database=postgres;");
        TOdbcStatement(admin).Execute("DROP DATABASE " + PostgresName() + " WITH (FORCE)");
      } catch (const std::exception&) {
        // The server's cluster goes with the run anyway.
      }
    }
    std::filesystem::remove_all(folder_);
  }

  // Another connection to the database, with the driver's options appended.
  std::unique_ptr<TOdbcConnection> Connect(const std::string& options) {
    auto connection = std::make_unique<TOdbcConnection>(environment_, "Bench");
    connection->Connect(connectionString_ + options);
    return connection;
  }
  void Run(const std::string& sql) { TOdbcStatement(*connection_).Execute(sql); }
  TBenchEngine Engine() const { return engine_; }
  std::filesystem::path DatabasePath() const { return folder_ / "bench.db"; }
  std::filesystem::path CacheFile() const { return folder_ / "ARTICLES.mec"; }
  TDataLayer& Layer() { return layer_; }
  TOdbcConnection& Connection() { return *connection_; }
  int Rows() const { return rows_; }
  double DataBytesPerRow() {
    TOdbcStatement statement(*connection_);
    statement.Execute("SELECT 24 + AVG(LENGTH(Code) + LENGTH(Name) + LENGTH(Family)) FROM ARTICLES");
    return statement.Fetch() ? statement.Value(0).AsFloat() : 0;
  }

 private:
  std::string PostgresName() const { return "zo_bench_" + std::to_string(rows_); }

  int rows_;
  TBenchEngine engine_;
  std::filesystem::path folder_;
  std::string connectionString_;
  TOdbcEnvironment environment_;
  std::unique_ptr<TOdbcConnection> connection_;
  TDataLayer layer_;
  std::unique_ptr<TR8Table> catalog_;
};

// One database per engine and size, made at its first use.
TBenchDatabase& Database(int rows, TBenchEngine engine = TBenchEngine::SQLite) {
  static std::map<std::pair<TBenchEngine, int>, std::unique_ptr<TBenchDatabase>> databases;
  std::unique_ptr<TBenchDatabase>& database = databases[{engine, rows}];
  if (!database) database = std::make_unique<TBenchDatabase>(rows, engine);
  return *database;
}
TBenchDatabase& Database(const benchmark::State& state, TBenchEngine engine = TBenchEngine::SQLite) {
  return Database(static_cast<int>(state.range(0)), engine);
}

// False, and the benchmark skipped, for PostgreSQL when no server runs.
bool EngineAvailable(benchmark::State& state, TBenchEngine engine) {
  if (engine == TBenchEngine::SQLite || PostgresServer()) return true;
  state.SkipWithError("no PostgreSQL server (run through scripts/with-postgres.sh)");
  return false;
}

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

// Opens ARTICLES and reports the memory the open table holds per row.
void OpenArticles(benchmark::State& state, TBenchDatabase& database) {
  // The table of the last iteration is gone: the heap gives its pages back
  // so that the resident growth counts this table's own.
  malloc_trim(0);
  const std::size_t before = MemoryInUse();
  const std::size_t residentBefore = ResidentBytes();
  std::unique_ptr<TR8Table> table;
  if (!Cmdb_OpenTable(database.Layer(), table, "ZUZEZOV", "ARTICLES", false, "") ||
      table->RecordCount() != database.Rows()) {
    state.SkipWithError("ARTICLES did not load whole");
    return;
  }
  // The stream of a cache file being written is not the table's: the heap
  // is read once the writer is done (its wait costs this thread no CPU).
  database.Layer().CacheWriter().Wait(database.CacheFile());
  // What the load freed (the driver's buffers, the stream written on the
  // writer thread) is the heap's to keep, not the table's.
  malloc_trim(0);
  const auto perRow = [&](std::size_t after, std::size_t start) {
    return (static_cast<double>(after) - static_cast<double>(start)) / database.Rows();
  };
  state.counters["bytes_per_row"] = perRow(MemoryInUse(), before);
  state.counters["resident_bytes_per_row"] = perRow(ResidentBytes(), residentBefore);
}

// CPU time (user and system) of this process (RUSAGE_SELF), of the calling
// thread (RUSAGE_THREAD) or of its finished child processes (RUSAGE_CHILDREN).
double CpuSeconds(int who) {
  struct rusage usage {};
  getrusage(who, &usage);
  const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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
    OpenArticles(state, database);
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
  OpenArticles(state, database);
}

void BM_OpenFromCacheFile(benchmark::State& state) {
  TBenchDatabase& database = Database(state);
  OpenArticles(state, database);  // writes the cache file
  const double start = CpuSeconds(RUSAGE_SELF);
  for (auto _ : state) OpenArticles(state, database);
  ReportRows(state, database, CpuSeconds(RUSAGE_SELF) - start);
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

// Rows of ARTICLES in blocks into bound columns, texts as the program reads
// them from the engine (UTF-8 from SQLite, UTF-16 from PostgreSQL). On
// SQLite, on a connection in the driver's statement-at-a-time mode
// (StepAPI=1; without it the driver builds the whole result before the
// first fetch). The program reads whole tables in this mode only (through a
// connection's reader): it describes computed columns (an AVG, a sum) as
// texts before the first row, where the default names their numeric type.
void BM_BoundBlockFetch(benchmark::State& state, TBenchEngine engine) {
  if (!EngineAvailable(state, engine)) return;
  constexpr SQLULEN kBlockRows = 256;
  constexpr SQLLEN kTextBytes = 64;
  TBenchDatabase& database = Database(state, engine);
  const std::unique_ptr<TOdbcConnection> connection =
      database.Connect(engine == TBenchEngine::SQLite ? "StepAPI=1;" : "");
  const SQLSMALLINT textType = engine == TBenchEngine::SQLite ? SQL_C_CHAR : SQL_C_WCHAR;
  std::vector<std::int64_t> integers(2 * kBlockRows);
  std::vector<double> floats(kBlockRows);
  std::vector<char> texts(3 * kBlockRows * kTextBytes);
  std::vector<SQLLEN> indicators(6 * kBlockRows);
  const double start = CpuSeconds(RUSAGE_SELF);
  for (auto _ : state) {
    // From the heap an open starts from: the pages a fetch freed are given
    // back, as OpenArticles gives them back before each open.
    malloc_trim(0);
    SQLHSTMT statement = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, connection->Handle(), &statement);
    SQLULEN fetched = 0;
    SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kBlockRows), 0);
    SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    const auto bind = [&](SQLUSMALLINT column, SQLSMALLINT type, void* values, SQLLEN size) {
      SQLBindCol(statement, column, type, values, size, &indicators[(column - 1) * kBlockRows]);
    };
    bind(1, SQL_C_SBIGINT, &integers[0], sizeof(std::int64_t));
    bind(2, textType, &texts[0], kTextBytes);
    bind(3, textType, &texts[kBlockRows * kTextBytes], kTextBytes);
    bind(4, SQL_C_DOUBLE, &floats[0], sizeof(double));
    bind(5, SQL_C_SBIGINT, &integers[kBlockRows], sizeof(std::int64_t));
    bind(6, textType, &texts[2 * kBlockRows * kTextBytes], kTextBytes);
    SQLCHAR select[] = "SELECT * FROM ARTICLES";
    SQLExecDirect(statement, select, SQL_NTS);
    SQLULEN rows = 0;
    while (SQL_SUCCEEDED(SQLFetch(statement))) rows += fetched;
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    if (rows != static_cast<SQLULEN>(database.Rows())) state.SkipWithError("ARTICLES did not come whole");
  }
  ReportRows(state, database, CpuSeconds(RUSAGE_SELF) - start);
}

void BM_Sqlite3CommandLine(benchmark::State& state) {
  TBenchDatabase& database = Database(state);
  const std::string command = "sqlite3 " + database.DatabasePath().string() + " 'SELECT * FROM ARTICLES' > /dev/null";
  double total = 0;
  for (auto _ : state) {
    const double before = CpuSeconds(RUSAGE_CHILDREN);
    if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 failed");
    const double seconds = CpuSeconds(RUSAGE_CHILDREN) - before;
    state.SetIterationTime(seconds);
    total += seconds;
  }
  if (state.iterations() > 0) Sqlite3Seconds()[database.Rows()] = total / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * database.Rows());
  state.counters["data_bytes_per_row"] = database.DataBytesPerRow();
}

void BM_TwoHundredOneRowTables(benchmark::State& state) {
  constexpr int kTables = 200;
  TBenchDatabase& database = Database(kEditRows);
  database.Run("CREATE TABLE IF NOT EXISTS ONEROW (Id INTEGER PRIMARY KEY, Name VARCHAR(20))");
  database.Run("INSERT OR IGNORE INTO ONEROW VALUES (1, 'one')");
  if (!CacheConnectionTables(database.Layer().Catalogs(), database.Connection(), kCatalogShared))
    return state.SkipWithError("the tables of the database cannot be listed");
  double bytesPerTable = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<TR8Table>> tables(kTables);
    const std::size_t before = HeapInUse();
    for (auto& table : tables)
      if (!Cmdb_OpenTable(database.Layer(), table, "ZUZEZOV", "ONEROW", false, "")) state.SkipWithError("no table");
    bytesPerTable = static_cast<double>(HeapInUse() - before) / kTables;
  }
  state.counters["bytes_per_table"] = bytesPerTable;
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
BENCHMARK(BM_EditAndPost)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BoundBlockFetch, postgres, TBenchEngine::PostgreSQL)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_OpenFromServer, postgres, TBenchEngine::PostgreSQL)->Apply(Sizes);

}  // namespace
}  // namespace zo

BENCHMARK_MAIN();
