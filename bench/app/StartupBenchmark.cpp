// The start-up chain on the demo workspace (SQLite files through the SQLite
// ODBC driver):
//   BM_ProcessToDataModules  the real program started off-screen, from the
//                            process start until the engine log says the data
//                            modules are ready (then it is killed)
//   BM_StartupChain          the chain in this process: tender-texts and
//                            global data modules, then the workstation record;
//                            the text tables come from their cache files, as
//                            at every start after the first
//   BM_StartupChainCold      the same with the cache files removed first
//   BM_BareConnections       the floor: only the network and local
//                            connections opened and closed through the same
//                            data sources
// Times are wall-clock per start.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/EnvironmentBlock.h"
#include "app/UserInterface.h"
#include "app/modules/StartupChain.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/RegistryStore.h"
#include "BenchWorkspace.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

TBenchWorkspace& Workspace() {
  static TBenchWorkspace workspace(ZO_CONFIGURATOR_PATH);
  return workspace;
}

void RunChain(benchmark::State& state) {
  TStartupChain chain(AppSettings(), EnvBlock(), Workspace().Program());
  if (chain.CreateDataModules() != TStartupResult::Ready || chain.StartMainForm() != TStartupResult::Ready)
    state.SkipWithError("the start-up chain failed");
}

void BM_StartupChain(benchmark::State& state) {
  Workspace();
  for (auto _ : state) RunChain(state);
}
BENCHMARK(BM_StartupChain)->Unit(benchmark::kMillisecond);

void BM_StartupChainCold(benchmark::State& state) {
  Workspace();
  for (auto _ : state) {
    state.PauseTiming();
    Workspace().RemoveCacheFiles();
    state.ResumeTiming();
    RunChain(state);
  }
}
BENCHMARK(BM_StartupChainCold)->Unit(benchmark::kMillisecond);

void BM_BareConnections(benchmark::State& state) {
  // The data sources as the chain leaves them.
  { TStartupChain chain(AppSettings(), EnvBlock(), Workspace().Program()); chain.CreateDataModules(); }
  const TOdbcEnvironment environment;
  for (auto _ : state) {
    TOdbcConnection net(environment, "net"), local(environment, "local");
    net.Connect("DSN=R8ONet");
    local.Connect("DSN=LvOLoc");
  }
}
BENCHMARK(BM_BareConnections)->Unit(benchmark::kMillisecond);

bool LogSaysReady(const fs::path& log) {
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  return text.str().find("Data modules ready\n") != std::string::npos;
}

void BM_ProcessToDataModules(benchmark::State& state) {
  Workspace();
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(Workspace().ProgramLogFile());
    state.ResumeTiming();
    const pid_t pid = Workspace().LaunchProgram();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool ready = false;
    while (!(ready = LogSaysReady(Workspace().ProgramLogFile())) && std::chrono::steady_clock::now() < giveUp &&
           waitpid(pid, nullptr, WNOHANG) == 0)
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    state.PauseTiming();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!ready) state.SkipWithError("the program never reported its data modules ready");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ProcessToDataModules)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace zo

BENCHMARK_MAIN();
