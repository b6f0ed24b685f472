// The answer to one attribute change (the value stored, the whole
// configuration re-evaluated):
//   BM_OneChange      on a rule-based descriptor of 20 attributes, each with
//                     an availability rule and a constraints rule in a
//                     SQLite sets table
//   BM_OneChangeDemo  on the demo family's ZO in a demo workspace, started
//                     as the program starts, through mountings, lengths,
//                     optics, sources and profiles as a user clicks them
// Each reports the median and the 95th percentile of single answers
// (counters median_ms and p95_ms of the wall clock, cpu_median_ms and
// cpu_p95_ms of the thread's processor time); the goal is a p95 well inside
// a frame, under 5 ms.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/config/BenchSetsDatabase.h"
#include "config/ConfRuleHooks.h"
#include "config/ConfigEngine.h"
#include "config/DMConf.h"
#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"
#include "tests/config/DescriptorBuilder.h"
#include "tools/common/HeadlessEngine.h"
#include "tools/common/WorkFolder.h"
#include "tools/zo-demo/DemoWorkspace.h"

namespace zo {
namespace {

constexpr int kListAttribs = 18;
constexpr int kValuesEach = 6;  // V1 to V6

std::string ListName(int k) { return "A" + std::to_string(k); }

// Attribute k > 1 is there unless attribute k - 1 holds V6, and allows V4
// to V6 only while attribute k - 1 does not hold V1; the measure and the
// text are there unless the first attribute holds V6.
class TRuleDescriptor {
 public:
  TRuleDescriptor() {
    if (!LdsAllocTables(engine_)) throw std::bad_alloc();
    TLdsTables& t = engine_.Tables();
    test::DescriptorBuilder build(engine_);
    t.Header.Name = "BENCH";
    t.Header.RuleBased = 1;
    for (int k = 1; k <= kListAttribs; ++k) {
      build.Attrib(ListName(k), {"V1", "V2", "V3", "V4", "V5", "V6"});
      const std::string before = k > 1 ? ListName(k - 1) : "\"V0\"";
      Rule("ON_ATTRIB_ONLYIF", ListName(k), "(/= " + before + " \"V6\")");
      Rule("ON_ATTRIB_CONSTRAINTS", ListName(k),
           "(setq ON$ (if (= " + before + " \"V1\") '(\"V1\" \"V2\" \"V3\") '(\"V1\" \"V2\" \"V3\" \"V4\" \"V5\" \"V6\"))) T");
    }
    t.Attrib(build.Attrib("LENGTH", {}, kAttribMisura)).CurrentValue = "1200";
    Rule("ON_ATTRIB_ONLYIF", "LENGTH", "(/= A1 \"V6\")");
    Rule("ON_ATTRIB_CONSTRAINTS", "LENGTH", "(setq MIN$ 100) (setq MAX$ 3000) T");
    build.Attrib("NOTE", {}, kAttribTesto);
    Rule("ON_ATTRIB_ONLYIF", "NOTE", "(/= A1 \"V6\")");
    Rule("ON_ATTRIB_CONSTRAINTS", "NOTE", "T");
    ready_ = database_.Open(conf_);
    engine_.InstallHooks(&hooks_);
    hooks_.BindRuleHooks(engine_);
    ReevaluateConfiguration(engine_);
  }

  bool Ready() const { return ready_ && engine_.Tables().Attrib(1).HookBound == 1; }
  TConfigEngine& Engine() { return engine_; }

 private:
  void Rule(const std::string& event, const std::string& attrib, const std::string& text) {
    const std::string name = event + "_" + attrib;
    database_.SetsRow("BENCH", event, attrib, name);
    database_.SetsRow("*", "LV_FORMULA", name, text);
  }

