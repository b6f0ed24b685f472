/*
 * Reports presses of a tool button with their mouse button and modifiers, and repeats them by
 * timer.
 */
#include "scene/gui/ViewButton.h"

#include <QMouseEvent>

namespace zo {

TViewButton::TViewButton(QWidget* parent, std::uint8_t index) : QToolButton(parent), index_(index) {
  connect(&repeat_, &QTimer::timeout, this, &TViewButton::RepeatTick);
}

void TViewButton::mousePressEvent(QMouseEvent* event) {
  QToolButton::mousePressEvent(event);
  emit Pressed(index_, event->button(), event->modifiers());
  if (autoRepeat_) {
    repeat_.setInterval(400);
    repeat_.start();
  }
}

void TViewButton::mouseReleaseEvent(QMouseEvent* event) {
  QToolButton::mouseReleaseEvent(event);
  repeat_.stop();
}

void TViewButton::RepeatTick() {
  repeat_.setInterval(100);
  // Sliding off the held button pauses the repeats without stopping the timer.
  if (isDown()) emit Repeated(index_);
}

}  // namespace zo
