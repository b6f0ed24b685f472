#pragma once
// The main form on a fresh demo workspace in the test process, shown on the
// test's display with the luminaire drawn, as the program starts it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "app/AppSettings.h"
#include "app/RecordingUserInterface.h"
#include "app/modules/DMGlobalP.h"
#include "photometry/data/DMFoto.h"
#include "tests/ui/gui/PanelApplication.h"
#include "tests/ui/model/DemoEngineFixture.h"
#include "ui/gui/SchedaCatalogo.h"

namespace zo::test {

class MainFormFixture : public DemoEngineFixture {
 protected:
  void SetUp() override {
    if (!EnsurePanelApplication()) GTEST_SKIP() << "no display";
    DemoEngineFixture::SetUp();
    BeforeForm();
    foto_ = std::make_unique<TDMFoto>(*headless_.Layer(), AppSettings().DirDati, "test");
    foto_->OpenTables(&headless_.Global()->LvHdbcNet.Connection(),
                      &headless_.Global()->UserConnection().Connection());
    form_ = std::make_unique<TSchedaCatalogo>();
    form_->FormCreate({headless_.Layer(), &headless_.Conf(), foto_.get(), Work() / "zo-configurator", ""});
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->RedrawNow();
    Settle();
  }
  void TearDown() override {
    form_.reset();
    foto_.reset();
    DemoEngineFixture::TearDown();
  }

  // What a test sets before the form is made (the program language, say).
  virtual void BeforeForm() {}

  static void Settle() {
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
  }

  RecordingUserInterface ui_;
  std::unique_ptr<TDMFoto> foto_;
  std::unique_ptr<TSchedaCatalogo> form_;
};

}  // namespace zo::test
