// The open of ARTICLES from the server against its floor, the bound block
// fetch that builds nothing, at 10^5 and 10^6 rows on SQLite and (under
// scripts/with-postgres.sh) on PostgreSQL. The two run in turn in one
// process, one of each a round, the first of the pair swapped every round so
// that a drift of a shared machine falls on both alike; on SQLite the sqlite3
// tool runs the same SELECT in each round too. Each run is timed in the CPU
// time of its process: for the open, from the call until the cache file is
// written and the table closed again, the cache writer's thread included.
// SQLite's engine runs inside the process and counts there; PostgreSQL's
// backends do not, so their CPU time is reported beside. Counters, medians
// over the rounds:
//   open_ms         the open from the server
//   floor_ms        the bound block fetch
//   open_per_floor  open_ms / floor_ms, the figure the load's speed is held to
//   server_open_ms, server_floor_ms  the CPU time of the backends that served
//                   each (PostgreSQL)
//   with_server_per_floor  the ratio with the backends' time added to both
//                   (PostgreSQL), as SQLite's figures hold its engine's
//   handover_ms     the opening thread alone, until the rows are there
//   open_faults     the page faults the open took, its threads' together
//   before_mb       resident memory before the open
//   peak_mb         the most resident memory until the open is done
//   closed_mb       resident memory once the table is closed and the warm
//                   blocks it gave back are unmapped; the heap is never
//                   trimmed, so whatever it keeps shows here
//   sqlite3_ms      the sqlite3 tool (SQLite only)
//   load_start, load_end  the machine's load average over the last minute
// Run it alone and pinned, e.g.
//   scripts/with-postgres.sh taskset -c 6,7 build/bench/data/zo_data_bench --benchmark_filter=OpenAgainstFloor

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchDatabase.h"

namespace zo::bench {
namespace {

constexpr int kRounds = 7;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double LoadAverage() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

// The CPU time of the PostgreSQL backends that serve the connections; none
// on SQLite, whose engine runs in this process.
class TServerCpu {
 public:
  TServerCpu(TBenchEngine engine, std::initializer_list<TOdbcConnection*> connections) {
    if (engine == TBenchEngine::PostgreSQL)
      for (TOdbcConnection* connection : connections)
        if (connection) backends_.push_back(BackendProcess(*connection));
  }
  double Seconds() const {
    double seconds = 0;
    for (const int backend : backends_) seconds += ProcessCpuSeconds(backend);
    return seconds;
  }

