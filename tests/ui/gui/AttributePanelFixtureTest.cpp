// The attribute panel on a small hand-made descriptor: page trees of
// groups, the sides tree choosing the side, element pages of other sides
// and pages not available shown blank and disabled, a topology change going
// back to side 1, and the module check lists with their exclusions.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "WindowWait.h"
#include "app/RecordingUserInterface.h"
#include "config/LdsLookups.h"
#include "config/ModuleFilter.h"
#include "tests/ui/gui/PanelApplication.h"
#include "tests/ui/model/fuzz/DocumentFixture.h"
#include "ui/gui/AttributeCombo.h"
#include "ui/gui/AttributePanel.h"
#include "ui/model/CompositionViews.h"

namespace zo::test {
namespace {

// Builds a small descriptor in memory, shows a TAttributePanel for it in a scroll area and works
// it with real clicks and key presses. SetUp fills the engine's tables first, then makes the views
// and the panel that read them, and shows the window last. The panel reports back through
// callbacks that write to changes_, sides_ and elements_, which the tests compare with exact
// contents. The module filter is shared by the whole program, so it is reset before and after each
// test. The last test stands apart from the fixture and looks up combo pictures in a temporary
// folder.
class AttributePanelFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves the rest of SetUp undone but TearDown still runs, so TearDown has to cope
    // with a window that was never made.
    if (!EnsurePanelApplication()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(LdsAllocTables(engine_));
    TLdsTables& tables = engine_.Tables();
    tables.Counts.NextAttrib = 1;
    tables.Counts.NextValue = 1;
    tables.Header.Name = "FIX";
    // Texts become their own number, so a test can name a message without a language table: 204120
    // reads as "T204120".
    engine_.TextById = [](std::int32_t n) { return "T" + std::to_string(n); };
    ModuleFilter() = TModuleFilter();
    Add("G_GEN", kAttribGroupStart);
    Add("TOPOLOGIA", kAttribListino, {"L", "U"}, "L");
    // Each entry between spaces becomes one check item. "20W-20" is listed as "20W", and
    // unchecking it excludes "20", the part after the dash.
    Add("MODINI", kAttribTesto, {"x"}, "10W-10 20W-20", kFlagModuleList);
    Add("MODINT", kAttribTesto, {"x"}, "30W-30", kFlagModuleList);
    Add("NASCOSTO", kAttribListino, {"A"}, "A", kFlagHidden);
    Add("G_GEN_END", kAttribGroupEnd);
    Add("G_LATI", kAttribGroupStart);
    for (const char* side : {"1", "2"}) {
      Add(std::string("LATO") + side, kAttribGroupStart, {"DUMMY"}, "DUMMY");
      Add(std::string("A_L") + side, kAttribListino, {"A", "B"}, "A");
      Add("E", kAttribGroupEnd);
    }
    Add("G_LATI_END", kAttribGroupEnd);
    Add("G_ELEMENTI", kAttribGroupStart);
    // The element groups differ in their names and in GER_, whose current value is the side's
    // number: "1" in ELEMENTO1, "2" in ELEMENTO2. The first test expects only the group of the
    // current side to stay usable.
    for (const char* side : {"1", "2"}) {
      Add(std::string("ELEMENTO") + side, kAttribGroupStart, {"DUMMY"}, "DUMMY");
      Add(std::string("X") + side, kAttribListino, {"A"}, "A");
      Add(std::string("GER_") + side, kAttribListino, {"1", "2"}, side);
      Add("E", kAttribGroupEnd);
    }
    Add("NON_DISPONIBILE", kAttribGroupStart, {"DUMMY"}, "N_A");
    Add("E", kAttribGroupEnd);
    Add("G_ELEMENTI_END", kAttribGroupEnd);

    views_ = std::make_unique<TCompositionViews>(engine_, std::string(), std::string());
    window_ = std::make_unique<QScrollArea>();
    window_->setWidgetResizable(true);
    panel_ = new TAttributePanel(*views_, modules_);
    window_->setWidget(panel_);
    // The refill runs inside the change it answers. The tests expect one count for each change, so
    // refilling must not report a change of its own.
    panel_->AttributeChanged = [this] {
      ++changes_;
      panel_->IntControlCreate();
    };
    panel_->SideChosen = [this](int side) { sides_.push_back(side); };
    panel_->ElementChosen = [this](int element) { elements_.push_back(element); };
    // This first fill must not report a side: after the first click sides_ has to be exactly {2}.
    panel_->IntControlCreate();
    window_->resize(420, 700);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), zo::test::kWindowWaitMs));
  }
  void TearDown() override {
    // The scroll area owns the panel, and the panel was built on views_ and modules_, so the
    // window goes while both still exist.
    window_.reset();
    ModuleFilter() = TModuleFilter();
  }

  void Add(const std::string& name, TLdsAttribKind kind, const std::vector<std::string>& values = {"DUMMY"},
           const std::string& current = "", std::int32_t flags = 0) {
    TLdsTables& tables = engine_.Tables();
    // Read before the call below, so that the flags, description and allowed values go to the row
    // this attribute fills.
    const int a = tables.Counts.NextAttrib;
    AddFixtureAttrib(tables, name, kind, values, current);
    tables.Attrib(a).Flags = flags;
    tables.Attrib(a).Description = name;
    tables.AttribState(a).AllowedFlags.fill(true);
  }

  // The node's text and whether it can be chosen.
  static std::pair<std::string, bool> Node(QTreeWidget* tree, int i) {
    QTreeWidgetItem* item = tree->topLevelItem(i);
    return {item->text(0).toStdString(), !item->isDisabled()};
  }

  static void Click(QTreeWidget* tree, int i) {
    QTreeWidgetItem* item = tree->topLevelItem(i);
    // The rectangle is in viewport coordinates, so a node scrolled out of sight would be missed by
    // the click.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QApplication::processEvents();
  }

  TConfigEngine engine_;
  TModuleCheckLists modules_;
  RecordingUserInterface ui_;
  std::unique_ptr<TCompositionViews> views_;
  std::unique_ptr<QScrollArea> window_;
  TAttributePanel* panel_ = nullptr;
  int changes_ = 0;
  std::vector<int> sides_;
  std::vector<int> elements_;
};

