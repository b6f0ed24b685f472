/*
 * Measures a temporary menu bar holding one entry, then adds the style's title-bar metric and a
 * fixed margin.
 */
#include "app/gui/WindowMetrics.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyle>

namespace zo {

int MenuAndCaptionHeight() {
  QMenuBar menuBar;
  menuBar.addMenu(QStringLiteral("X"));
  const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return menuBar.sizeHint().height() + caption + 35;
}

}  // namespace zo
