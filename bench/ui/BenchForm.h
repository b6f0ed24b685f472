/*
 * Brings up a workspace, the engine on it, the photometric tables and the form, in that order
 * because each step uses what the one before made. If the engine does not start, the constructor
 * stops there and Form() gives null, so callers test it before driving the form. Teardown releases
 * the form ahead of the tables it points to, then deletes the folder.
 */
#pragma once
// The main form of a demo workspace under a temporary folder, started once
// for a benchmark run in this process (an X server with OpenGL is needed).

#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "app/AppSettings.h"
#include "app/modules/DMGlobalP.h"
#include "photometry/data/DMFoto.h"
#include "tools/common/HeadlessEngine.h"
#include "tools/zo-demo/DemoWorkspace.h"
#include "ui/gui/SchedaCatalogo.h"

namespace zo {

class TBenchForm {
public:
  explicit TBenchForm(QSize size) {
    namespace fs = std::filesystem;
    // A writable array, because mkdtemp puts the final name in place of the X characters.
    char pattern[] = "/tmp/zo-ui-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    // The variable holds for the whole process and is set before the engine opens its connections.
    setenv("ODBCINI", (folder_ / "odbc.ini").c_str(), 1);
    CreateDemoWorkspace(folder_ / "work", std::nullopt);
    if (!headless_.Start(folder_ / "work"))
      return;
    foto_ = std::make_unique<TDMFoto>(*headless_.Layer(), AppSettings().DirDati,
                                      "bench");
    foto_->OpenTables(&headless_.Global()->LvHdbcNet.Connection(),
                      &headless_.Global()->UserConnection().Connection());
    form_ = std::make_unique<TSchedaCatalogo>();
    form_->FormCreate({headless_.Layer(), &headless_.Conf(), foto_.get(),
                       folder_ / "work" / "zo-configurator", ""});
    form_->resize(size);
    form_->show();
    form_->RedrawNow();
    Settle();
  }
  ~TBenchForm() {
    form_.reset();
    foto_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TBenchForm(const TBenchForm &) = delete;
  TBenchForm &operator=(const TBenchForm &) = delete;

  TSchedaCatalogo *Form() const {
    // A form without its attribute panel counts as not started.
    return form_ && form_->AttributePanel ? form_.get() : nullptr;
  }

  static void Settle() {
    // Handling one event may post others, so the queue is run several times.
    for (int round = 0; round < 4; ++round)
      QApplication::processEvents();
  }

private:
  std::filesystem::path folder_;
  tools::THeadlessEngine headless_{"zo-ui-bench"};
  std::unique_ptr<TDMFoto> foto_;
  std::unique_ptr<TSchedaCatalogo> form_;
};

} // namespace zo