TEST_F(AttributePanelFixtureTest, TreesChooseSidesAndHideOtherSidesElements) {
  QTreeWidget* sides = panel_->Tree(1);
  QTreeWidget* elements = panel_->Tree(2);
  ASSERT_EQ(sides->topLevelItemCount(), 2);
  // Pages that cannot be used keep their node, blank and disabled, so a node's row still matches
  // its page's index.
  ASSERT_EQ(elements->topLevelItemCount(), 3);
  EXPECT_EQ(panel_->findChildren<QComboBox*>("NASCOSTO").size(), 0);
  EXPECT_EQ(Node(elements, 2), std::pair(std::string(" "), false));  // its page holds N_A

  // Rows count from 0 and sides from 1, so row 1 is side 2.
  Click(sides, 1);
  EXPECT_EQ(views_->CurrentSide, 2);
  EXPECT_EQ(sides_, std::vector<int>{2});
  EXPECT_EQ(panel_->Pages(1)->currentIndex(), 1);
  EXPECT_EQ(Node(elements, 0), std::pair(std::string(" "), false));
  EXPECT_EQ(Node(elements, 1), std::pair(std::string("ELEMENTO2"), true));
  EXPECT_EQ(views_->CurrentBranchIndex, 2);

  // A side picked in a view is chosen in the tree; one it does not list is not.
  EXPECT_TRUE(panel_->ChooseSide(1));
  EXPECT_EQ(sides_, (std::vector<int>{2, 1}));
  EXPECT_EQ(views_->CurrentSide, 1);
  EXPECT_FALSE(panel_->ChooseSide(3));
  EXPECT_TRUE(panel_->ChooseSide(2));
  EXPECT_EQ(sides_.back(), 2);

  Click(elements, 1);
  EXPECT_EQ(views_->CurrentSideElement, 2);
  EXPECT_EQ(elements_.back(), 2);
  EXPECT_EQ(panel_->Pages(2)->currentIndex(), 1);
  // A press away from any node changes nothing.
  const std::size_t chosen = elements_.size();
  // Relies on the three nodes ending above the bottom of the viewport.
  QTest::mouseClick(elements->viewport(), Qt::LeftButton, {}, QPoint(5, elements->viewport()->height() - 2));
  EXPECT_EQ(elements_.size(), chosen);

  // Another topology goes back to side 1 and its first element.
  TAttrCombo* topology = panel_->findChild<TAttrCombo*>("TOPOLOGIA");
  topology->showPopup();
  // Row 1 is "U". Setting the index only highlights it in the popup; the Return key makes the
  // choice.
  topology->view()->setCurrentIndex(topology->model()->index(1, 0));
  QTest::keyClick(topology->view(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(views_->CurrentSide, 1);
  EXPECT_EQ(sides_.back(), 1);
  EXPECT_EQ(Node(elements, 0), std::pair(std::string("ELEMENTO1"), true));
  EXPECT_EQ(Node(elements, 1), std::pair(std::string(" "), false));
  if (const char* folder = std::getenv("ZO_PANEL_SCREENSHOTS"))
    window_->grab().save(QString(folder) + "/09-fixture-trees.png");
}

TEST_F(AttributePanelFixtureTest, ModuleChecksExcludeLengthsUntilAListIsLeftEmpty) {
  QListWidget* ini = panel_->findChild<QListWidget*>("MODINI");
  ASSERT_NE(ini, nullptr);
  ASSERT_EQ(ini->count(), 2);
  EXPECT_EQ(ini->item(1)->text(), "20W");
  EXPECT_EQ(ini->item(1)->checkState(), Qt::Checked);

  ini->item(1)->setCheckState(Qt::Unchecked);
  QApplication::processEvents();
  EXPECT_EQ(changes_, 1);
  EXPECT_TRUE(ModuleFilter().ModuleChoiceActive);
  EXPECT_EQ(ModuleFilter().ExcludedModulesIni, std::vector<std::string>{"20"});
  // The refill after the change keeps the user's checks.
  EXPECT_EQ(ini->item(1)->checkState(), Qt::Unchecked);

  // With both items unchecked the list is empty: the panel shows a message, reports no change, so
  // changes_ stays at 1, and switches the module choice off.
  ini->item(0)->setCheckState(Qt::Unchecked);
  QApplication::processEvents();
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"T204120"});
  EXPECT_FALSE(ModuleFilter().ModuleChoiceActive);
}

