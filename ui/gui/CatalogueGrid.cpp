/*
 * Mirrors a tree's selection as one column of square pictures and turns presses on it back into
 * tree selections. A press only selects a node in the tree; the tree's currentChanged signal then
 * leads to TreeSelectionChanged, which moves the current row. The rows, the pictures and the
 * current row belong together: pictures are indexed by row, so they are reset when the rows change
 * and emptied with them before the model resets. Painting, hit testing and scrolling all derive
 * from CellSide and the scroll bar's value.
 */
#include "ui/gui/CatalogueGrid.h"

#include <QImage>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>
#include <utility>

#include "config/CatalogueViews.h"
#include "config/gui/CataloguePage.h"
#include "config/gui/MenuTreeModel.h"

namespace zo {
namespace {

// The cell is the grid's width less a pixel each side.
constexpr int kCellMargin = 2;

// Whether a collapsed ancestor hides the index in the tree.
bool HiddenInTree(const QTreeView& tree, const QModelIndex& index) {
  // The walk starts at the parent, so whether the index itself is expanded does not matter, and a
  // top-level index is never hidden.
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
    if (!tree.isExpanded(parent)) return true;
  return false;
}

}  // namespace

TCatalogueGrid::TCatalogueGrid(TCatalogueViews& views, TCataloguePage& page, TPictureFolders pictureFolders,
                               QWidget* parent)
    : QAbstractScrollArea(parent), views_(views), page_(page), pictureFolders_(std::move(pictureFolders)) {
  setObjectName("ImTree");
  // A scroll bar that came and went would change the cells' size with it.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Without tracking, Qt sends move events only while a button is held, and the hint would not
  // follow the mouse.
  viewport()->setMouseTracking(true);
  // The page's own handler has made the node the tree's selection by then.
  connect(page_.TreeView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { TreeSelectionChanged(); });
  // A rebuild of the tree frees every node the rows point to.
  connect(page_.TreeModel(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    rows_.Clear();
    pictures_.clear();
    currentRow_ = -1;
    UpdateScrollRange();
    viewport()->update();
  });
}

void TCatalogueGrid::TreeSelectionChanged() {
  if (rows_.Follow(views_.Tree)) {
    // An empty slot means not looked up yet, so each picture is searched for again when its row is
    // next painted.
    pictures_.assign(rows_.Rows().size(), std::nullopt);
    UpdateScrollRange();
    viewport()->update();
  }
  // Looked up even when the rows stayed the same, since the selection can move from one sibling to
  // another.
  const int row = rows_.RowOf(views_.Tree.Selected);
  if (row != currentRow_) {
    currentRow_ = row;
    viewport()->update();
  }
  // Comes after UpdateScrollRange, because the bar clamps its value to the range it has at that
  // moment.
  ScrollToRow(currentRow_);
}

// At least 1, because RowAt divides by it.
int TCatalogueGrid::CellSide() const { return std::max(1, viewport()->width() - kCellMargin); }

// Negative heights are refused first: division truncates toward zero, so -5 / 100 would hit row 0.
// With cells of 100 and a scroll of 250, y = 60 gives 310 / 100, row 3.
int TCatalogueGrid::RowAt(const QPoint& position) const {
  if (position.y() < 0) return -1;
  const int row = (position.y() + verticalScrollBar()->value()) / CellSide();
  return row < static_cast<int>(rows_.Rows().size()) ? row : -1;
}

QRect TCatalogueGrid::CellRect(int row) const {
  const int side = CellSide();
  return {0, row * side - verticalScrollBar()->value(), side, side};
}

void TCatalogueGrid::UpdateScrollRange() {
  const int height = static_cast<int>(rows_.Rows().size()) * CellSide();
  verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(CellSide());
}

// Scrolls by the least that shows the whole cell. QRect's bottom is its last pixel, hence the + 1:
// a cell at 300 to 399 in a viewport 350 high scrolls by 50.
void TCatalogueGrid::ScrollToRow(int row) {
  if (row < 0) return;
  const QRect cell = CellRect(row);
  QScrollBar& bar = *verticalScrollBar();
  if (cell.top() < 0)
    bar.setValue(bar.value() + cell.top());
  else if (cell.bottom() >= viewport()->height())
    bar.setValue(bar.value() + cell.bottom() - viewport()->height() + 1);
}

void TCatalogueGrid::SelectInTree(TMenuNode* node) {
  QTreeView& tree = *page_.TreeView();
  const QModelIndex index = page_.TreeModel()->IndexOf(node);
  if (!index.isValid()) return;
  tree.setFocus();
  // Updates stay off until the end, so the collapsed state in between is not painted.
  tree.setUpdatesEnabled(false);
  tree.collapseAll();
  tree.setCurrentIndex(index);
  tree.expand(index);
  // scrollTo also expands any ancestor that collapseAll left closed.
  tree.scrollTo(index);
  tree.setUpdatesEnabled(true);
}

// The row must be a valid one, as the index is not checked. A missing or unreadable file is kept
// as a null pixmap, so the folders are not searched again at each paint.
const QPixmap& TCatalogueGrid::Picture(int row) {
  std::optional<QPixmap>& picture = pictures_[static_cast<std::size_t>(row)];
  if (!picture) {
    const std::optional<std::filesystem::path> file =
        FindRowPicture(rows_.At(row)->Text, pictureFolders_ ? pictureFolders_() : std::vector<std::string>());
    picture = file ? QPixmap::fromImage(QImage(QString::fromStdString(file->string()))) : QPixmap();
  }
  return *picture;
}

void TCatalogueGrid::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Window));
  const int count = static_cast<int>(rows_.Rows().size());
  // Starts at the topmost visible row. Without rows RowAt gives -1, which becomes 0, and the count
  // of 0 ends the loop at once.
  for (int row = std::max(0, RowAt(QPoint(0, 0))); row >= 0 && row < count; ++row) {
    const QRect cell = CellRect(row);
    // Stopping here also keeps the pictures of rows further down from being loaded.
    if (cell.top() >= viewport()->height()) break;
    painter.fillRect(cell, row == currentRow_ ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base));
    const QPixmap& picture = Picture(row);
    if (picture.isNull()) continue;
    // The pixel left free on each side lets the highlight show as a frame even around a square
    // picture.
    const QRect inside = cell.adjusted(1, 1, -1, -1);
    const QSize fitted = picture.size().scaled(inside.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(inside.center());
    painter.drawPixmap(target, picture);
  }
}

void TCatalogueGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The cell side follows the width, so a resize changes the total height as well as the page.
  UpdateScrollRange();
}

void TCatalogueGrid::scrollContentsBy(int, int) { viewport()->update(); }

void TCatalogueGrid::mousePressEvent(QMouseEvent* event) {
  const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
  if (TMenuNode* node = rows_.NodeToSelect(RowAt(event->position().toPoint()), shift)) SelectInTree(node);
}

void TCatalogueGrid::mouseMoveEvent(QMouseEvent* event) {
  if (const TCatalogueGridRow* row = rows_.At(RowAt(event->position().toPoint())))
    setToolTip(QString::fromStdString(row->Text));
}

void ShowSearchHit(TCataloguePage& page, TMenuNode* hit) {
  QTreeView& tree = *page.TreeView();
  const QModelIndex index = page.TreeModel()->IndexOf(hit);
  if (!index.isValid()) return;
  // Tested before the selection moves, since selecting and scrolling may open the ancestors. A hit
  // already in view leaves the other open branches as they are.
  if (HiddenInTree(tree, index)) tree.collapseAll();
  tree.setCurrentIndex(index);
  tree.scrollTo(index);
}

}  // namespace zo
