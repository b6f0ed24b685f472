/*
 * Switches a widget's cursor by number, remembering one step back: showing 52 over 51 saves 51,
 * and restoring it empties the memory.
 */
#include "scene/gui/PanelCursors.h"

#include <QWidget>

#include "app/gui/GraphicsResources.h"

namespace zo {

void TPanelCursors::ShowCursor(std::int16_t number) {
  if (current_ == number) return;
  saved_ = current_;
  current_ = number;
  widget_.setCursor(ScreenCursor(number));
}

void TPanelCursors::RestoreCursor() {
  if (saved_ == 0) return;
  current_ = saved_;
  saved_ = 0;
  widget_.setCursor(ScreenCursor(current_));
}

}  // namespace zo
