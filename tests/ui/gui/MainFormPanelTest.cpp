// The attribute panel inside the main form on the demo family: a mounting
// chosen in the panel rebuilds both views; the global view loses the
// suspension cables that made the luminaire taller than long.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "config/LdsLookups.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"
#include "scene/gui/LvOglPanel.h"
#include "tests/ui/gui/MainFormFixture.h"
#include "ui/gui/AttributeCombo.h"
#include "ui/gui/AttributePanel.h"

namespace zo::test {
namespace {

class MainFormPanelTest : public MainFormFixture {
 protected:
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

TEST_F(MainFormPanelTest, TheProductPictureShowsAndOpensTheModelsPageOfTheMakersSite) {
  QLabel* picture = form_->AttributePanel->GroupPicture();
  ASSERT_NE(picture, nullptr);
  std::vector<std::string> opened;
  form_->OpenAddress = [&](const std::string& address) { opened.push_back(address); };

  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(picture, &enter);
  QTest::mouseClick(picture, Qt::LeftButton);

  // Any model but the 90 and the 30 has the 60's page, in the window's language folder.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(picture->toolTip().toStdString(), opened.front());
  EXPECT_EQ(opened.front().rfind("https://www.quenlux.example/", 0), 0u) << opened.front();
  EXPECT_EQ(opened.front().substr(opened.front().size() - 5), "zo-60");
}

TEST_F(MainFormPanelTest, TheMakersLogoOpensTheSiteInTheWindowsLanguage) {
  ASSERT_NE(form_->Image13, nullptr);
  std::vector<std::string> opened;
  form_->OpenAddress = [&](const std::string& address) { opened.push_back(address); };
  form_->Image13->click();
  const std::string languages[] = {"it", "en", "de", "fr", "es"};
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.front(), "https://www.quenlux.example/" + languages[form_->LanguageColumn() - 1] + "/");
}

TEST_F(MainFormPanelTest, TheGlobalViewOffersOnlyTheViewDirectionsAndTheSidePanelWaitsHidden) {
  for (std::uint8_t index = 0; index < kViewButtonCount; ++index) {
    const auto button = static_cast<TViewBtn>(index);
    EXPECT_EQ(form_->GlTjSimb->Button(button)->isVisible(), index <= static_cast<std::uint8_t>(TViewBtn::d315))
        << "button " << int{index};
  }
  for (std::int32_t track = 0; track < kTrackBarCount; ++track)
    EXPECT_FALSE(form_->GlTjSimb->TrackBar(track)->isVisible()) << "track bar " << track;
  EXPECT_FALSE(form_->GlTjMono->isVisible());
  EXPECT_TRUE(form_->LvdMono->isVisible());
}

}  // namespace
}  // namespace zo::test
