// The widgets of the catalogue page on the offscreen platform: presses on
// the tree and the value list reach the catalogue views, and the models
// show their texts and pictures.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include "CatalogueViewsFixture.h"
#include "app/gui/OffscreenApplication.h"
#include "config/gui/CataloguePage.h"
#include "config/gui/MenuTreeModel.h"

namespace zo::test {
namespace {

// QPixmap has no comparison of its own; QImage compares size and pixels.
bool SameImage(const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); }

// Counts pixels with any alpha above 0, so half-transparent edges count too. A null pixmap gives
// 0.
int OpaquePixels(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) ++count;
  return count;
}

class CataloguePage : public CatalogueViewsFixture {
 protected:
  // The application must exist before the first widget. The page is sized and shown so that its
  // rows have rectangles to click, and the tree is expanded last, once Build has filled it.
  void SetUp() override {
    EnsureOffscreenApplication();
    page_ = std::make_unique<TCataloguePage>(views_);
    page_->resize(600, 400);
    page_->show();
    Rows({{1, 1, "PROVE", 1, "LUMS", "Luminaires"}, {2, 1, "LUMS", 1, "LUM", "Lum", "LUM"}});
    Build();
    page_->TreeView()->expandAll();
  }

  QModelIndex IndexOf(const std::string& caption) const { return page_->TreeModel()->IndexOf(Find(caption)); }

  // Clicks the middle of the row as a user would. A row under a collapsed parent has no valid
  // rectangle; the assertion then leaves only this helper, and the test goes on without the press.
  void PressTree(const std::string& caption) {
    const QRect rect = page_->TreeView()->visualRect(IndexOf(caption));
    ASSERT_TRUE(rect.isValid()) << caption;
    QTest::mouseClick(page_->TreeView()->viewport(), Qt::LeftButton, {}, rect.center());
  }

  // Presses the first column of the row; the same limit of the assertion applies.
  void PressValue(int row, Qt::MouseButton button = Qt::LeftButton) {
    QTreeView* values = page_->ValueView();
    const QRect rect = values->visualRect(values->model()->index(row, 0));
    ASSERT_TRUE(rect.isValid()) << row;
    QTest::mouseClick(values->viewport(), button, {}, rect.center());
  }

  QVariant ValueData(int row, int column, int role = Qt::DisplayRole) const {
    const QAbstractItemModel* model = page_->ValueView()->model();
    return model->data(model->index(row, column), role);
  }

  // A member of the derived class, so the page is destroyed before the views_ of the base class
  // that it was built on.
  std::unique_ptr<TCataloguePage> page_;
};

TEST_F(CataloguePage, PressesOpenRowsAndAttributesAndApplyValues) {
  int handled = 0;
  page_->Handled = [&handled] { ++handled; };
  // Pressing the product loads its descriptor, and the tree then shows each attribute's current
  // value in brackets. The value list stays empty until an attribute is pressed.
  PressTree("Lum");
  EXPECT_EQ(engine_.Tables().Header.Name, "LUM");
  EXPECT_EQ(page_->TreeModel()->data(IndexOf("Mounting")).toString(), "Mounting (WALL)");
  EXPECT_EQ(page_->ValueView()->model()->rowCount(), 0);

  PressTree("Mounting");
  const QAbstractItemModel* values = page_->ValueView()->model();
  ASSERT_EQ(values->rowCount(), 4);
  ASSERT_EQ(values->columnCount(), 3);
  EXPECT_EQ(values->headerData(0, Qt::Horizontal).toString(), "T200875");
  EXPECT_EQ(ValueData(1, 0).toString(), "WALL");
  // State picture 1 marks the current value and 0 another one; after the press on POLE below, row
  // 2 changes from 0 to 1.
  EXPECT_TRUE(SameImage(ValueData(1, 0, Qt::DecorationRole).value<QPixmap>(), page_->Images().ValueState(1)));
  EXPECT_TRUE(SameImage(ValueData(2, 0, Qt::DecorationRole).value<QPixmap>(), page_->Images().ValueState(0)));
  EXPECT_GE(page_->ValueView()->columnWidth(0), 80);

  // A right press does nothing; a left press applies the value.
  PressValue(2, Qt::RightButton);
  EXPECT_EQ(engine_.Tables().Attrib(1).CurrentValue, "WALL");
  PressValue(2);
  // The engine, the tree caption and the state picture are checked in turn, because one press has
  // to bring all three up to date.
  EXPECT_EQ(engine_.Tables().Attrib(1).CurrentValue, "POLE");
  EXPECT_EQ(page_->TreeModel()->data(IndexOf("Mounting")).toString(), "Mounting (POLE)");
  EXPECT_TRUE(SameImage(ValueData(2, 0, Qt::DecorationRole).value<QPixmap>(), page_->Images().ValueState(1)));
  // The cable became unavailable: its icon carries the overlay.
  const QIcon cable = page_->TreeModel()->data(IndexOf("Cable"), Qt::DecorationRole).value<QIcon>();
  EXPECT_TRUE(SameImage(cable.pixmap(16, 16),
                        page_->Images().TreeIcon(kPictureNormal, kOverlayMadeUnavailable).pixmap(16, 16)));
  // Four presses so far: two on the tree and two on values. The right press is reported as well,
  // although it changed nothing.
  EXPECT_EQ(handled, 4);

  // A body value shows its catalogue picture after the state picture.
  PressTree("Body");
  const QPixmap both = ValueData(0, 0, Qt::DecorationRole).value<QPixmap>();
  // Two pictures of 16 pixels side by side: the state on the left and the catalogue's on the
  // right, which the copy from x = 16 cuts out.
  ASSERT_EQ(both.width(), 32);
  EXPECT_EQ(ValueData(0, 1).toString(), "White body");
  EXPECT_EQ(ValueData(0, 2).toString(), "Body one");
  EXPECT_TRUE(SameImage(both.copy(16, 0, 16, 16), page_->Images().Global(kImageOffered)));

  // A folder clears the value and angle lists.
  page_->AngleView()->addTopLevelItem(new QTreeWidgetItem(QStringList{"AZ"}));
  PressTree("Luminaires");
  EXPECT_EQ(page_->ValueView()->model()->rowCount(), 0);
  EXPECT_EQ(page_->AngleView()->topLevelItemCount(), 0);
}

