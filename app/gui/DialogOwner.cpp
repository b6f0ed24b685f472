#include "app/gui/DialogOwner.h"

#include <QApplication>
#include <QWidget>

namespace zo {

QWidget* GetDialogOwnerWindow(QWidget* window) {
  if (window) {
    // Qt keeps child widgets in stacking order, the topmost last.
    const QList<QWidget*> children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? nullptr : children.back();
  }
  if (QWidget* active = QApplication::activeWindow()) return active;
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if ((*it)->isVisible()) return *it;
  return nullptr;
}

}  // namespace zo
