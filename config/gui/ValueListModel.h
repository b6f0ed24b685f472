#pragma once
// The value list as a Qt table model, for the report-style list beside the
// catalogue tree: the caption and sub-items by column, the state picture
// followed by the catalogue picture before the caption, and the
// drop-highlighted item in the highlight colours.

#include <QAbstractTableModel>
#include <QPalette>
#include <functional>
#include <string>

#include "config/ValueList.h"
#include "config/gui/CatalogueImages.h"

namespace zo {

class TValueListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Observes the list until destroyed; both must outlive the model.
  TValueListModel(TValueList& list, const TCatalogueImages& images, QObject* parent = nullptr);
  ~TValueListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // The caption of an item is edited in place while the list is editable.
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // Receives an edited caption: the item's row and the text typed.
  std::function<void(int row, const std::string& text)> Edited;

 signals:
  // The item's state picture changed to the current value's: the view
  // scrolls it into view.
  void ItemMadeCurrent(int row);

 private:
  TValueList& list_;
  const TCatalogueImages& images_;
  QPalette palette_;
};

}  // namespace zo
