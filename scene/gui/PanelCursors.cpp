#include "scene/gui/PanelCursors.h"

#include <QCursor>
#include <QWidget>

namespace zo {
namespace {

Qt::CursorShape ShapeOf(std::int16_t number) {
  switch (number) {
    case kCursorWait: return Qt::WaitCursor;
    case kCursorSelect: return Qt::ArrowCursor;
    case kCursorZoom: return Qt::CrossCursor;
    case kCursorPan: return Qt::OpenHandCursor;
    case kCursorPick: return Qt::PointingHandCursor;
    case kCursorPanRt: return Qt::ClosedHandCursor;
    case kCursorZoomRt: return Qt::SizeVerCursor;
    case kCursorOrbit: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

void TPanelCursors::ShowCursor(std::int16_t number) {
  if (current_ == number) return;
  saved_ = current_;
  current_ = number;
  widget_.setCursor(QCursor(ShapeOf(number)));
}

void TPanelCursors::RestoreCursor() {
  if (saved_ == 0) return;
  current_ = saved_;
  saved_ = 0;
  widget_.setCursor(QCursor(ShapeOf(current_)));
}

}  // namespace zo
