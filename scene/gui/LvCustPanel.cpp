/*
 * A widget that leaves its drawing to the OnPaint callback; without one, only the filled
 * background shows.
 */
#include "scene/gui/LvCustPanel.h"

#include <QPainter>

namespace zo {

TLvCustPanel::TLvCustPanel(QWidget* parent) : QWidget(parent), TPanelCursors(static_cast<QWidget&>(*this)) {
  setAutoFillBackground(true);
}

void TLvCustPanel::paintEvent(QPaintEvent*) {
  if (!OnPaint) return;
  QPainter painter(this);
  OnPaint(*this, painter);
}

}  // namespace zo
