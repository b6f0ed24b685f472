/*
 * Runs the painting and the mouse handling of an OpenGL widget. Qt's paintEvent and a direct
 * PaintGL both pass through Cycle and RunCycle, then release the context and finish in AfterCycle.
 * Three flags link these steps: initDue_ asks for the init events, cycleDrew_ tells AfterCycle
 * that a picture was completed, and fresh_ makes the next paintGL keep the framebuffer as it is.
 * Mouse events become a code in DispatchMouse, which stores the point and state before
 * HandleForeProcess calls the host, while the rubber band decides whether a release counts as a
 * finished drag.
 */
#include "scene/gui/LvOglPanel.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QRubberBand>
#include <QWheelEvent>
#include <QSurfaceFormat>
#include <exception>
#include <string>

#include "app/EngineLog.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"

namespace zo {
namespace {

QSurfaceFormat PanelFormat(std::int32_t depthBits) {
  QSurfaceFormat format;
  // The scene draws with OpenGL 1.1 calls.
  format.setRenderableType(QSurfaceFormat::OpenGL);
  // The compatibility profile keeps the fixed-function calls that a core profile drops.
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setVersion(2, 1);
  format.setDepthBufferSize(depthBits > 0 ? depthBits : 16);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  return format;
}

// Shift wins over Ctrl on the right button, so both together give 5, while on the left they have a
// code of their own, 10. Any other button, such as the middle one, counts as a plain left press
// whatever keys are held.
std::int32_t PressCode(Qt::MouseButton button, Qt::KeyboardModifiers shift) {
  const bool withShift = shift.testFlag(Qt::ShiftModifier), withCtrl = shift.testFlag(Qt::ControlModifier);
  if (button == Qt::RightButton) {
    if (!withShift && !withCtrl) return kMouseRight;
    if (withShift) return kMouseRightShift;
    return kMouseRightCtrl;
  }
  if (button == Qt::LeftButton) {
    if (withShift && withCtrl) return kMouseLeftShiftCtrl;
    if (withShift) return kMouseLeftShift;
    if (withCtrl) return kMouseLeftCtrl;
  }
  return kMouseLeftDown;
}

}  // namespace

TLvOglPanel::TLvOglPanel(QWidget* parent, std::int32_t depthBits)
    : QOpenGLWidget(parent), TPanelCursors(static_cast<QWidget&>(*this)) {
  // The format must be set before Qt makes the context, as a later change has no effect on it.
  setFormat(PanelFormat(depthBits));
  // A dropped paint keeps the last picture instead of an empty one.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  // Without tracking Qt reports moves only while a button is held, and the tool cursor and the
  // posted position need them all.
  setMouseTracking(true);
  // A framebuffer beyond this fails or exhausts memory on common drivers; a
  // larger layout leaves the panel at this size instead.
  setMaximumSize(kMaxPanelSize, kMaxPanelSize);
  bandWidget_ = new QRubberBand(QRubberBand::Rectangle, this);
  bandWidget_->hide();
}

TLvOglPanel::~TLvOglPanel() {
  // The host's events reach a scene that may already be gone.
  OnGLInit = OnGLPrep = OnResize = OnGLDraw = OnGLFrontDraw = OnGLAfterDraw = nullptr;
  // The base class destroys the context after this part of the panel is gone.
  if (context() != nullptr) disconnect(context(), nullptr, this, nullptr);
}

void TLvOglPanel::SetWorldWindow(double x1, double y1, double x2, double y2) {
  worldX1_ = x1, worldY1_ = y1, worldX2_ = x2, worldY2_ = y2;
  MapWorldWindow();
}

// Maps the stored world corners onto the current pixels, 0 to 799 by 0 to 599 for an 800 by 600
// panel. Once a window has been accepted, worldUsable_ stays true even when a later one is
// refused.
void TLvOglPanel::MapWorldWindow() {
  const TDeviceRect drawable{0, 0, width() - 1, height() - 1};
  worldUsable_ = zo::SetWorldWindow(world_, drawable, {0, 0}, worldX1_, worldY1_, worldX2_, worldY2_) || worldUsable_;
}

void TLvOglPanel::SetForeProcess(TPanelProc foreProcess, TPanelProc afterPaint) {
  foreProcess_ = std::move(foreProcess);
  afterPaint_ = std::move(afterPaint);
}

bool TLvOglPanel::IsFormActive() const { return window() != nullptr && window()->isActiveWindow(); }

bool TLvOglPanel::MakeCurrent() {
  if (context() == nullptr || !context()->isValid()) return false;
  makeCurrent();
  return QOpenGLContext::currentContext() == context();
}

void TLvOglPanel::RedrawNow() {
  // Only the widget is hidden: band_ keeps its start point, so the next move of a drag shows the
  // band again.
  bandWidget_->hide();
  PaintGL();
  if (owner_ != nullptr) QCoreApplication::postEvent(owner_, new QEvent(kOglPaintedEvent));
}

// Draws outside Qt's paint event. If the cycle fails, fresh_ stays false and the paint requested
// by update() runs the cycle again.
void TLvOglPanel::PaintGL() {
  if (IsScenePainting() || !isVisible()) return;
  if (context() == nullptr || !context()->isValid()) {
    // Qt makes the context when it first paints the widget.
    update();
    return;
  }
  makeCurrent();
  Cycle();
  doneCurrent();
  // Qt shows the framebuffer just drawn without drawing it again.
  fresh_ = cycleDrew_;
  update();
  AfterCycle();
}

void TLvOglPanel::ShowFramebuffer() {
  if (context() == nullptr || !context()->isValid()) return;
  doneCurrent();
  // Makes the requested paint skip its cycle, which would draw over what was added to the
  // framebuffer.
  fresh_ = true;
  update();
}

void TLvOglPanel::initializeGL() {
  // A new context: the init events are due before the next drawing. A lost
  // context (the widget moved to another window) makes a new one.
  initDue_ = true;
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { initDue_ = true; });
}

