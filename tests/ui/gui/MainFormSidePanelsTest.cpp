// The main form's side panels and catalogue check on the demo family: the
// product's drawing and photograph after the deferred redraw, the attribute
// panel built only for the product the catalogue tree has selected, and the
// code-list button of the report page's tool bar.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/modules/Texts.h"
#include "config/CatalogueViews.h"
#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"
#include "tests/ui/gui/MainFormFixture.h"
#include "ui/gui/AttributeCombo.h"
#include "ui/gui/AttributePanel.h"
#include "ui/gui/PromptDlgColor.h"
#include "ui/gui/ReportPreviewPage.h"
#include "ui/gui/SidePanels.h"
#include "ui/model/ProductStartNode.h"

namespace zo::test {
namespace {

// Colours of the demo pictures (demo/pictures/make_pictures.py).
const QColor kProfileGrey(120, 120, 128);
const QColor kBackground(220, 228, 236);

QColor PixelOf(const QLabel& label, int x, int y) { return label.pixmap().toImage().pixelColor(x, y); }

class MainFormSidePanelsTest : public MainFormFixture {
 protected:
  void SetLine(const std::string& line) {
    TConfigEngine& engine = form_->Engine();
    EXPECT_TRUE(SetAttribValue(engine, FindAttrib(engine.Tables(), "LINEA"), line));
    ReevaluateConfiguration(engine);
    form_->RedrawNow();
    Settle();
  }

  // The codes and quantities of the dialog a command opens, read and
  // cancelled once it is up; none when no dialog came up.
  std::vector<std::string> CodeListOf(const std::function<void()>& command) {
    std::vector<std::string> lines;
    QTimer look;  // gone with the call, should no dialog come up
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<TPromptDlgColor*>(QApplication::activeModalWidget())) {
        for (const TCodeListRow& row : dialog->Rows()) lines.push_back(row.Code + " x " + std::to_string(row.Qty));
        dialog->reject();
      }
    });
    look.start(0);
    command();
    return lines;
  }
};

TEST_F(MainFormSidePanelsTest, TheRedrawShowsTheProductsDrawingAndPhotographWhileSwitchedOn) {
  TSidePanels* panels = form_->SidePanels;
  ASSERT_NE(panels, nullptr);
  // The start-up's search opens the family on its first line, the descriptor's default ZO50.
  ASSERT_EQ(form_->Composition().MainBodyCode, "ZO50");
  QLabel& photograph = *panels->Photograph();
  QLabel& drawing = *panels->Drawing();
  ASSERT_FALSE(photograph.pixmap().isNull());
  ASSERT_FALSE(drawing.pixmap().isNull());
  // The ZO50 profile over its diffuser; the drawing outlines it in black.
  EXPECT_EQ(PixelOf(photograph, 24, 16), kProfileGrey);
  EXPECT_EQ(PixelOf(photograph, 24, 13), kBackground);
  EXPECT_EQ(PixelOf(drawing, 14, 8), QColor(Qt::black));
  if (const char* folder = std::getenv("ZO_PANEL_SCREENSHOTS"))
    panels->grab().save(QString(folder) + "/side-panels.png");

  // Switched off, the photograph is emptied at the next redraw; the drawing stays.
  panels->PhotographSwitch()->setChecked(false);
  SetLine("ZO70");
  EXPECT_EQ(form_->Composition().MainBodyCode, "ZO70");
  EXPECT_TRUE(photograph.pixmap().isNull());
  EXPECT_EQ(PixelOf(drawing, 14, 8), QColor(Qt::black));

  // Switched on again, the taller ZO70 profile shows.
  panels->PhotographSwitch()->setChecked(true);
  form_->RedrawNow();
  ASSERT_FALSE(photograph.pixmap().isNull());
  EXPECT_EQ(PixelOf(photograph, 24, 16), kProfileGrey);
  panels->DrawingSwitch()->setChecked(false);
  form_->RedrawNow();
  EXPECT_TRUE(drawing.pixmap().isNull());

  // The ZO35 line has pictures of its own: its profile, 7 pixels tall, lower than the others'.
  panels->DrawingSwitch()->setChecked(true);
  SetLine("ZO35");
  ASSERT_FALSE(photograph.pixmap().isNull());
  EXPECT_EQ(PixelOf(photograph, 24, 22), kProfileGrey);
  EXPECT_EQ(PixelOf(photograph, 24, 16), kBackground);
  EXPECT_EQ(PixelOf(drawing, 14, 8), QColor(Qt::black));
}

