#pragma once
// The main form on a fresh demo workspace in the test process, shown on the
// test's display with the luminaire drawn, as the program starts it.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>

#include "WindowWait.h"
#include "app/AppSettings.h"
#include "app/RecordingUserInterface.h"
#include "app/modules/DMGlobalP.h"
#include "config/LdsLookups.h"
#include "photometry/data/DMFoto.h"
#include "tests/ui/gui/PanelApplication.h"
#include "tests/ui/model/DemoEngineFixture.h"
#include "ui/gui/AttributeCombo.h"
#include "ui/gui/AttributePanel.h"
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
    MakeForm();
  }

  // The form made, shown and drawn, as a start of the program makes it.
  void MakeForm() {
    form_ = std::make_unique<TSchedaCatalogo>();
    form_->FormCreate({headless_.Layer(), &headless_.Conf(), foto_.get(), Work() / "zo-configurator", ""});
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get(), zo::test::kWindowWaitMs));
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

  std::string Current(const std::string& name) {
    const TLdsTables& tables = form_->Engine().Tables();
    return tables.Attrib(FindAttrib(tables, name)).CurrentValue;
  }

  // The item of that value picked in the panel's list, as a user picks it.
  void Choose(const std::string& attribute, const std::string& value) {
    auto* combo = form_->AttributePanel->findChild<TAttrCombo*>(QString::fromStdString(attribute));
    ASSERT_NE(combo, nullptr) << attribute;
    const int row = combo->findData(QString::fromStdString(value), kValueTextRole);
    ASSERT_GE(row, 0) << attribute << " " << value;
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->model()->index(row, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    Settle();
  }

  // A text typed into the panel's field and confirmed with Return.
  void Type(const std::string& attribute, const std::string& text) {
    auto* edit = form_->AttributePanel->findChild<QLineEdit*>(QString::fromStdString(attribute));
    ASSERT_NE(edit, nullptr) << attribute;
    edit->setFocus();
    QApplication::processEvents();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
  }

  RecordingUserInterface ui_;
  std::unique_ptr<TDMFoto> foto_;
  std::unique_ptr<TSchedaCatalogo> form_;
};

}  // namespace zo::test