 private:
  std::vector<int> backends_;
};

struct TOpenSeconds {
  double process = 0;
  double server = 0;
  double handover = 0;
  double close = 0;
  long faults = 0;
  double beforeMb = 0;
  double peakMb = 0;
  double closedMb = 0;
};

// Page faults this process took so far.
long PageFaults() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// One open of ARTICLES from the server, its cache file removed first.
std::optional<TOpenSeconds> OpenFromServer(TBenchDatabase& database, const TServerCpu& server) {
  std::filesystem::remove(database.CacheFile());
  const double beforeMb = StatusMb("VmRSS");
  ResetPeakMemory();
  const long faults = PageFaults();
  const double serverStart = server.Seconds();
  const double process = CpuSeconds(RUSAGE_SELF);
  const double thread = CpuSeconds(RUSAGE_THREAD);
  std::unique_ptr<TR8Table> table;
  if (!Cmdb_OpenTable(database.Layer(), table, "ZUZEZOV", "ARTICLES", false, "") ||
      table->RecordCount() != database.Rows())
    return std::nullopt;
  const double handover = CpuSeconds(RUSAGE_THREAD) - thread;
  database.Layer().CacheWriter().Wait(database.CacheFile());
  const double opened = CpuSeconds(RUSAGE_SELF);
  const double serverSeconds = server.Seconds() - serverStart;
  const long openFaults = PageFaults() - faults;
  const double peakMb = StatusMb("VmHWM");
  table.reset();
  const double closed = CpuSeconds(RUSAGE_SELF);
  WarmBlocks().ReleaseAll();
  return TOpenSeconds{opened - process, serverSeconds, handover, closed - opened,
                      openFaults, beforeMb, peakMb, StatusMb("VmRSS")};
}

struct TFloorSeconds {
  double process = 0;
  double server = 0;
};

std::optional<TFloorSeconds> FloorSeconds(TBenchDatabase& database, TOdbcConnection& connection,
                                          const TServerCpu& server) {
  const double serverStart = server.Seconds();
  const double start = CpuSeconds(RUSAGE_SELF);
  if (FetchBoundBlocks(connection, database.Engine()) != static_cast<std::size_t>(database.Rows()))
    return std::nullopt;
  const double process = CpuSeconds(RUSAGE_SELF) - start;
  return TFloorSeconds{process, server.Seconds() - serverStart};
}

void BM_OpenAgainstFloor(benchmark::State& state, TBenchEngine engine) {
  if (!EngineAvailable(state, engine)) return;
  TBenchDatabase& database = Database(state, engine);
  const std::unique_ptr<TOdbcConnection> floorConnection = FloorConnection(database);
  // The first read on each connection fills the driver's and the engine's
  // caches: once each, untimed.
  const TServerCpu noServer(TBenchEngine::SQLite, {});
  if (!OpenFromServer(database, noServer) || !FloorSeconds(database, *floorConnection, noServer))
    return state.SkipWithError("ARTICLES did not load whole");
  // The open reads on the connection's reader of whole tables, made by the
  // first open, and asks the catalogue on the connection itself.
  const TServerCpu openServer(engine, {&database.Connection(), database.Connection().WholeTableReader()});
  const TServerCpu floorServer(engine, {floorConnection.get()});
  const double loadStart = LoadAverage();
  std::vector<double> opens, handovers, closes, faults, floors, tool, before, peak, closed;
  std::vector<double> openServers, floorServers, openTotals, floorTotals;
  bool floorFirst = true;
  for (auto _ : state) {
    if (engine == TBenchEngine::SQLite) {
      const std::optional<double> seconds = Sqlite3CommandLineSeconds(database);
      if (!seconds) return state.SkipWithError("sqlite3 failed");
      tool.push_back(*seconds);
    }
    std::optional<TFloorSeconds> floor;
    if (floorFirst) floor = FloorSeconds(database, *floorConnection, floorServer);
    const std::optional<TOpenSeconds> open = OpenFromServer(database, openServer);
    if (!floorFirst) floor = FloorSeconds(database, *floorConnection, floorServer);
    if (!open || !floor) return state.SkipWithError("ARTICLES did not load whole");
    floorFirst = !floorFirst;
    opens.push_back(open->process);
    openServers.push_back(open->server);
    openTotals.push_back(open->process + open->server);
    handovers.push_back(open->handover);
    closes.push_back(open->close);
    faults.push_back(static_cast<double>(open->faults));
    before.push_back(open->beforeMb);
    peak.push_back(open->peakMb);
    closed.push_back(open->closedMb);
    floors.push_back(floor->process);
    floorServers.push_back(floor->server);
    floorTotals.push_back(floor->process + floor->server);
    state.SetIterationTime(open->process);
  }
  state.counters["open_ms"] = 1000 * Median(opens);
  state.counters["floor_ms"] = 1000 * Median(floors);
  state.counters["open_per_floor"] = Median(opens) / Median(floors);
  if (engine == TBenchEngine::PostgreSQL) {
    state.counters["server_open_ms"] = 1000 * Median(openServers);
    state.counters["server_floor_ms"] = 1000 * Median(floorServers);
    state.counters["with_server_per_floor"] = Median(openTotals) / Median(floorTotals);
  }
  state.counters["handover_ms"] = 1000 * Median(handovers);
  state.counters["close_ms"] = 1000 * Median(closes);
  state.counters["open_faults"] = Median(faults);
  state.counters["before_mb"] = Median(before);
  state.counters["peak_mb"] = Median(peak);
  state.counters["closed_mb"] = Median(closed);
  if (!tool.empty()) state.counters["sqlite3_ms"] = 1000 * Median(tool);
  state.counters["load_start"] = loadStart;
  state.counters["load_end"] = LoadAverage();
}

void GoalSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(1000000)->Iterations(kRounds)->UseManualTime();
}
BENCHMARK_CAPTURE(BM_OpenAgainstFloor, sqlite, TBenchEngine::SQLite)->Apply(GoalSizes);
BENCHMARK_CAPTURE(BM_OpenAgainstFloor, postgres, TBenchEngine::PostgreSQL)->Apply(GoalSizes);

}  // namespace
}  // namespace zo::bench