  bench::TBenchSetsDatabase database_;
  TDMConf conf_;
  TConfRuleHooks hooks_{conf_};
  TConfigEngine engine_;
  bool ready_ = false;
};

// The thread's processor time: on a shared machine the wall clock also
// counts the time other processes held the processor.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> samples, double fraction) {
  std::sort(samples.begin(), samples.end());
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[at];
}

// An attribute and the value it is set to.
using TChange = std::pair<int, std::string>;

// Makes the changes in turn, one per iteration.
void MeasureChanges(benchmark::State& state, TConfigEngine& engine, const std::vector<TChange>& changes) {
  std::vector<double> wall, cpu;
  std::size_t next = 0;
  for (auto _ : state) {
    const auto& [a, value] = changes[next++ % changes.size()];
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    if (!SetAttribValue(engine, a, value)) return state.SkipWithError("a change was refused");
    ReevaluateConfiguration(engine);
    cpu.push_back(ThreadCpuMs() - cpuStart);
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  if (wall.empty()) return;
  state.counters["median_ms"] = Percentile(wall, 0.5);
  state.counters["p95_ms"] = Percentile(wall, 0.95);
  state.counters["cpu_median_ms"] = Percentile(cpu, 0.5);
  state.counters["cpu_p95_ms"] = Percentile(cpu, 0.95);
}

// The first attribute cycles through its six values: each change narrows or
// widens the values of the next, or takes the rest of the chain away.
void BM_OneChange(benchmark::State& state) {
  static TRuleDescriptor descriptor;
  if (!descriptor.Ready()) {
    state.SkipWithError("rules did not bind");
    return;
  }
  MeasureChanges(state, descriptor.Engine(), {{1, "V1"}, {1, "V2"}, {1, "V3"}, {1, "V4"}, {1, "V5"}, {1, "V6"}});
}
BENCHMARK(BM_OneChange)->Unit(benchmark::kMillisecond);

// A demo workspace in a temporary folder, started as the program starts,
// with ZO loaded and re-evaluated once.
class TDemoFamily {
 public:
  TDemoFamily() {
    if (work_.Path().empty()) return;
    setenv("ODBCINI", (work_.Path() / "odbc.ini").c_str(), 1);
    CreateDemoWorkspace(work_.Path() / "work", std::nullopt);
    if (!headless_.Start(work_.Path() / "work") || !headless_.Load("ZO", 0)) return;
    ReevaluateConfiguration(headless_.Engine());
    const std::pair<const char*, const char*> clicks[] = {
        {"MONTAGGIO", "PARETE"}, {"OTTICA", "WW"},        {"LUNGHEZZA", "3000"},    {"LINEA", "ZO70"},
        {"SORGENTE", "LED840HO"}, {"LUNGHEZZA", "5600"},  {"MONTAGGIO", "SOSP"},    {"SOSPENSIONE", "KS3000"},
        {"LINEA", "ZO35"},        {"FINITURA", "004"},    {"MONTAGGIO", "INCASSO"}, {"LINEA", "ZO50"},
        {"LUNGHEZZA", "1120"},    {"SORGENTE", "LED830"}, {"OTTICA", "MPR"},        {"FINITURA", "084"}};
    for (const auto& [name, value] : clicks) changes_.emplace_back(FindAttrib(headless_.Engine().Tables(), name), value);
  }

  bool Ready() const { return !changes_.empty(); }
  TConfigEngine& Engine() { return headless_.Engine(); }
  const std::vector<TChange>& Changes() const { return changes_; }

 private:
  tools::TWorkFolder work_{"zo-reeval-demo"};
  tools::THeadlessEngine headless_{"zo-reeval-demo"};
  std::vector<TChange> changes_;
};

void BM_OneChangeDemo(benchmark::State& state) {
  static TDemoFamily family;
  if (!family.Ready()) {
    state.SkipWithError("the demo family did not load");
    return;
  }
  MeasureChanges(state, family.Engine(), family.Changes());
}
BENCHMARK(BM_OneChangeDemo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zo

BENCHMARK_MAIN();
