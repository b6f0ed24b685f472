// One attribute change in the main form on the demo family, from the
// panel's combo reporting the user's choice to both views rebuilt and
// painted (the two posted rebuilds run and the pending paints are done):
//   BM_MountingChange  the mounting switched between suspended and wall
//   BM_OpticChange     the optic switched between opal and dark
// Needs an X server with OpenGL (xvfb-run). Times are wall-clock per change.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QOpenGLWidget>
#include <filesystem>
#include <memory>

#include "app/AppSettings.h"
#include "app/modules/DMGlobalP.h"
#include "photometry/data/DMFoto.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvOglPanel.h"
#include "tools/common/HeadlessEngine.h"
#include "tools/zo-demo/DemoWorkspace.h"
#include "ui/gui/AttributeCombo.h"
#include "ui/gui/AttributePanel.h"
#include "ui/gui/SchedaCatalogo.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// The form of the demo workspace, started once for the run.
class TBenchForm {
 public:
  TBenchForm() {
    char pattern[] = "/tmp/zo-ui-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("ODBCINI", (folder_ / "odbc.ini").c_str(), 1);
    CreateDemoWorkspace(folder_ / "work", std::nullopt);
    if (!headless_.Start(folder_ / "work")) return;
    foto_ = std::make_unique<TDMFoto>(*headless_.Layer(), AppSettings().DirDati, "bench");
    foto_->OpenTables(&headless_.Global()->LvHdbcNet.Connection(),
                      &headless_.Global()->UserConnection().Connection());
    form_ = std::make_unique<TSchedaCatalogo>();
    form_->FormCreate({headless_.Layer(), &headless_.Conf(), foto_.get(), folder_ / "work" / "zo-configurator", ""});
    form_->resize(1280, 900);
    form_->show();
    form_->RedrawNow();
    Settle();
  }
  ~TBenchForm() {
    form_.reset();
    foto_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  TSchedaCatalogo* Form() const { return form_ && form_->AttributePanel ? form_.get() : nullptr; }

  static void Settle() {
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
  }

  // The value chosen as the combo reports a choice, then the posted work.
  void Choose(const char* attribute, const char* value) {
    TAttrCombo* combo = form_->AttributePanel->findChild<TAttrCombo*>(attribute);
    const std::size_t before = form_->ViewCommandsRun();
    emit combo->activated(combo->findData(QString(value), kValueTextRole));
    while (form_->ViewCommandsRun() < before + 2) QApplication::processEvents();
    Settle();
  }

 private:
  fs::path folder_;
  tools::THeadlessEngine headless_{"zo-ui-bench"};
  std::unique_ptr<TDMFoto> foto_;
  std::unique_ptr<TSchedaCatalogo> form_;
};

TBenchForm* Shared() {
  static TBenchForm* form = new TBenchForm;  // kept to the end of the process, as the application is
  return form;
}

void Alternate(benchmark::State& state, const char* attribute, const char* first, const char* second) {
  TBenchForm* bench = Shared();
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

void BM_MountingChange(benchmark::State& state) { Alternate(state, "MONTAGGIO", "SOSP", "PARETE"); }
void BM_OpticChange(benchmark::State& state) { Alternate(state, "OTTICA", "OPAL", "DARK"); }

BENCHMARK(BM_MountingChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpticChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zo

int main(int argc, char** argv) {
  if (getenv("DISPLAY") == nullptr) {
    fprintf(stderr, "zo_attribute_change_bench needs an X server (run it under xvfb-run)\n");
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
