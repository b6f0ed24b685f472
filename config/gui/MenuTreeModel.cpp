/*
 * Presents the menu tree to Qt without copying it: each index carries its TMenuNode as internal
 * pointer, and Node and IndexOf convert between the two. Such pointers hold only until the tree is
 * rebuilt, so the tree announces a rebuild and the model turns it into a reset.
 */
#include "config/gui/MenuTreeModel.h"

#include <QString>

namespace zo {

TMenuTreeModel::TMenuTreeModel(TMenuTree& tree, const TCatalogueImages& images, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), images_(images) {
  // The tree has to call this with true before its nodes change and with false afterwards, so that
  // views drop their indexes before the pointers in them go stale.
  tree_.Rebuilding = [this](bool starting) {
    if (starting)
      beginResetModel();
    else
      endResetModel();
  };
  tree_.NodeChanged = [this](const TMenuNode& node) {
    const QModelIndex index = IndexOf(&node);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::DecorationRole});
  };
}

TMenuTreeModel::~TMenuTreeModel() {
  tree_.Rebuilding = nullptr;
  tree_.NodeChanged = nullptr;
}

TMenuNode* TMenuTreeModel::Node(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TMenuNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TMenuTreeModel::IndexOf(const TMenuNode* node) const {
  return node ? createIndex(node->Row(), 0, const_cast<TMenuNode*>(node)) : QModelIndex();
}

QModelIndex TMenuTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  const TMenuNode* p = Node(parent);
  // An invalid parent index stands for the invisible root, whose children are the tree's roots.
  const auto& children = p ? p->Children() : tree_.Roots();
  if (row >= static_cast<int>(children.size())) return {};
  return createIndex(row, 0, children[static_cast<std::size_t>(row)].get());
}

QModelIndex TMenuTreeModel::parent(const QModelIndex& child) const {
  const TMenuNode* node = Node(child);
  // A root node has a null parent, which IndexOf turns into the invalid index Qt expects.
  return node ? IndexOf(node->Parent()) : QModelIndex();
}

int TMenuTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  const TMenuNode* p = Node(parent);
  return static_cast<int>(p ? p->Children().size() : tree_.Roots().size());
}

int TMenuTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TMenuTreeModel::data(const QModelIndex& index, int role) const {
  const TMenuNode* node = Node(index);
  if (node == nullptr) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(node->Text);
  if (role == Qt::DecorationRole) return images_.TreeIcon(node->Image, node->Overlay);
  return {};
}

}  // namespace zo