TEST_F(MainFormSidePanelsTest, ThePanelIsBuiltOnlyForTheProductTheCatalogueSelected) {
  TAttributePanel& panel = *form_->AttributePanel;
  TMenuTree& tree = form_->Catalogue()->Tree;
  ASSERT_NE(FindProductStartNode(tree, "ZO"), nullptr);
  ASSERT_EQ(panel.LastControlProductCode(), "ZO");
  const QPointer<TAttrCombo> mounting = panel.findChild<TAttrCombo*>("MONTAGGIO");
  ASSERT_FALSE(mounting.isNull());
  const std::size_t records = panel.Records().size();

  // Nothing selected: nothing is built or refilled, and the product is forgotten.
  TMenuNode* selected = tree.Selected;
  tree.Selected = nullptr;
  panel.IntControlCreate();
  EXPECT_EQ(panel.LastControlProductCode(), "");
  EXPECT_EQ(panel.Records().size(), records);
  EXPECT_FALSE(mounting.isNull());

  // Selected again, the same product is built afresh.
  tree.Selected = selected;
  panel.IntControlCreate();
  EXPECT_EQ(panel.LastControlProductCode(), "ZO");
  EXPECT_EQ(panel.Records().size(), records);
  EXPECT_TRUE(mounting.isNull());
  EXPECT_NE(panel.findChild<TAttrCombo*>("MONTAGGIO"), nullptr);

  // The mini family's row selected while ZO is loaded fails the check too.
  TMenuNode* mini = tree.First();
  while (mini != nullptr && mini->Record.Aggregate != "ZOMINI") mini = tree.Next(*mini);
  ASSERT_NE(mini, nullptr);
  tree.Selected = mini;
  panel.IntControlCreate();
  EXPECT_EQ(panel.LastControlProductCode(), "");
  tree.Selected = selected;
}

TEST_F(MainFormSidePanelsTest, TheReportToolBarRunsTheCodeListLikeTheMenu) {
  form_->pc_Qx_Conf->setCurrentWidget(form_->cfReport);
  Settle();
  ASSERT_NE(form_->PanAnteprima, nullptr);
  auto* button = form_->PanAnteprima->findChild<QToolButton*>("btExportKalvoCSV");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip().toStdString(), TextById(204328));
  // Right of the PDF button, in the same tool bar.
  QBoxLayout* bar = nullptr;
  for (int i = 0; i < form_->PanAnteprima->layout()->count() && bar == nullptr; ++i)
    bar = qobject_cast<QBoxLayout*>(form_->PanAnteprima->layout()->itemAt(i)->layout());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->indexOf(button), bar->indexOf(form_->PanAnteprima->PdfButton()) + 1);
  if (const char* folder = std::getenv("ZO_PANEL_SCREENSHOTS"))
    form_->grab().save(QString(folder) + "/report-page.png");

  const std::vector<std::string> fromButton = CodeListOf([&] { button->click(); });
  const std::vector<std::string> fromMenu = CodeListOf([&] { form_->muExportlistcodesforKalvocsv->trigger(); });
  EXPECT_FALSE(fromButton.empty());
  EXPECT_EQ(fromButton, fromMenu);

  // The page shown again keeps its one button.
  form_->pc_Qx_Conf->setCurrentWidget(form_->pgMainConf);
  form_->pc_Qx_Conf->setCurrentWidget(form_->cfReport);
  Settle();
  EXPECT_EQ(form_->PanAnteprima->findChildren<QToolButton*>("btExportKalvoCSV").size(), 1);
}

}  // namespace
}  // namespace zo::test