void TLvOglPanel::resizeGL(int, int) {
  // Before the first drawing the init events fire OnResize themselves.
  if (initDue_ || !OnResize || IsScenePainting()) return;
  try {
    TScenePaintGuard guard;
    OnResize();
  } catch (const std::exception& error) {
    LogPaintError(error.what());
  } catch (...) {
    LogPaintError("unknown exception");
  }
}

void TLvOglPanel::resizeEvent(QResizeEvent* event) {
  QOpenGLWidget::resizeEvent(event);
  // The world corners stay the same and are fitted to the new size.
  MapWorldWindow();
}

void TLvOglPanel::paintGL() {
  if (fresh_) {
    fresh_ = false;
    return;
  }
  Cycle();
}

// Every exception is caught here, so painting_ is cleared on each path that set it. A cycle
// dropped because a scene is painting leaves cycleDrew_ false.
void TLvOglPanel::Cycle() {
  cycleDrew_ = false;
  if (IsScenePainting()) return;
  painting_ = true;
  try {
    RunCycle();
  } catch (const std::exception& error) {
    LogPaintError(error.what());
  } catch (...) {
    LogPaintError("unknown exception");
  }
  painting_ = false;
}

void TLvOglPanel::RunCycle() {
  if (!OnGLInit && !OnGLPrep && !OnResize && !OnGLDraw) return;
  // Without a draw event the cycle is needed only for init events that are still due.
  if (!OnGLDraw && !initDue_) return;
  TScenePaintGuard guard;
  TLvDrivePanel* drive = owner_ != nullptr ? owner_->DrivePanel() : nullptr;
  if (drive != nullptr && drive->Scene() != nullptr) {
    // A new context starts without the lists and textures of the last one.
    if (initDue_) drive->Scene()->ForgetGlResources();
    drive->Scene()->BuildOutlineFontLists();
  }
  if (initDue_) {
    // Due again at the next cycle until all three have run through.
    if (OnGLInit) OnGLInit();
    if (OnGLPrep) OnGLPrep();
    if (OnResize) OnResize();
    initDue_ = false;
  }
  if (OnGLDraw) OnGLDraw();
  glFlush();
  if (OnGLFrontDraw) {
    try {
      OnGLFrontDraw();
    } catch (...) {
      // The overlay is an extra: the picture stands without it.
    }
  }
  glFinish();
  // Reached only when the init and draw events have not thrown, so a failed cycle neither counts
  // as a paint nor fires OnGLAfterDraw.
  cycleDrew_ = true;
  ++paintCount_;
}