TEST_F(CataloguePage, APressOnABranchButtonOnlyCollapses) {
  const QRect lum = page_->TreeView()->visualRect(IndexOf("Lum"));
  // The branch button lies left of the row's rectangle. The click goes 6 pixels to the left of it,
  // so there must be room for it.
  ASSERT_GT(lum.left(), 8);
  ASSERT_TRUE(page_->TreeView()->isExpanded(IndexOf("Lum")));
  QTest::mouseClick(page_->TreeView()->viewport(), Qt::LeftButton, {}, QPoint(lum.left() - 6, lum.center().y()));
  EXPECT_FALSE(page_->TreeView()->isExpanded(IndexOf("Lum")));
  // The empty header name shows that no descriptor was loaded: the press collapsed the row without
  // opening it.
  EXPECT_EQ(engine_.Tables().Header.Name, "");
}

TEST_F(CataloguePage, TheProductSearchOpensANodeWithoutAPress) {
  // The node of an attribute is opened directly, with its product never pressed. OpenNode must
  // therefore load the descriptor of LUM itself before it can fill the value list.
  EXPECT_TRUE(page_->OpenNode(Find("Length")));
  EXPECT_EQ(engine_.Tables().Header.Name, "LUM");
  EXPECT_EQ(ValueData(0, 0).toString(), "600");
  EXPECT_EQ(ValueData(0, 2).toString(), "900");
  EXPECT_EQ(ValueData(0, 0, Qt::BackgroundRole).value<QBrush>(), QPalette().brush(QPalette::Highlight));
}

TEST_F(CataloguePage, AnEditedMeasureIsAppliedWithinItsRange) {
  // Making the row current first scrolls it into view; a click on a row outside the viewport would
  // not reach it.
  page_->TreeView()->setCurrentIndex(IndexOf("Length"));
  PressTree("Length");
  QAbstractItemModel* values = page_->ValueView()->model();
  const QModelIndex item = values->index(0, 0);
  ASSERT_TRUE(values->flags(item) & Qt::ItemIsEditable);
  EXPECT_TRUE(values->setData(item, "700"));
  EXPECT_EQ(engine_.Tables().Attrib(8).CurrentValue, "700");
  EXPECT_EQ(page_->TreeModel()->data(IndexOf("Length")).toString(), "Length (700)");
  // Refused: the attribute and the item keep 700.
  EXPECT_TRUE(values->setData(item, "5000"));
  EXPECT_EQ(engine_.Tables().Attrib(8).CurrentValue, "700");
  EXPECT_EQ(ValueData(0, 0).toString(), "700");
  // A list attribute's items are not edited.
  PressTree("Mounting");
  EXPECT_FALSE(values->flags(values->index(0, 0)) & Qt::ItemIsEditable);
}

// Gathers the pictures of the four groups and compares each with those before it, so two meanings
// can never share one drawing. A new picture outside these ranges has to be added here to be
// covered.
TEST(CatalogueImages, EveryPictureIsDrawnAndTellsItsMeaningApart) {
  EnsureOffscreenApplication();
  const TCatalogueImages images;
  std::vector<QPixmap> all;
  for (int i = 0; i < TCatalogueImages::kTreeCount; ++i) all.push_back(images.Tree(i));
  for (int i = 0; i < 3; ++i) all.push_back(images.ValueState(i));
  for (int i = 0; i < 3; ++i) all.push_back(images.Angle(i));
  for (int i : {kImageOffered, kImageBlocked, kImageNotInLanguage, kImageNewProduct}) all.push_back(images.Global(i));
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[i].size(), QSize(16, 16));
    // Guards against a blank drawing: a fully transparent picture has the right size and could
    // still differ from the others.
    EXPECT_GT(OpaquePixels(all[i]), 8);
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(SameImage(all[i], all[j])) << j;
  }
  // Index 0 of the global pictures and the index just past the last tree picture give a null
  // pixmap, not a neighbour's picture.
  EXPECT_TRUE(images.Global(0).isNull());
  EXPECT_TRUE(images.Tree(TCatalogueImages::kTreeCount).isNull());
  // Overlays are drawn over the node picture, which still shows.
  const QPixmap plain = images.TreeIcon(kPictureMisura, kNoOverlay).pixmap(16, 16);
  EXPECT_TRUE(SameImage(plain, images.Tree(kPictureMisura)));
  for (int overlay : {kOverlayUnavailable, kOverlayChanged, kOverlayMadeUnavailable}) {
    const QPixmap marked = images.TreeIcon(kPictureMisura, overlay).pixmap(16, 16);
    EXPECT_FALSE(SameImage(marked, plain)) << overlay;
    // At least as many, not more: an overlay may fall wholly on pixels that are already drawn, but
    // it must not erase any.
    EXPECT_GE(OpaquePixels(marked), OpaquePixels(plain)) << overlay;
  }
}

}  // namespace
}  // namespace zo::test
