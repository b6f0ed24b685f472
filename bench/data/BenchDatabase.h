#pragma once
// The bench table ARTICLES of the data benchmarks, in a database per engine
// and size made at its first use, and the timings the benchmarks share: CPU
// time, the bound block fetch that is the floor of a load through ODBC, and
// the sqlite3 command-line tool's run of the same SELECT.

#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/data/CatalogTable.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcReadSnapshot.h"
#include "platform/OdbcStatement.h"
#include "platform/WarmBlockPool.h"

namespace zo::bench {

enum class TBenchEngine { SQLite, PostgreSQL };

// The server scripts/with-postgres.sh started, when the bench runs under it.
inline std::optional<std::string> PostgresServer() {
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
    TR8Table named(layer_);
    named.SetTableName("ARTICLES");
    named.SetConnection(connection_.get());
    cacheFile_ = named.CacheFileName().value_or(folder_ / "unnamed");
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
  const std::filesystem::path& CacheFile() const { return cacheFile_; }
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
  std::filesystem::path cacheFile_;  // named once the database exists
};

// One database per engine and size, made at its first use.
inline TBenchDatabase& Database(int rows, TBenchEngine engine = TBenchEngine::SQLite) {
  static std::map<std::pair<TBenchEngine, int>, std::unique_ptr<TBenchDatabase>> databases;
  std::unique_ptr<TBenchDatabase>& database = databases[{engine, rows}];
  if (!database) database = std::make_unique<TBenchDatabase>(rows, engine);
  return *database;
}
inline TBenchDatabase& Database(const benchmark::State& state, TBenchEngine engine = TBenchEngine::SQLite) {
  return Database(static_cast<int>(state.range(0)), engine);
}

// False, and the benchmark skipped, for PostgreSQL when no server runs.
inline bool EngineAvailable(benchmark::State& state, TBenchEngine engine) {
  if (engine == TBenchEngine::SQLite || PostgresServer()) return true;
  state.SkipWithError("no PostgreSQL server (run through scripts/with-postgres.sh)");
  return false;
}

// A figure of /proc/self/status ("VmRSS", "VmHWM") in MB.
inline double StatusMb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(key + ":")) return std::stod(line.substr(key.size() + 1)) / 1024;
  return 0;
}

// Starts the peak of resident memory anew from what is resident now.
inline void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// CPU time (user and system) of this process (RUSAGE_SELF), of the calling
// thread (RUSAGE_THREAD) or of its finished child processes (RUSAGE_CHILDREN).
inline double CpuSeconds(int who) {
  struct rusage usage {};
  getrusage(who, &usage);
  const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The process of the PostgreSQL server that serves the connection.
inline int BackendProcess(TOdbcConnection& connection) {
  TOdbcStatement statement(connection);
  statement.Execute("SELECT pg_backend_pid()");
  return statement.Fetch() ? static_cast<int>(statement.Value(0).AsInteger()) : 0;
}

// CPU seconds a single-threaded process (a PostgreSQL backend) has run so
// far, to the nanosecond as the scheduler counts it; 0 when it cannot be read.
inline double ProcessCpuSeconds(int process) {
  std::uint64_t nanoseconds = 0;
  std::ifstream("/proc/" + std::to_string(process) + "/schedstat") >> nanoseconds;
  return static_cast<double>(nanoseconds) / 1e9;
}

// Reads ARTICLES in blocks of rows into bound columns, texts as the program
// reads them from the engine (UTF-8 from SQLite, UTF-16 from PostgreSQL),
// building nothing: the floor of any load through ODBC. On SQLite the
// connection is one in the driver's statement-at-a-time mode (StepAPI=1;
// without it the driver builds the whole result before the first fetch), as
// the program's reader of whole tables is, and the rows are read in one read
// snapshot, as that reader reads them. The number of rows read.
inline std::size_t FetchBoundBlocks(TOdbcConnection& connection, TBenchEngine engine) {
  const TOdbcReadSnapshot snapshot(connection);
  constexpr SQLULEN kBlockRows = 256;
  constexpr SQLLEN kTextBytes = 64;
  const SQLSMALLINT textType = engine == TBenchEngine::SQLite ? SQL_C_CHAR : SQL_C_WCHAR;
  std::vector<std::int64_t> integers(2 * kBlockRows);
  std::vector<double> floats(kBlockRows);
  std::vector<char> texts(3 * kBlockRows * kTextBytes);
  std::vector<SQLLEN> indicators(6 * kBlockRows);
  SQLHSTMT statement = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_STMT, connection.Handle(), &statement);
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
  std::size_t rows = 0;
  while (SQL_SUCCEEDED(SQLFetch(statement))) rows += fetched;
  SQLFreeHandle(SQL_HANDLE_STMT, statement);
  return rows;
}

// The connection FetchBoundBlocks reads on, set as the program's reader of
// whole tables is: rows handed over as they come, on PostgreSQL through a
// cursor (without one the driver builds the whole result first), and a
// session that only reads.
inline std::unique_ptr<TOdbcConnection> FloorConnection(TBenchDatabase& database) {
  const bool sqlite = database.Engine() == TBenchEngine::SQLite;
  std::unique_ptr<TOdbcConnection> connection =
      database.Connect(sqlite ? "StepAPI=1;" : "UseDeclareFetch=1;Fetch=2048;");
  TOdbcStatement(*connection)
      .Execute(sqlite ? "PRAGMA query_only = 1" : "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
  return connection;
}

// CPU seconds of the sqlite3 tool running the SELECT of ARTICLES into
// /dev/null; nothing when it fails.
inline std::optional<double> Sqlite3CommandLineSeconds(const TBenchDatabase& database) {
  const std::string command = "sqlite3 " + database.DatabasePath().string() + " 'SELECT * FROM ARTICLES' > /dev/null";
  const double before = CpuSeconds(RUSAGE_CHILDREN);
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return CpuSeconds(RUSAGE_CHILDREN) - before;
}

}  // namespace zo::bench
