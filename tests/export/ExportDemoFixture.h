#pragma once
// The demo engine with its photometric module open, and an export context
// over both, for the tests of the export's gathering steps.

#include <filesystem>
#include <memory>

#include "app/AppSettings.h"
#include "config/LdsInserts.h"
#include "export/ExportContext.h"
#include "export/ExportMainForm.h"
#include "export/ExportPhotometry.h"
#include "photometry/data/DMFoto.h"
#include "ui/model/DemoEngineFixture.h"

namespace zo::test {

class ExportDemoFixture : public DemoEngineFixture {
 protected:
  void SetUp() override {
    DemoEngineFixture::SetUp();
    if (HasFatalFailure()) return;
    foto_ = std::make_unique<TDMFoto>(*headless_.Layer(), AppSettings().DirDati, "test");
    foto_->OpenTables(&headless_.Global()->LvHdbcNet.Connection(), &headless_.Global()->UserConnection().Connection());
    photometry_ = std::make_unique<TDatabaseExportPhotometry>(*headless_.Layer(), *foto_);
    std::filesystem::create_directories(Temp());
    context_.Env.Engine = &Engine();
    context_.Env.Layer = headless_.Layer();
    context_.Env.Foto = foto_.get();
    context_.Env.Photometry = photometry_.get();
    context_.Env.Folders.Temp = Temp().string() + "/";
  }
  void TearDown() override {
    photometry_.reset();
    foto_.reset();
    DemoEngineFixture::TearDown();
  }

  std::filesystem::path Temp() const { return folder_.path() / "export-tmp"; }

  // Marks the sources of the applying parts active, as the global view's rebuild does.
  void MarkActiveSources() {
    TLdsTables& tables = Engine().Tables();
    for (int s = 1; s < tables.Counts.NextSource; ++s) tables.Source(s).Active = 0;
    for (int i = 1; i < tables.Counts.NextInsert; ++i) {
      if (!IsInsertActive(Engine(), i)) continue;
      for (int s = 1; s < tables.Counts.NextSource; ++s)
        if (SourceBelongsToInsert(Engine(), s, i)) tables.Source(s).Active = 1;
    }
  }

  std::unique_ptr<TDMFoto> foto_;
  std::unique_ptr<TDatabaseExportPhotometry> photometry_;
  TExportContext context_;
};

}  // namespace zo::test
