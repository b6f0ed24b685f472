// Loading a demo curve from the SQLite demo database and writing its cache
// file. "Cold" opens fresh curve and section tables for every load, so each
// load reaches the database; "Warm" loads again through tables that hold the
// rows already.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>

#include "app/EngineLog.h"
#include "app/data/CatalogRegistry.h"
#include "app/data/CatalogTable.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "photometry/data/BuildCurveCacheFile.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "tools/zo-demo/DemoWorkspace.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// Owns a throwaway demo workspace for the whole run: a temporary folder, the connection to the
// SQLite file inside it, and the data layer the benchmarks load through. The constructor does all
// the setup and throws if the tables cannot be listed.
class TDemoData {
 public:
  // A random number in the name keeps separate runs apart; a draw of 4021 gives zo-bench-4021
  // under the system's temporary folder.
  TDemoData() : folder_(fs::temp_directory_path() / ("zo-bench-" + std::to_string(std::random_device()()))) {
    fs::create_directories(folder_);
    setenv("ODBCINI", (folder_ / "odbc.ini").c_str(), 1);
    ProgramLog().Open(folder_, "bench");
    CreateDemoWorkspace(folder_ / "work", std::nullopt);
    net_ = std::make_unique<TOdbcConnection>(environment_, "LvHdbcNet");
    net_->Connect("Driver=SQLite3;Database=" + (folder_ / "work" / "Data" / "Tavrel.mdb").string() + ";");
    // The layer gets a plain pointer, and net_ keeps ownership. Open() uses this same alias, so
    // the two spellings must match.
    layer.BindAlias("ZUZEZOV", net_.get());
    layer.SetCacheFolder(folder_);
    if (!CacheConnectionTables(layer.Catalogs(), *net_, kCatalogShared))
      throw std::runtime_error("the tables of the demo database cannot be listed");
    catalog_ = OpenCatalogTable(layer);
    fs::create_directories(CacheFolder());
  }
  ~TDemoData() {
    // Release order matters: the catalog table goes before its connection, and both go before the
    // folder holding the database file is deleted.
    catalog_.reset();
    net_.reset();
    ProgramLog().Open(folder_, "closed");
    // With an error code, remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path CacheFolder() const { return folder_ / "tmp"; }

  struct TTables {
    std::unique_ptr<TR8Table> curves, sections;
    // The returned pointers are borrowed, so the TTables object must outlive their use.
    TCurveTables Get() const { return {curves.get(), sections.get()}; }
  };
  TTables Open() {
    TTables tables;
    if (!Cmdb_OpenTable(layer, tables.curves, "ZUZEZOV", "Fotometr.db", false, "") ||
        !Cmdb_OpenTable(layer, tables.sections, "ZUZEZOV", "Fotosezi.db", false, ""))
      throw std::runtime_error("the curve tables of the demo database cannot be opened");
    return tables;
  }

  TDataLayer layer;

 private:
  fs::path folder_;
  TOdbcEnvironment environment_;
  std::unique_ptr<TOdbcConnection> net_;
  std::unique_ptr<TR8Table> catalog_;
};

TDemoData& Demo() {
  // Built on the first call, which each benchmark makes before its timed loop, so setup is not
  // measured; later calls share it.
  static TDemoData demo;
  return demo;
}

void BM_LoadCurveCold(benchmark::State& state) {
  TDemoData& demo = Demo();
  for (auto _ : state) {
    // Being inside the loop, opening and destroying both tables count towards the measured time.
    const TDemoData::TTables tables = demo.Open();
    std::optional<TCurveHeader> header;
    std::unique_ptr<TIntensityTable> table;
    if (LoadPhotometryByCurveCode(demo.layer, tables.Get(), "ZD-BAT", {}, header, table) != kCurveLoaded)
      state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(header);
  }
}
BENCHMARK(BM_LoadCurveCold)->Unit(benchmark::kMillisecond);

void BM_LoadCurveWarm(benchmark::State& state) {
  TDemoData& demo = Demo();
  // Opened once per run of this function, outside the timing. No load precedes the loop, so the
  // first pass still starts on newly opened tables.
  const TDemoData::TTables tables = demo.Open();
  for (auto _ : state) {
    std::optional<TCurveHeader> header;
    std::unique_ptr<TIntensityTable> table;
    if (LoadPhotometryByCurveCode(demo.layer, tables.Get(), "ZD-BAT", {}, header, table) != kCurveLoaded)
      state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(header);
  }
}
BENCHMARK(BM_LoadCurveWarm)->Unit(benchmark::kMillisecond);

void BM_BuildCurveCacheFile(benchmark::State& state) {
  TDemoData& demo = Demo();
  const TDemoData::TTables tables = demo.Open();
  // Any result other than 1 counts as failure. Passes reuse the same tables and folder, so later
  // ones start with what earlier ones left there.
  for (auto _ : state)
    if (BuildCurveCacheFile(demo.layer, tables.Get(), "ZD-BAT", demo.CacheFolder(), false) != 1)
      state.SkipWithError("not written");
}
BENCHMARK(BM_BuildCurveCacheFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zo
