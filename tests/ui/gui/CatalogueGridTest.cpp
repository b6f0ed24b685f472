// The hidden catalogue page of the main form on the demo workspace, shown as
// a user would see it: the grid of catalogue pictures follows the tree's
// selection and selects in it, the variant tabs follow the configuration,
// and a product under an in-ground category takes marker 1 as the origin it
// hands to DIALux.

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/Registry.h"
#include "app/modules/Texts.h"
#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"
#include "config/gui/CataloguePage.h"
#include "config/gui/MenuTreeModel.h"
#include "platform/RegistryStore.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrivePanel.h"
#include "tests/ui/gui/MainFormFixture.h"
#include "ui/gui/CatalogueGrid.h"
#include "ui/gui/DialuxCommands.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

class CatalogueGridTest : public MainFormFixture {
 protected:
  TCatalogueGrid& Grid() { return *form_->ImTree; }
  TMenuTree& Tree() { return form_->Catalogue()->Tree; }
  QTreeView& TreeView() { return *form_->CataloguePage()->TreeView(); }
  TMenuNode* TreeViewNode() { return form_->CataloguePage()->TreeModel()->Node(TreeView().currentIndex()); }
  TMenuNode* MenuRow(const std::string& caption) {
    for (TMenuNode* node = Tree().First(); node != nullptr; node = Tree().Next(*node))
      if (!node->IsAttribNode() && node->Record.Caption == caption) return node;
    return nullptr;
  }
  // The hidden page, brought forward as if its tab were there.
  void ShowCataloguePage() {
    form_->pc_Qx_Conf->setCurrentWidget(form_->pgOld);
    form_->Splitter6->setSizes({140, 700});
    Settle();
  }
  void PressRow(int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, modifiers, Grid().CellRect(row).center());
    Settle();
  }
  static void WritePicture(const fs::path& file, Qt::GlobalColor colour) {
    fs::create_directories(file.parent_path());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
  }
  std::vector<std::string> Tabs() const {
    std::vector<std::string> tabs;
    for (int i = 0; i < form_->tbMain->count(); ++i) tabs.push_back(form_->tbMain->tabText(i).toStdString());
    return tabs;
  }
  void SetValue(const std::string& attribute, const std::string& value) {
    TConfigEngine& engine = form_->Engine();
    EXPECT_TRUE(SetAttribValue(engine, FindAttrib(engine.Tables(), attribute), value));
    ReevaluateConfiguration(engine);
    form_->RedrawNow();
    Settle();
  }
};

TEST_F(CatalogueGridTest, TheGridShowsTheSelectionsSiblingsWithTheirPicturesAndAPressSelectsInTheTree) {
  // The start-up search leaves the tree, and with it the grid, on the profile of ZO.
  TMenuNode* profile = Tree().Selected;
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(TreeViewNode(), profile);
  EXPECT_EQ(Grid().Rows().Rows().size(), profile->Parent()->Children().size());
  EXPECT_EQ(Grid().CurrentRow(), profile->Row());

  TMenuNode* zo = MenuRow("Configuratore ZO");
  TMenuNode* mini = MenuRow("Configuratore ZO mini");
  ASSERT_TRUE(zo && mini);
  zo->Record.PictureName = "ZOCONF";
  mini->Record.PictureName = "ZOMINI";
  // The demo has no catalogue installation of its own: its pictures lie in the workspace.
  const fs::path pictures = Work() / "Pictures";
  AppSettings().Workstation.DirFotografie = pictures.string() + "/";
  WritePicture(pictures / "PHOT" / "THUM" / "zoconf.bmp", Qt::red);
  WritePicture(pictures / "ZOMINI.jpg", Qt::blue);
  ShowCataloguePage();

  // The user presses the configurator's row in the tree: the grid shows it and its sibling.
  TreeView().scrollTo(form_->CataloguePage()->TreeModel()->IndexOf(zo));
  QTest::mouseClick(TreeView().viewport(), Qt::LeftButton, {},
                    TreeView().visualRect(form_->CataloguePage()->TreeModel()->IndexOf(zo)).center());
  Settle();
  ASSERT_EQ(Tree().Selected, zo);
  ASSERT_EQ(Grid().Rows().Rows().size(), 2u);
  EXPECT_EQ(Grid().CurrentRow(), 0);
  ASSERT_GE(Grid().viewport()->height(), 2 * Grid().CellSide()) << "both cells in view";
  EXPECT_EQ(Grid().CellSide(), Grid().viewport()->width() - 2);
  const QImage shot = Grid().viewport()->grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(Grid().CellRect(0).center())), QColor(Qt::red)) << "the thumbnail's bitmap";
  const QColor jpeg = shot.pixel(Grid().CellRect(1).center());
  EXPECT_TRUE(jpeg.blue() > 200 && jpeg.red() < 50 && jpeg.green() < 50) << "the photo's JPEG";
  if (const char* folder = std::getenv("ZO_PANEL_SCREENSHOTS"))
    form_->grab().save(QString(folder) + "/09-catalogue-page.png");

  // Sent straight to the grid: a move through the display is lost while
  // another test's window lies over it.
  const QPointF over = Grid().CellRect(1).center();
  QMouseEvent move(QEvent::MouseMove, over, Grid().viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton, {});
  QApplication::sendEvent(Grid().viewport(), &move);
  EXPECT_EQ(Grid().toolTip(), "ZOMINI");

  // A press on the mini's row selects it in the tree, expanded, without opening it.
  PressRow(1);
  EXPECT_EQ(Tree().Selected, mini);
  EXPECT_EQ(TreeViewNode(), mini);
  EXPECT_TRUE(TreeView().isExpanded(form_->CataloguePage()->TreeModel()->IndexOf(mini)));
  EXPECT_FALSE(TreeView().isExpanded(form_->CataloguePage()->TreeModel()->IndexOf(zo))) << "the tree was collapsed";
  EXPECT_EQ(Grid().CurrentRow(), 1);
  EXPECT_EQ(form_->Engine().Tables().Header.Name, "ZO");

  // With Shift the row's first child: the grid moves down to the configurator's attributes.
  PressRow(0, Qt::ShiftModifier);
  ASSERT_EQ(Tree().Selected, zo->Children().front().get());
  EXPECT_EQ(Grid().Rows().Rows().size(), zo->Children().size());
  EXPECT_EQ(Grid().CurrentRow(), 0);

  // A rebuild of the tree frees its nodes: the grid lets go of them first, and draws and takes presses still.
  form_->Catalogue()->LoadMenuTree(1, "PROVE");
  EXPECT_TRUE(Grid().Rows().Rows().empty());
  EXPECT_EQ(Grid().CurrentRow(), -1);
  Grid().viewport()->grab();
  PressRow(0);
  EXPECT_EQ(Tree().Selected, nullptr);
}

