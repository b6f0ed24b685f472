#pragma once
// The hidden catalogue page: the catalogue tree (trViewAttrib), the value
// list beside it (ltViewValori) and the angle list (ltViewAngoli), over the
// engine's catalogue views. A mouse press on the tree opens rows and
// attributes; one on the value list applies the value pressed.

#include <QWidget>
#include <functional>
#include <memory>

#include "config/CatalogueViews.h"
#include "config/gui/CatalogueImages.h"

class QTreeView;
class QTreeWidget;

namespace zo {

class TMenuTreeModel;
class TValueListModel;

class TCataloguePage : public QWidget {
  Q_OBJECT

 public:
  // The views must outlive the page.
  explicit TCataloguePage(TCatalogueViews& views, QWidget* parent = nullptr);
  ~TCataloguePage() override;

  QTreeView* TreeView() const { return tree_; }
  QTreeView* ValueView() const { return values_; }
  QTreeWidget* AngleView() const { return angles_; }
  const TCatalogueImages& Images() const { return images_; }
  TMenuTreeModel* TreeModel() const { return treeModel_; }

  // The product search's way in: the node opened as a press on it would.
  bool OpenNode(TMenuNode* node);

  // Called after a press was handled (the main window schedules a redraw).
  std::function<void()> Handled;

 private:
  void TreePressed(const QPoint& position);
  void ValuesPressed(Qt::MouseButtons buttons);
  void ValueEdited(int row, const std::string& text);
  void SizeValueColumns();
  void ShowStatus(const std::string& text);

  TCatalogueViews& views_;
  TCatalogueImages images_;
  QTreeView* tree_ = nullptr;
  QTreeView* values_ = nullptr;
  QTreeWidget* angles_ = nullptr;
  TMenuTreeModel* treeModel_ = nullptr;
  TValueListModel* valueModel_ = nullptr;
  // The node selected before the current one.
  TMenuNode* previous_ = nullptr;
};

}  // namespace zo
