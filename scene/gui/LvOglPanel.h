#pragma once
// The OpenGL surface of a view. It runs the paint cycle that calls its host's
// drawing events in a fixed order, classifies every mouse event into a mouse
// state code handed to one fore-process callback, draws the zoom rubber band
// over the picture while it is dragged, and posts its cursor position and a
// painted notice to its owner (drawing) panel as queued events.
//
// Paint cycle (inside Qt's paint of the widget, the context current and the
// widget's framebuffer bound): dropped while any panel paints or picks; the
// scene of the linked drive panel builds its font lists; on a new context
// OnGLInit, OnGLPrep, OnResize; OnGLDraw; OnGLFrontDraw (its exceptions
// swallowed); then, the context released, OnGLAfterDraw and the after-paint
// callback. An exception from any event ends the cycle with every painting
// flag cleared and the context released; the next paint runs normally.

#include <QEvent>
#include <QOpenGLWidget>
#include <QPoint>
#include <cstdint>
#include <functional>

#include "app/geometry/WorldWindow.h"
#include "scene/ScenePanels.h"
#include "scene/gui/PanelCursors.h"

class QRubberBand;

namespace zo {

class TLvDrawPanel;

// Mouse state codes handed to the fore-process callback.
inline constexpr std::int32_t kMouseMoved = 0;
inline constexpr std::int32_t kMouseLeftDown = 1;
inline constexpr std::int32_t kMouseLeftUp = 2;
inline constexpr std::int32_t kMouseDoubleClick = 3;
inline constexpr std::int32_t kMouseRight = 4;
inline constexpr std::int32_t kMouseRightShift = 5;
inline constexpr std::int32_t kMouseRightCtrl = 6;
inline constexpr std::int32_t kMouseLeftShift = 8;
inline constexpr std::int32_t kMouseLeftCtrl = 9;
inline constexpr std::int32_t kMouseLeftShiftCtrl = 10;

inline constexpr std::int32_t kNoBand = -32500;
inline constexpr std::int32_t kMaxPanelSize = 8192;

// Posted to the owner panel on every mouse move over the GL panel.
inline const QEvent::Type kOglCursorPosEvent = static_cast<QEvent::Type>(QEvent::User + 123);
// Posted to the owner panel after every RedrawNow.
inline const QEvent::Type kOglPaintedEvent = static_cast<QEvent::Type>(QEvent::User + 224);

class TOglCursorPosEvent : public QEvent {
 public:
  TOglCursorPosEvent(std::int32_t x, std::int32_t y) : QEvent(kOglCursorPosEvent), X(x), Y(y) {}
  std::int32_t X;
  std::int32_t Y;
};

struct TBandRect {
  std::int32_t X1 = kNoBand, Y1 = kNoBand, X2 = kNoBand, Y2 = kNoBand;
};

// The panel, whether a button is down, and the last event's raw point,
// button and keys.
struct TOglMouseInfo {
  class TLvOglPanel* Panel = nullptr;
  bool Pressed = false;
  std::int32_t RawX = 0, RawY = 0;
  Qt::MouseButton Button = Qt::NoButton;
  Qt::KeyboardModifiers Shift;
};

struct TOglMouseState {
  std::int32_t X = 0, Y = 0;
  std::int32_t RawX = 0, RawY = 0;
  double WorldX = 0, WorldY = 0;
  std::int32_t State = -1;
};

class TLvOglPanel : public QOpenGLWidget, public TPanelCursors, public TSceneGlPanel {
  Q_OBJECT
 public:
  using TEvent = std::function<void()>;
  using TPanelProc = std::function<void(TLvOglPanel&)>;
  // The button pressed or released; for a move the buttons held.
  using TMouseEvent = std::function<void(Qt::MouseButtons, Qt::KeyboardModifiers, std::int32_t, std::int32_t)>;
  // Wheel delta (120 a notch forward) and the point under the mouse.
  using TWheelEvent = std::function<void(Qt::KeyboardModifiers, std::int32_t, QPoint)>;

  // depthBits: the depth buffer of the context (the settings' GL depth).
  TLvOglPanel(QWidget* parent, std::int32_t depthBits);
  ~TLvOglPanel() override;

  TEvent OnGLInit, OnGLPrep, OnResize, OnGLDraw, OnGLFrontDraw, OnGLAfterDraw;
  TMouseEvent OnMouseDown, OnMouseMove, OnMouseUp;
  TWheelEvent OnMouseWheel;

  void SetOwnerPanel(TLvDrawPanel* owner) { owner_ = owner; }
  TLvDrawPanel* OwnerPanel() const { return owner_; }
  void SetWorldWindow(double x1, double y1, double x2, double y2);
  void SetForeProcess(TPanelProc foreProcess, TPanelProc afterPaint);
  // Paints now (nothing while any panel paints), then posts the painted
  // notice to the owner panel.
  void RedrawNow();
  // The paint cycle now, on the panel's own context.
  void PaintGL();
  // Shows the picture as it stands, with what was drawn over it since the
  // last cycle (the XOR rubber band), without drawing the scene again.
  void ShowFramebuffer();
  void HandleForeProcess(bool busy);
  void SetDragOnly() { rectangleMode_ = true, lineMode_ = false; }
  void ClearDragOnly() { rectangleMode_ = false, lineMode_ = false; }
  bool IsDragOnly() const { return rectangleMode_; }
  // The last event point, its world point for the current world window and
  // the mouse state; false when the world window is not usable.
  bool GetMouseState(TOglMouseState& state) const;
  TOglMouseInfo GetMouseInfo();
  Qt::MouseButton LastButton() const { return lastButton_; }
  Qt::KeyboardModifiers LastShift() const { return lastShift_; }
  bool IsPainting() const { return painting_; }
  bool WasPainted() const { return painted_; }
  const TBandRect& Band() const { return band_; }
  const TBandRect& LastBand() const { return lastBand_; }
  bool BandHadExtent() const { return hadExtent_; }
  std::int32_t PaintCount() const { return paintCount_; }

  // TSceneGlPanel.
  void Invalidate() override { update(); }
  bool IsFormActive() const override;
  bool MakeCurrent() override;
  void DoneCurrent() override { doneCurrent(); }

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Cycle();
  void RunCycle();
  void AfterCycle();
  void EndCycle();
  void LogPaintError(const char* what);
  void DispatchMouse(std::int32_t code, QPoint point);
  void BeginRubberBand(QPoint point);
  void TrackRubberBand(QPoint point, bool finish);
  void ShowToolCursor();
  void MapWorldWindow();

  TLvDrawPanel* owner_ = nullptr;
  double worldX1_ = 0, worldY1_ = 0, worldX2_ = 0, worldY2_ = 0;
  TWorldWindow world_;
  bool worldUsable_ = false;

  bool initDue_ = false;
  bool painting_ = false;
  bool cycleDrew_ = false;
  bool fresh_ = false;
  bool painted_ = false;
  bool afterPaintGuard_ = false;
  bool foreGuard_ = false;
  std::int32_t paintCount_ = 0;

  TPanelProc foreProcess_, afterPaint_;

  bool rectangleMode_ = false, lineMode_ = false, hadExtent_ = false;
  TBandRect band_, lastBand_;
  QRubberBand* bandWidget_ = nullptr;
  bool leftDrag_ = false, rightDrag_ = false;
  QPoint leftPress_, leftLast_, rightPress_, rightLast_;

  TOglMouseState mouse_;
  Qt::MouseButton lastButton_ = Qt::NoButton;
  Qt::KeyboardModifiers lastShift_;
};

}  // namespace zo
