#pragma once
// The plain panel of the views (the rulers, the drawing panel): a paint event
// after its own background, and the panel cursors.

#include <QWidget>
#include <functional>

#include "scene/gui/PanelCursors.h"

namespace zo {

class TLvCustPanel : public QWidget, public TPanelCursors {
  Q_OBJECT
 public:
  explicit TLvCustPanel(QWidget* parent = nullptr);

  // Runs after the background is painted, with a painter on the panel.
  std::function<void(TLvCustPanel&, QPainter&)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zo
