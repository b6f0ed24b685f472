// The answer to one attribute change (the value stored, the whole
// configuration re-evaluated) on a rule-based descriptor of 20 attributes,
// each with an availability rule and a constraints rule in a SQLite sets
// table. Reports the median and the 95th percentile of single answers
// (counters median_ms and p95_ms of the wall clock, cpu_median_ms and
// cpu_p95_ms of the thread's processor time); the goal is a p95 well inside
// a frame, under 5 ms.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/config/BenchSetsDatabase.h"
#include "config/ConfRuleHooks.h"
#include "config/ConfigEngine.h"
#include "config/DMConf.h"
#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"
#include "tests/config/DescriptorBuilder.h"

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
    LdsAllocTables(engine_);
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

// The first attribute cycles through its six values: each change narrows or
// widens the values of the next, or takes the rest of the chain away.
void BM_OneChange(benchmark::State& state) {
  static TRuleDescriptor descriptor;
  if (!descriptor.Ready()) {
    state.SkipWithError("rules did not bind");
    return;
  }
  TConfigEngine& engine = descriptor.Engine();
  std::vector<double> wall, cpu;
  int next = 0;
  for (auto _ : state) {
    const std::string value = "V" + std::to_string(next++ % kValuesEach + 1);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    SetAttribValue(engine, 1, value);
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
BENCHMARK(BM_OneChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zo

BENCHMARK_MAIN();