void TLvOglPanel::LogPaintError(const char* what) {
  ProgramLog().WriteLines({std::string("ogl paint: ") + what});
}

void TLvOglPanel::paintEvent(QPaintEvent* event) {
  // Cleared first because paintGL may return without a cycle, and an old value would then fire
  // OnGLAfterDraw again.
  cycleDrew_ = false;
  QOpenGLWidget::paintEvent(event);
  doneCurrent();
  AfterCycle();
}

// Runs after every paint, even one that drew nothing: OnGLAfterDraw needs a completed picture, the
// after-paint callback does not. The guard keeps a callback that repaints the panel from being
// called again from within itself.
void TLvOglPanel::AfterCycle() {
  if (cycleDrew_ && OnGLAfterDraw) {
    cycleDrew_ = false;
    try {
      TScenePaintGuard guard;
      OnGLAfterDraw();
    } catch (const std::exception& error) {
      LogPaintError(error.what());
    } catch (...) {
      LogPaintError("unknown exception");
    }
  }
  painted_ = true;
  if (!afterPaintGuard_ && afterPaint_) {
    afterPaintGuard_ = true;
    try {
      afterPaint_(*this);
    } catch (const std::exception& error) {
      LogPaintError(error.what());
    } catch (...) {
      LogPaintError("unknown exception");
    }
    afterPaintGuard_ = false;
  }
}

bool TLvOglPanel::GetMouseState(TOglMouseState& state) const {
  state = mouse_;
  if (!worldUsable_) return false;
  DeviceToWorld(world_, {0, 0}, mouse_.X, mouse_.Y, state.WorldX, state.WorldY);
  return true;
}

void TLvOglPanel::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  lastButton_ = event->button();
  lastShift_ = event->modifiers();
  if (event->button() == Qt::RightButton) {
    DispatchMouse(PressCode(lastButton_, lastShift_), point);
    if (!rightDrag_) rightDrag_ = true, leftDrag_ = false, rightPress_ = rightLast_ = point;
  } else {
    // The band must have its start before the host hears of the press. A second button during a
    // left drag does not move that start.
    if (!leftDrag_) BeginRubberBand(point);
    DispatchMouse(PressCode(lastButton_, lastShift_), point);
    if (!leftDrag_) leftDrag_ = true, rightDrag_ = false, leftPress_ = leftLast_ = point;
  }
  if (OnMouseDown) OnMouseDown(lastButton_, lastShift_, point.x(), point.y());
}

void TLvOglPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  lastButton_ = event->button();
  lastShift_ = event->modifiers();
  // No drag starts here, so the release that follows sends no code and only fires OnMouseUp.
  DispatchMouse(kMouseDoubleClick, point);
  if (OnMouseDown) OnMouseDown(lastButton_, lastShift_, point.x(), point.y());
}

void TLvOglPanel::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  lastShift_ = event->modifiers();
  if (owner_ != nullptr) {
    QCoreApplication::postEvent(owner_, new TOglCursorPosEvent(point.x(), point.y()));
    ShowToolCursor();
  }
  if (leftDrag_) {
    DispatchMouse(kMouseMoved, point);
    TrackRubberBand(point, false);
    leftLast_ = point;
  } else if (rightDrag_) {
    // A right drag sends no codes to the fore process until its release.
    rightLast_ = point;
  } else {
    DispatchMouse(kMouseMoved, point);
  }
  if (OnMouseMove) OnMouseMove(event->buttons(), lastShift_, point.x(), point.y());
}

void TLvOglPanel::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  lastButton_ = event->button();
  lastShift_ = event->modifiers();
  if (leftDrag_) {
    leftDrag_ = false;
    // Closing the band sets hadExtent_, which DispatchMouse reads for the release code, so this
    // has to come first.
    TrackRubberBand(point, true);
    DispatchMouse(kMouseLeftUp, point);
  }
  if (rightDrag_) {
    rightDrag_ = false;
    TrackRubberBand(point, true);
    DispatchMouse(kMouseRight, point);
  }
  leftDrag_ = rightDrag_ = false;
  if (OnMouseUp) OnMouseUp(lastButton_, lastShift_, point.x(), point.y());
}

