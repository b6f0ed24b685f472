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

#include <QApplication>
#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchWorkspace.h"
#include "app/AppSettings.h"
#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"
#include "ui/gui/ProgramRun.h"
#include "ui/gui/SchedaCatalogo.h"

namespace zo {
namespace {

using TClock = std::chrono::steady_clock;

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

// The main form shown with its deferred redraw run at once; false when the
// start-up halted or the views never showed the luminaire.
bool ShowForm(TProgramRun& run) {
  if (run.CreateDataModules() != TStartupResult::Ready || run.CreateMainForm() != TStartupResult::Ready) return false;
  TSchedaCatalogo& form = run.MainForm();
  form.resize(1024, 700);
  form.show();
  form.RedrawNow();
  return WaitForBothPainted(form, 0, 0) && form.GlTjSimb->Scene()->DrawingCount() > 0;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
  Workspace();
  for (auto _ : state) {
    const auto start = TClock::now();
    {
      TProgramRun run(Workspace().Program(), "");
      if (!ShowForm(run)) {
        state.SkipWithError("the luminaire was not shown");
        break;
      }
      state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
      run.MainForm().hide();
    }
  }
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RebuildAfterAttributeChange(benchmark::State& state) {
  Workspace();
  TProgramRun run(Workspace().Program(), "");
  if (!ShowForm(run)) {
    state.SkipWithError("the luminaire was not shown");
    return;
  }
  TSchedaCatalogo& form = run.MainForm();
  TConfigEngine& engine = form.Engine();
  const int length = FindAttrib(engine.Tables(), "LUNGHEZZA");
  bool longer = false;
  for (auto _ : state) {
    longer = !longer;
    if (!SetAttribValue(engine, length, longer ? "2240" : "1120")) return state.SkipWithError("a length was refused");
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
