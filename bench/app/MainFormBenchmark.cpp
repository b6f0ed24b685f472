// The main window on the demo workspace, in this process under an X server
// (run it under xvfb-run; Mesa renders the views):
//   BM_ColdStartToFirstFrame     data modules, the rules' and photometric
//                                modules, the main form's start-up (catalogue
//                                tree, product search), the window shown and
//                                the luminaire painted in both views; the
//                                redraw the search defers by 1.5 s is run at
//                                once, so the figure is the work, not the wait
//   BM_RebuildAfterAttributeChange  after one value of the length changed and
//                                the configuration re-evaluated: the posted
//                                global and side rebuilds until both views
//                                have painted
// Times are wall-clock (manual) per iteration.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/UserInterface.h"
#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"
#include "platform/RegistryStore.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"
#include "tools/zo-demo/DemoWorkspace.h"
#include "ui/gui/ProgramRun.h"
#include "ui/gui/SchedaCatalogo.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

// Any message would mean the start did not run as measured.
class TFailingUserInterface final : public TUserInterface {
 public:
  void ShowMessage(std::string_view text, TMessageKind) override { throw std::runtime_error(std::string(text)); }
  void Beep() override {}
  void ProcessMessages() override { QCoreApplication::processEvents(); }
  void ShowPrompt(std::string_view, std::string_view text) override { throw std::runtime_error(std::string(text)); }
};

class TBenchWorkspace {
 public:
  TBenchWorkspace() {
    char pattern[] = "/tmp/zo-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("ZO_REGISTRY_FOLDER", (folder_ / "registry").c_str(), 1);
    setenv("ODBCINI", (folder_ / "odbc.ini").c_str(), 1);
    CreateDemoWorkspace(folder_ / "work", std::nullopt);
    TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
    store.WriteString("\\SOFTWARE\\MarbelEngineering\\Qx_Conf", "Working", (folder_ / "work").string() + "/");
    store.Save();
    fs::create_directories(folder_ / "bin");
    ProgramLog().Open(folder_, "bench");
    InstallUserInterface(&userInterface_);
  }
  ~TBenchWorkspace() {
    InstallUserInterface(nullptr);
    fs::remove_all(folder_);
  }
  fs::path Program() const { return folder_ / "bin" / "zo-configurator"; }

 private:
  fs::path folder_;
  TFailingUserInterface userInterface_;
};

TBenchWorkspace& Workspace() {
  static TBenchWorkspace workspace;
  return workspace;
}

std::int32_t Paints(TLvDrawPanel* draw) { return draw->GlPanel()->PaintCount(); }

// Pumps the events until both views have painted since the counts given.
bool WaitForBothPainted(TSchedaCatalogo& form, std::int32_t global, std::int32_t side) {
  const auto giveUp = TClock::now() + std::chrono::seconds(10);
  while (Paints(form.LvdSimb) <= global || Paints(form.LvdMono) <= side) {
    if (TClock::now() > giveUp) return false;
    QCoreApplication::processEvents();
  }
  return true;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
  Workspace();
  for (auto _ : state) {
    const auto start = TClock::now();
    {
      TProgramRun run(Workspace().Program(), "");
      if (run.CreateDataModules() != TStartupResult::Ready || run.CreateMainForm() != TStartupResult::Ready) {
        state.SkipWithError("the start-up halted");
        break;
      }
      TSchedaCatalogo& form = run.MainForm();
      form.resize(1024, 700);
      form.show();
      form.RedrawNow();
      if (!WaitForBothPainted(form, 0, 0) || form.GlTjSimb->Scene()->DrawingCount() == 0) {
        state.SkipWithError("the views did not show the luminaire");
        break;
      }
      state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
      form.hide();
    }
  }
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RebuildAfterAttributeChange(benchmark::State& state) {
  Workspace();
  TProgramRun run(Workspace().Program(), "");
  if (run.CreateDataModules() != TStartupResult::Ready || run.CreateMainForm() != TStartupResult::Ready) {
    state.SkipWithError("the start-up halted");
    return;
  }
  TSchedaCatalogo& form = run.MainForm();
  form.resize(1024, 700);
  form.show();
  form.RedrawNow();
  WaitForBothPainted(form, 0, 0);
  TConfigEngine& engine = form.Engine();
  const int length = FindAttrib(engine.Tables(), "LUNGHEZZA");
  bool longer = false;
  for (auto _ : state) {
    longer = !longer;
    SetAttribValue(engine, length, longer ? "2240" : "1120");
    ReevaluateConfiguration(engine);
    const std::int32_t global = Paints(form.LvdSimb), side = Paints(form.LvdMono);
    const auto start = TClock::now();
    form.PostAttributeChangeRebuilds();
    if (!WaitForBothPainted(form, global, side)) {
      state.SkipWithError("the views were not painted again");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
  }
}
BENCHMARK(BM_RebuildAfterAttributeChange)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