// Each item shows the picture of its own value; a value without a file
// shows none, and the others stay right.
TEST(AttributeComboPicturesTest, PicturesAreFoundByValue) {
  if (!EnsurePanelApplication()) GTEST_SKIP() << "no display";
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "LINEA");
  QImage red(41, 25, QImage::Format_RGB32);
  red.fill(Qt::red);
  // The file name's case differs from the value "ZO70" on purpose: the lookup must find it all the
  // same.
  ASSERT_TRUE(red.save(QString::fromStdString((folder.path() / "LINEA" / "zo70.BMP").string()), "BMP"));
  TAttrCombo combo("LINEA", folder.path().string() + "/", nullptr);
  ASSERT_TRUE(combo.HasPictures());
  EXPECT_EQ(combo.PictureSize(), QSize(41, 25));
  EXPECT_TRUE(combo.PictureOf("ZO50").isNull());
  ASSERT_FALSE(combo.PictureOf("ZO70").isNull());
  EXPECT_EQ(combo.PictureOf("ZO70").toImage().pixelColor(3, 3), QColor(Qt::red));
  // No folder was made for this attribute, so there is nothing to show.
  EXPECT_FALSE(TAttrCombo("ALTRO", folder.path().string() + "/", nullptr).HasPictures());
  TComboPictures pictures;
  // The attribute's name alone gives the family and size here; no picture file is needed.
  ASSERT_TRUE(ComboPicturesFor("DISPOSIZIONE", pictures));
  EXPECT_EQ(pictures.Family, "DISPO");
  EXPECT_EQ(pictures.Size, QSize(55, 34));
}

}  // namespace
}  // namespace zo::test
