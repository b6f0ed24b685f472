// One attribute change in the main form on the demo family, from the
// panel's combo reporting the user's choice to both views rebuilt and
// painted (the two posted rebuilds run and the pending paints are done):
//   BM_MountingChange  the mounting switched between suspended and wall
//   BM_OpticChange     the optic switched between opal and dark
// Needs an X server with OpenGL (xvfb-run). Times are wall-clock per change.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>

#include "BenchForm.h"
#include "ui/gui/AttributeCombo.h"
#include "ui/gui/AttributePanel.h"

namespace zo {
namespace {

// The form of the demo workspace, started once for the run.
class TChoosingForm : public TBenchForm {
public:
  TChoosingForm() : TBenchForm(QSize(1280, 900)) {}

  // The value chosen as the combo reports a choice, then the posted work.
  void Choose(const char *attribute, const char *value) {
    TAttrCombo *combo =
        Form()->AttributePanel->findChild<TAttrCombo *>(attribute);
    const std::size_t before = Form()->ViewCommandsRun();
    emit combo->activated(combo->findData(QString(value), kValueTextRole));
    while (Form()->ViewCommandsRun() < before + 2)
      QApplication::processEvents();
    Settle();
  }
};

TChoosingForm *Shared() {
  static TChoosingForm *form =
      new TChoosingForm; // kept to the end of the process, as the application
                         // is
  return form;
}

void Alternate(benchmark::State &state, const char *attribute,
               const char *first, const char *second) {
  TChoosingForm *bench = Shared();
  if (!bench->Form()) {
    state.SkipWithError("the main form did not start");
    return;
  }
  bool flip = false;
  for (auto _ : state) {
    bench->Choose(attribute, flip ? first : second);
    flip = !flip;
  }
}

void BM_MountingChange(benchmark::State &state) {
  Alternate(state, "MONTAGGIO", "SOSP", "PARETE");
}
void BM_OpticChange(benchmark::State &state) {
  Alternate(state, "OTTICA", "OPAL", "DARK");
}

BENCHMARK(BM_MountingChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpticChange)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zo

int main(int argc, char **argv) {
  if (getenv("DISPLAY") == nullptr) {
    fprintf(stderr, "zo_attribute_change_bench needs an X server (run it under "
                    "xvfb-run)\n");
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  static QApplication *application = new QApplication(argc, argv);
  (void)application;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
