#pragma once
// The panel a form places where a view is shown. It owns the view's GL panel
// and lays it out with two optional rulers (on top and on the right), keeps
// the view's world window in step with the scene after every paint, marks the
// cursor on the rulers and forwards the cursor and mouse operations of its
// GL panel.

#include <cstdint>
#include <memory>

#include "scene/gui/LvCustPanel.h"
#include "scene/gui/LvOglPanel.h"

namespace zo {

class TLvDrivePanel;

// Panel sub-types, as bits of a set.
inline constexpr std::uint8_t kPanNormal = 1;
inline constexpr std::uint8_t kPanScaled = 2;
inline constexpr std::uint8_t kPanLabelled = 4;
inline constexpr std::uint8_t kPanAutoResize = 8;
inline constexpr std::uint8_t kPanWorldSized = 16;

class TLvDrawPanel : public TLvCustPanel {
  Q_OBJECT
 public:
  TLvDrawPanel(QWidget* parent, std::int32_t depthBits);

  TLvOglPanel* GlPanel() const { return gl_; }
  TLvCustPanel* TopRuler() const { return topRuler_; }
  TLvCustPanel* SideRuler() const { return sideRuler_; }
  TLvDrivePanel* DrivePanel() const { return drive_; }
  void SetDrivePanel(TLvDrivePanel* drive) { drive_ = drive; }

  void SetBarThick(std::int32_t thick) { barThick_ = thick; }
  std::int32_t BarThick() const { return barThick_; }
  // Also the four margins.
  void SetBarDistance(std::int32_t distance);
  void SetBarColor(QColor color) { barColor_ = color; }
  void SetFieldColor(QColor color) { fieldColor_ = color; }
  void SetSubType(std::uint8_t subType);
  std::uint8_t SubType() const { return subType_; }
  // 1 scaled, 2 labelled, 4 auto-resize, summed.
  std::int32_t StyleCode() const { return style_; }
  // Screen millimetres per pixel, for the wanted ruler intervals.
  void SetMillimetresPerPixel(double millimetres) { millimetresPerPixel_ = millimetres; }

  double World_x1 = 0, World_y1 = 0, World_x2 = 100, World_y2 = 100;

  // Gives the world window to the GL panel.
  void SetWorldWindow();
  // Stores the window; true when a value moved by more than 1e-6.
  bool SetWorldIfChanged(double x1, double y1, double x2, double y2);
  void ScenePainted();
  void LayoutChildren();
  bool RulersShown() const;
  // The cursor marks on the rulers, in GL panel pixels; kNoBand for none.
  std::int32_t CrosshairX() const { return markX_; }
  std::int32_t CrosshairY() const { return markY_; }
  void MoveCrosshair(std::int32_t x, std::int32_t y);
  std::int32_t RulerRepaints() const { return rulerRepaints_; }

  // Forwarding to the GL panel.
  void SetDragOnly() { gl_->SetDragOnly(); }
  void ClearDragOnly() { gl_->ClearDragOnly(); }
  std::int16_t GetGlCursor() const { return gl_->GetCursor(); }
  void SetForeProcess(TLvOglPanel::TPanelProc foreProcess, TLvOglPanel::TPanelProc afterPaint) {
    gl_->SetForeProcess(std::move(foreProcess), std::move(afterPaint));
  }
  bool GetMouseState(TOglMouseState& state) const { return gl_->GetMouseState(state); }
  TOglMouseInfo GetMouseInfo() const { return gl_->GetMouseInfo(); }
  void CursorSelect() { gl_->CursorSelect(); }
  void CursorPick() { gl_->CursorPick(); }
  void RestoreCursor() { gl_->RestoreCursor(); }
  // The drawing area on the current output device: on the screen the GL
  // panel's bounds in screen pixels (right and bottom inclusive); false for
  // a device that has none.
  bool GetOutputRect(std::int32_t& left, std::int32_t& top, std::int32_t& right, std::int32_t& bottom) const;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void RefreshRulers();
  void PaintRuler(TLvCustPanel& ruler, QPainter& painter, bool top);
  void PaintDimensions(QPainter& painter);

  TLvCustPanel* topRuler_ = nullptr;
  TLvCustPanel* sideRuler_ = nullptr;
  TLvOglPanel* gl_ = nullptr;
  TLvDrivePanel* drive_ = nullptr;
  std::int32_t barThick_ = 22;
  std::int32_t leftMargin_ = 10, rightMargin_ = 10, topMargin_ = 10, bottomMargin_ = 10;
  QColor barColor_{255, 155, 106};
  QColor fieldColor_{Qt::black};
  std::uint8_t subType_ = kPanScaled;
  std::int32_t style_ = 1;
  double millimetresPerPixel_ = 25.4 / 96;
  std::int32_t markX_ = kNoBand, markY_ = kNoBand;
  std::int32_t rulerRepaints_ = 0;
};

}  // namespace zo
