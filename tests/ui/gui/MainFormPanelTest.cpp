// The attribute panel inside the main form on the demo family: a mounting
// chosen in the panel rebuilds both views; the global view loses the
// suspension cables that made the luminaire taller than long.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <memory>

#include "app/AppSettings.h"
#include "app/RecordingUserInterface.h"
#include "app/modules/DMGlobalP.h"
#include "config/LdsLookups.h"
#include "photometry/data/DMFoto.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvOglPanel.h"
#include "tests/ui/gui/PanelApplication.h"
#include "tests/ui/model/DemoEngineFixture.h"
#include "ui/gui/AttributeCombo.h"
#include "ui/gui/AttributePanel.h"
#include "ui/gui/SchedaCatalogo.h"

namespace zo::test {
namespace {

class MainFormPanelTest : public DemoEngineFixture {
 protected:
  void SetUp() override {
    if (!EnsurePanelApplication()) GTEST_SKIP() << "no display";
    DemoEngineFixture::SetUp();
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

  static void Settle() {
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
  }

  // Height over width of what the global view draws (its pixels other than
  // the background of its corner).
  double DrawnAspect() {
    const QImage image = form_->LvdSimb->GlPanel()->grabFramebuffer();
    const QRgb background = image.pixel(1, 1);
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != background) drawn |= QRect(x, y, 1, 1);
    return drawn.isEmpty() ? 0.0 : static_cast<double>(drawn.height()) / drawn.width();
  }
  QImage SideView() { return form_->LvdMono->GlPanel()->grabFramebuffer(); }

  RecordingUserInterface ui_;
  std::unique_ptr<TDMFoto> foto_;
  std::unique_ptr<TSchedaCatalogo> form_;
};

TEST_F(MainFormPanelTest, AMountingChosenInThePanelRebuildsBothViews) {
  ASSERT_NE(form_->AttributePanel, nullptr);
  TAttrCombo* mounting = form_->AttributePanel->findChild<TAttrCombo*>("MONTAGGIO");
  ASSERT_NE(mounting, nullptr);
  ASSERT_EQ(mounting->currentData(kValueTextRole).toString(), "SOSP");
  // 1,500 mm cables over a 1,120 mm profile.
  EXPECT_GT(DrawnAspect(), 1.0);
  const QImage sideBefore = SideView();
  const std::size_t commands = form_->ViewCommandsRun();

  const int wall = mounting->findData(QString("PARETE"), kValueTextRole);
  mounting->showPopup();
  mounting->view()->setCurrentIndex(mounting->model()->index(wall, 0));
  QTest::keyClick(mounting->view(), Qt::Key_Return);
  Settle();

  EXPECT_EQ(form_->ViewCommandsRun(), commands + 2);
  const TLdsTables& tables = form_->Engine().Tables();
  EXPECT_EQ(tables.Attrib(FindAttrib(tables, "MONTAGGIO")).CurrentValue, "PARETE");
  EXPECT_EQ(form_->AttributePanel->findChild<TAttrCombo*>("MONTAGGIO"), mounting);
  EXPECT_FALSE(form_->AttributePanel->findChild<TAttrCombo*>("SOSPENSIONE")->isEnabled());
  // On the wall, the profile with its brackets is far longer than high.
  EXPECT_LT(DrawnAspect(), 0.7);
  const QImage sideAfter = SideView();
  ASSERT_EQ(sideAfter.size(), sideBefore.size());
  int changed = 0;
  for (int y = 0; y < sideAfter.height(); ++y)
    for (int x = 0; x < sideAfter.width(); ++x) changed += sideAfter.pixel(x, y) != sideBefore.pixel(x, y);
  EXPECT_GT(changed, 100);
  if (const char* folder = std::getenv("ZO_PANEL_SCREENSHOTS"))
    form_->grab().save(QString(folder) + "/08-main-form-wall.png");
}

}  // namespace
}  // namespace zo::test