void TLvOglPanel::wheelEvent(QWheelEvent* event) {
  if (!OnMouseWheel) {
    QOpenGLWidget::wheelEvent(event);
    return;
  }
  event->accept();
  OnMouseWheel(event->modifiers(), event->angleDelta().y(), event->position().toPoint());
}

TOglMouseInfo TLvOglPanel::GetMouseInfo() {
  return {this, mouse_.State != kMouseMoved, mouse_.RawX, mouse_.RawY, lastButton_, lastShift_};
}

// Needs a non-null owner_, which mouseMoveEvent checks before the call.
void TLvOglPanel::ShowToolCursor() {
  TLvDrivePanel* drive = owner_->DrivePanel();
  if (drive == nullptr || drive->IsToolCursorLocked()) return;
  if (drive->IsButtonDown(TViewBtn::dzoo) || drive->IsButtonDown(TViewBtn::dzmt)) {
    CursorZoom();
  } else if (drive->IsButtonDown(TViewBtn::dpan)) {
    CursorPan();
  } else if (drive->IsButtonDown(TViewBtn::dpanrt)) {
    CursorPanRt();
  } else if (drive->IsButtonDown(TViewBtn::dzoomrt)) {
    CursorZoomRt();
  } else if (drive->IsButtonDown(TViewBtn::dorbit)) {
    CursorOrbit();
  } else {
    CursorSelect();
  }
}

void TLvOglPanel::DispatchMouse(std::int32_t code, QPoint point) {
  // In a band mode a release without a dragged band is passed on as a move. Pressing at (10, 20)
  // and releasing there turns code 2 into 0; with a move to (60, 50) in between, the 2 stands.
  if ((code == kMouseLeftUp || code == kMouseRight) && (rectangleMode_ || lineMode_) && !hadExtent_) {
    code = kMouseMoved;
  }
  mouse_.RawX = mouse_.X = point.x();
  mouse_.RawY = mouse_.Y = point.y();
  mouse_.State = code;
  if (worldUsable_) DeviceToWorld(world_, {0, 0}, point.x(), point.y(), mouse_.WorldX, mouse_.WorldY);
  HandleForeProcess(code > 1);
  // Codes above 1 last only for the callback, while a plain press stays at 1 until the next
  // dispatch.
  if (code > 1) mouse_.State = kMouseMoved;
}

void TLvOglPanel::HandleForeProcess(bool busy) {
  if (!foreProcess_) return;
  // The callback may process events and so bring another mouse event here; that one is logged and
  // dropped.
  if (foreGuard_) {
    ProgramLog().WriteLines({"ogl HandleForeProcess: recursive exit"});
    return;
  }
  foreGuard_ = true;
  const std::int16_t kept = GetCursor();
  if (busy) CursorWait();
  try {
    foreProcess_(*this);
  } catch (...) {
    // The view handlers report their own failures; the panel stays usable.
  }
  // The cursor from before the call returns, even if the callback has set another.
  if (busy) ShowCursor(kept);
  foreGuard_ = false;
}

void TLvOglPanel::BeginRubberBand(QPoint point) {
  if (!rectangleMode_ && !lineMode_) return;
  band_ = {point.x(), point.y(), kNoBand, kNoBand};
}

void TLvOglPanel::TrackRubberBand(QPoint point, bool finish) {
  // No band was begun, so hadExtent_ and lastBand_ keep the values of the previous one.
  if (band_.X1 == kNoBand) return;
  if (finish) {
    // The far corner is set only by a move, so it tells a drag from a click. The release point
    // itself is not added to the band.
    hadExtent_ = band_.X2 != kNoBand;
    lastBand_ = band_;
    band_ = {};
    bandWidget_->hide();
    return;
  }
  band_.X2 = point.x();
  band_.Y2 = point.y();
  lastBand_ = band_;
  // Drawn over the picture, so dragging it needs no redraw of the scene.
  bandWidget_->setGeometry(QRect(QPoint(band_.X1, band_.Y1), point).normalized());
  bandWidget_->show();
}

}  // namespace zo
