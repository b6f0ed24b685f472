// The answer to one change (the value stored, the configuration
// re-evaluated with every rule of the family) on the demo family ZO, started
// as the program starts on a fresh demo workspace. The changes walk through
// mountings, lengths, optics and profiles, each one a real click of a user.
// Reports the median and the 95th percentile of single answers (wall clock
// and the thread's processor time); the goal is under 5 ms at the 95th
// percentile.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"
#include "tools/common/HeadlessEngine.h"
#include "tools/common/WorkFolder.h"
#include "tools/zo-demo/DemoWorkspace.h"

namespace zo {
namespace {

const std::vector<std::pair<std::string, std::string>> kChanges = {
    {"MONTAGGIO", "PARETE"}, {"OTTICA", "WW"},       {"LUNGHEZZA", "3000"}, {"LINEA", "ZO70"},
    {"SORGENTE", "LED840HO"}, {"LUNGHEZZA", "5600"}, {"MONTAGGIO", "SOSP"},  {"SOSPENSIONE", "KS3000"},
    {"LINEA", "ZO35"},        {"FINITURA", "004"},   {"MONTAGGIO", "INCASSO"}, {"LINEA", "ZO50"},
    {"LUNGHEZZA", "1120"},    {"SORGENTE", "LED830"}, {"OTTICA", "MPR"},     {"FINITURA", "084"},
};

class TDemoEngine {
 public:
  TDemoEngine() {
    if (work_.Path().empty()) return;
    setenv("ODBCINI", (work_.Path() / "odbc.ini").c_str(), 1);
    CreateDemoWorkspace(work_.Path() / "work", std::nullopt);
    ready_ = headless_.Start(work_.Path() / "work") && headless_.Load("ZO", 0);
    if (ready_) ReevaluateConfiguration(headless_.Engine());
  }
  bool Ready() const { return ready_; }
  TConfigEngine& Engine() { return headless_.Engine(); }

 private:
  tools::TWorkFolder work_{"zo-demo-bench"};
  tools::THeadlessEngine headless_{"zo-demo-bench"};
  bool ready_ = false;
};

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> samples, double fraction) {
  std::sort(samples.begin(), samples.end());
  return samples[static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5)];
}

void BM_DemoFamilyOneChange(benchmark::State& state) {
  static TDemoEngine demo;
  if (!demo.Ready()) {
    state.SkipWithError("the demo workspace did not start");
    return;
  }
  TConfigEngine& engine = demo.Engine();
  std::vector<double> wall, cpu;
  std::size_t next = 0;
  for (auto _ : state) {
    const auto& [attribute, value] = kChanges[next++ % kChanges.size()];
    const int a = FindAttrib(engine.Tables(), attribute);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    SetAttribValue(engine, a, value);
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
BENCHMARK(BM_DemoFamilyOneChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zo

BENCHMARK_MAIN();
