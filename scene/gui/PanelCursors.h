#pragma once
// The cursors of the view panels, by number. Showing a tool cursor keeps the
// one shown before it so that RestoreCursor can bring it back.

#include <cstdint>

class QWidget;

namespace zo {

inline constexpr std::int16_t kCursorDefault = 0;
inline constexpr std::int16_t kCursorWait = 50;
inline constexpr std::int16_t kCursorSelect = 51;
inline constexpr std::int16_t kCursorZoom = 52;
inline constexpr std::int16_t kCursorPan = 53;
inline constexpr std::int16_t kCursorPick = 55;
inline constexpr std::int16_t kCursorPanRt = 57;
inline constexpr std::int16_t kCursorZoomRt = 58;
inline constexpr std::int16_t kCursorOrbit = 59;

class TPanelCursors {
 public:
  explicit TPanelCursors(QWidget& widget) : widget_(widget) {}

  void CursorWait() { ShowCursor(kCursorWait); }
  void CursorSelect() { ShowCursor(kCursorSelect); }
  void CursorZoom() { ShowCursor(kCursorZoom); }
  void CursorPan() { ShowCursor(kCursorPan); }
  void CursorPick() { ShowCursor(kCursorPick); }
  void CursorPanRt() { ShowCursor(kCursorPanRt); }
  void CursorZoomRt() { ShowCursor(kCursorZoomRt); }
  void CursorOrbit() { ShowCursor(kCursorOrbit); }
  // Shows the saved cursor again when one is saved.
  void RestoreCursor();
  std::int16_t GetCursor() const { return current_; }
  std::int16_t SavedCursor() const { return saved_; }
  void ShowCursor(std::int16_t number);

 private:
  QWidget& widget_;
  std::int16_t current_ = kCursorDefault;
  std::int16_t saved_ = 0;
};

}  // namespace zo
