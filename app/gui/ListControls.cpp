/*
 * Replaces the items of a list box or combo box, choosing by the control's runtime type. A null
 * control matches neither cast and is ignored.
 */
#include "app/gui/ListControls.h"

#include <QComboBox>
#include <QListWidget>
#include <QString>

namespace zo {

void FillListControl(QWidget* control, const std::vector<std::string>& lines) {
  if (auto* list = qobject_cast<QListWidget*>(control)) {
    list->clear();
    for (const std::string& line : lines) list->addItem(QString::fromStdString(line));
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    combo->clear();
    for (const std::string& line : lines) combo->addItem(QString::fromStdString(line));
  }
}

}  // namespace zo
