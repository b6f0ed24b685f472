#pragma once
// The catalogue tree as a Qt item model, for the tree view of the hidden
// catalogue page: one column, the node's text and its picture with the
// overlay drawn over it.

#include <QAbstractItemModel>

#include "config/MenuTree.h"
#include "config/gui/CatalogueImages.h"

namespace zo {

class TMenuTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // Observes the tree until destroyed; both must outlive the model.
  TMenuTreeModel(TMenuTree& tree, const TCatalogueImages& images, QObject* parent = nullptr);
  ~TMenuTreeModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  TMenuNode* Node(const QModelIndex& index) const;
  QModelIndex IndexOf(const TMenuNode* node) const;

 private:
  TMenuTree& tree_;
  const TCatalogueImages& images_;
};

}  // namespace zo
