#pragma once
// The catalogue grid (ImTree) beside the hidden catalogue tree: one column
// of square pictures, one per sibling of the tree's selected node, its
// current row on the selected node. A press on a row selects that node in
// the tree (Shift: its first child); the hint names the row under the mouse.

#include <QAbstractScrollArea>
#include <QPixmap>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/model/CatalogueGridRows.h"

namespace zo {

class TCatalogueViews;
class TCataloguePage;
class TMenuNode;

class TCatalogueGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // The folders searched in order for a row's picture, asked when the row
  // is first drawn, so that they follow the settings.
  using TPictureFolders = std::function<std::vector<std::string>()>;

  // Follows the page's tree; the views and the page must outlive the grid.
  TCatalogueGrid(TCatalogueViews& views, TCataloguePage& page, TPictureFolders pictureFolders,
                 QWidget* parent = nullptr);

  // The tree's selection changed: the rows follow it, the current row too.
  void TreeSelectionChanged();

  const TCatalogueGridRows& Rows() const { return rows_; }
  // -1 when the selected node is in no row.
  int CurrentRow() const { return currentRow_; }
  // Width and height of every cell.
  int CellSide() const;
  // The row at a point of the viewport, -1 below the last one.
  int RowAt(const QPoint& position) const;
  // The cell of the row in viewport coordinates, as now scrolled.
  QRect CellRect(int row) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollRange();
  void ScrollToRow(int row);
  // Selects the node in the tree without opening it, as a click on the
  // tree's item would select it.
  void SelectInTree(TMenuNode* node);
  const QPixmap& Picture(int row);

  TCatalogueViews& views_;
  TCataloguePage& page_;
  TPictureFolders pictureFolders_;
  TCatalogueGridRows rows_;
  // Loaded when a row is first drawn; a null pixmap for a row without one.
  std::vector<std::optional<QPixmap>> pictures_;
  int currentRow_ = -1;
};

// Shows the product search's hit as the selected node of the page's tree:
// the tree collapsed when the hit lies hidden in it, the hit selected and
// scrolled into view. Nothing is opened: the search has done that.
void ShowSearchHit(TCataloguePage& page, TMenuNode* hit);

}  // namespace zo