TEST_F(CatalogueGridTest, TheVariantTabsFollowTheConfigurationAndAClickPreparesTheSheetOfTheReportPageShown) {
  const std::string configuration = TextByIdInLanguage(form_->LanguageColumn(), 90730);
  EXPECT_EQ(Tabs(), (std::vector<std::string>{configuration, "DALI", "LED840", "OPAL", "SOSP", "ZO50"}));
  EXPECT_EQ(form_->tbMain->currentIndex(), 0);
  EXPECT_TRUE(form_->tbMain->isVisibleTo(form_->pgOld));

  SetValue("LINEA", "ZO70");
  EXPECT_EQ(Tabs(), (std::vector<std::string>{configuration, "DALI", "LED840", "OPAL", "SOSP", "ZO70"}));

  // On the catalogue page a click prepares nothing; on the report page the system sheet.
  ShowCataloguePage();
  EXPECT_EQ(form_->tbMain->height(), form_->tbMain->sizeHint().height()) << "the tabs filled out of sight show";
  std::size_t commands = form_->ViewCommandsRun();
  QTest::mouseClick(form_->tbMain, Qt::LeftButton, {}, form_->tbMain->tabRect(1).center());
  Settle();
  EXPECT_EQ(form_->ViewCommandsRun(), commands);
  form_->pc_Qx_Conf->setCurrentWidget(form_->cfReport);
  Settle();
  commands = form_->ViewCommandsRun();
  emit form_->tbMain->tabBarClicked(1);
  Settle();
  EXPECT_EQ(form_->ViewCommandsRun(), commands + 1);
}

TEST_F(CatalogueGridTest, AProductUnderAnInGroundCategoryHandsDialuxTheHeightOfMarkerOneAsItsOrigin) {
  TOJO& scene = *form_->GlTjSimb->Scene();
  EXPECT_EQ(scene.GetSelectedMarker(), 0) << "the demo's folder is no marked category";

  TMenuNode* folder = Tree().First();
  ASSERT_EQ(folder->Text, "Sistemi");
  folder->Text = TextById(90787);
  form_->RedrawNow();
  Settle();
  ASSERT_EQ(scene.GetSelectedMarker(), 1);
  tj_marker marker;
  ASSERT_TRUE(scene.GetMarker(1, marker));

  TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
  store.WriteString(kDialuxAppPathsKey, "", "zo-uld-recorder");
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(form_->muUsainDIALux->isEnabled());
  form_->muUsainDIALux->trigger();
  Settle();
  const TMatrix4& origin = form_->Engine().Tables().Header.ViewMatrix;
  EXPECT_DOUBLE_EQ(origin[3][0], 0.0) << "a marked category keeps x";
  EXPECT_DOUBLE_EQ(origin[3][1], 0.0) << "and y";
  EXPECT_DOUBLE_EQ(origin[3][2], -marker.Position.z);
  EXPECT_TRUE(marker.Position.x != 0.0 || marker.Position.y != 0.0) << "marker 1 stands at a corner, off the axes";

  // Under a ground-level category the markers stand just above the floor, marker 5 selected.
  folder->Text = TextById(70405);
  form_->RedrawNow();
  Settle();
  EXPECT_EQ(scene.GetSelectedMarker(), 5);
  ASSERT_TRUE(scene.GetMarker(5, marker));
  TSceneExtents extents;
  ASSERT_TRUE(scene.GetSceneExtents(extents));
  EXPECT_DOUBLE_EQ(marker.Position.z, extents.Min.z + 20.0);
}

}  // namespace
}  // namespace zo::test
