/*
 * Serves the value list to Qt directly from its items, keeping no copy. The list's callbacks
 * become model resets and picture updates, while edits go the other way: setData hands the text to
 * Edited, whose receiver has to update the item. Nothing is written to the list here.
 */
#include "config/gui/ValueListModel.h"

#include <QPainter>
#include <QString>

namespace zo {

TValueListModel::TValueListModel(TValueList& list, const TCatalogueImages& images, QObject* parent)
    : QAbstractTableModel(parent), list_(list), images_(images) {
  list_.Rebuilding = [this](bool starting) {
    if (starting)
      beginResetModel();
    else
      endResetModel();
  };
  list_.ItemChanged = [this](int item, bool makeVisible) {
    // The state picture is part of the decoration of column 0, so just that cell is repainted.
    emit dataChanged(index(item, 0), index(item, 0), {Qt::DecorationRole});
    if (makeVisible) emit ItemMadeCurrent(item);
  };
}

TValueListModel::~TValueListModel() {
  list_.Rebuilding = nullptr;
  list_.ItemChanged = nullptr;
}

int TValueListModel::rowCount(const QModelIndex& parent) const {
  // A table has no nested rows, so a valid parent reports none.
  return parent.isValid() ? 0 : static_cast<int>(list_.Items.size());
}

int TValueListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.Columns.size());
}

QVariant TValueListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(list_.Items.size())) return {};
  const TValueListItem& item = list_.Items[static_cast<std::size_t>(index.row())];
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (column == 0) return QString::fromStdString(item.Caption);
      // Column 0 is the caption, hence column 2 shows SubItems[1]. An item with fewer sub-items
      // leaves the cell blank.
      if (column - 1 < static_cast<int>(item.SubItems.size()))
        return QString::fromStdString(item.SubItems[static_cast<std::size_t>(column - 1)]);
      return {};
    case Qt::DecorationRole: {
      if (column != 0) return {};
      const QPixmap& state = images_.ValueState(item.StateImage);
      const QPixmap& image = images_.Global(item.Image);
      // Entries of the program-wide list that are not drawn are null, and then the state picture
      // stands alone. Otherwise two 16-pixel pictures give a 32 x 16 one with the second at x =
      // 16. A null state picture has width 0, which moves the other to the left edge.
      if (image.isNull()) return state;
      QPixmap both(state.width() + image.width(), std::max(state.height(), image.height()));
      both.fill(Qt::transparent);
      QPainter painter(&both);
      painter.drawPixmap(0, 0, state);
      painter.drawPixmap(state.width(), 0, image);
      return both;
    }
    case Qt::BackgroundRole:
      // An empty variant leaves the view's own colours in place.
      return item.DropHighlighted ? QVariant(palette_.brush(QPalette::Highlight)) : QVariant();
    case Qt::ForegroundRole:
      return item.DropHighlighted ? QVariant(palette_.brush(QPalette::HighlightedText)) : QVariant();
    default:
      return {};
  }
}

Qt::ItemFlags TValueListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == 0 && list_.Editable) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TValueListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Without a receiver the edit is refused, since the model could not store the text itself.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !Edited) return false;
  // The receiver runs to its end before dataChanged is emitted, so the view then reads the caption
  // it left, which may differ from the text typed.
  Edited(index.row(), value.toString().toStdString());
  emit dataChanged(index, index, {Qt::DisplayRole});
  return true;
}

QVariant TValueListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= static_cast<int>(list_.Columns.size()))
    return {};
  return QString::fromStdString(list_.Columns[static_cast<std::size_t>(section)].Header);
}

}  // namespace zo
