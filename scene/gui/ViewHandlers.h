#pragma once
// The shared handlers of the 3-D views of the main window (the global view
// and the side-detail view): the GL panel's init, draw and resize events,
// and the mouse turned into navigation, trackball rotation, hover hints and
// selection.
//
// A press with a tool of the drive panel down starts the rubber band; moves
// then drag it (zoom window, pan: XOR feedback, action and release of the
// tool at the mouse-up) or step the view at once (real-time pan and zoom,
// orbit: the tool stays down). Shift with the left button turns the
// trackball. Without a drag every move picks under the mouse and shows the
// hint of the item found, with the pick cursor, or else the world point
// under the mouse. The wheel is one real-time zoom step of 3 pixels per 10
// of its delta.

#include <QPoint>
#include <Qt>
#include <cstdint>
#include <memory>
#include <string>

#include "scene/TjRecords.h"
#include "scene/gui/ViewCommandState.h"
#include "scene/gui/ViewHost.h"

namespace zo {

class TLvDrivePanel;
class TLvOglPanel;
class TOJO;

// Pick kinds preferred by the hover (1, 3, 5, 6, 7, 9, 14) and by a click (1, 4, 7, 9).
inline constexpr std::uint16_t kHoverPickKinds = 17130;
inline constexpr std::uint16_t kSelectPickKinds = 658;

// Command modes that make a press act like a tool drag (4 the zoom window, 8 the pan).
bool IsDragCommandMode(std::int32_t mode);

class TViewHandlers {
 public:
  // commands: the run's command state, shared by every view. picker: where
  // hover and click picks come from; null for the scene of the drive panel
  // handled.
  TViewHandlers(TViewHost& host, TViewCommandState& commands, TViewPicker* picker = nullptr);

  // Assigns the view's GL panel events to these handlers (selection and
  // free rotation allowed).
  void Attach(TLvDrivePanel& drive);

  void Init(TLvDrivePanel* drive);
  void Draw(TLvOglPanel* gl, TLvDrivePanel* drive);
  void Resize(TLvOglPanel* gl, TLvDrivePanel* drive);
  void MouseDown(TLvDrivePanel* drive, TLvOglPanel* gl, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                 std::int32_t x, std::int32_t y, bool allowSelection, bool allowFreeRotation);
  // buttons: those held during the move.
  void MouseMove(TLvDrivePanel* drive, TLvOglPanel* gl, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift,
                 std::int32_t x, std::int32_t y, bool pressed);
  void MouseUp(TLvDrivePanel* drive, TLvOglPanel* gl, Qt::MouseButton button, Qt::KeyboardModifiers shift,
               std::int32_t x, std::int32_t y);
  // True: the wheel was handled.
  bool MouseWheel(TLvDrivePanel* drive, TLvOglPanel* gl, Qt::KeyboardModifiers shift, std::int32_t delta,
                  QPoint point);
  // The wheel events without a delta: every tool released.
  void WheelUpDown(TLvDrivePanel* drive, TLvOglPanel* gl);
  void ShowCoords(TLvDrivePanel* drive, std::int32_t x, std::int32_t y);
  // Composes the hint of pick entry `entry` and shows it; false when the
  // entry gives none. `pick` receives the entry.
  bool PickHint(TLvDrivePanel* drive, std::int32_t entry, tj_pick& pick);
  // Selects the placed element or marker of the preferred hit of the last
  // pick; true when the selection changed.
  bool SelectPicked(TLvDrivePanel* drive);

  const tj_pick& HoverEntry() const { return hover_; }

 private:
  TViewPicker& PickerOf(TOJO& scene);

  TViewHost& host_;
  TViewCommandState& commands_;
  TViewPicker* picker_;
  std::unique_ptr<TViewPicker> scenePicker_;
  TOJO* scenePickerScene_ = nullptr;
  tj_pick hover_;
};

// The picks of a scene.
class TScenePicker : public TViewPicker {
 public:
  explicit TScenePicker(TOJO& scene) : scene_(scene) {}
  void PickAt(std::int32_t x, std::int32_t y) override;
  std::int32_t ChoosePickHit(std::uint16_t preference) const override;
  std::int32_t GetPickHit(std::int32_t position) const override;
  bool GetPickEntry(std::int32_t entry, tj_pick& pick) const override;

 private:
  TOJO& scene_;
};

}  // namespace zo
