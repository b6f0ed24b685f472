/*
 * Turns the events of a view's GL panel into calls on the scene of its drive panel, and the
 * answers into status texts, cursors and redraws. Attach wires the events; a press opens a rubber
 * band in the scene, moves test it to choose between dragging and hovering, and the release closes
 * it before acting. Band and tool buttons live in the scene and the drive panel, so only the hover
 * entry and a cached picker last between events here. The order of events matters: a click selects
 * from the hits of the last hover pick.
 */
#include "scene/gui/ViewHandlers.h"

#include <cstdio>

#include "app/gui/DrawingOutput.h"
#include "scene/OJO.h"
#include "scene/TrimmedDecimals.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"
#include "scene/gui/LvOglPanel.h"

namespace zo {
namespace {

constexpr std::int32_t kLeftButton = 1;

// Rounds to whole numbers and leads with a space, so 1.6, 2, -3.4 gives " (2,2,-3)" and can follow
// a caption directly.
std::string FormatPosition(double x, double y, double z) {
  char text[128];
  std::snprintf(text, sizeof text, " (%.0f,%.0f,%.0f)", x, y, z);
  return text;
}

bool AnyToolDown(const TLvDrivePanel& drive) {
  for (const TViewBtn tool : {TViewBtn::dzoo, TViewBtn::dpan, TViewBtn::dpanrt, TViewBtn::dzoomrt, TViewBtn::dorbit}) {
    if (drive.IsButtonDown(tool)) return true;
  }
  return false;
}

// Focus changes never stop a handler.
void Focus(TLvOglPanel* gl) {
  try {
    if (gl != nullptr) gl->setFocus();
  } catch (...) {
  }
}

void Redraw(TLvOglPanel* gl) {
  if (gl != nullptr) gl->RedrawNow();
}

}  // namespace

bool IsDragCommandMode(std::int32_t mode) {
  // Modes 45 to 47 only get the rubber band from this; MouseUp has actions for 4 and 8 alone.
  return mode == 4 || mode == 8 || mode == 45 || mode == 46 || mode == 47;
}

void TScenePicker::PickAt(std::int32_t x, std::int32_t y) {
  // The scene requires this flag, but nothing here reads it; callers ask for the hits afterwards.
  bool changed = false;
  scene_.PickAt(x, y, 1, changed);
}
std::int32_t TScenePicker::ChoosePickHit(std::uint16_t preference) const { return scene_.ChoosePickHit(preference); }
std::int32_t TScenePicker::GetPickHit(std::int32_t position) const { return scene_.GetPickHit(position); }
bool TScenePicker::GetPickEntry(std::int32_t entry, tj_pick& pick) const { return scene_.GetPickEntry(entry, pick); }

TViewHandlers::TViewHandlers(TViewHost& host, TViewCommandState& commands, TViewPicker* picker)
    : host_(host), commands_(commands), picker_(picker) {}

TViewPicker& TViewHandlers::PickerOf(TOJO& scene) {
  // A picker given to the constructor serves every scene. Otherwise one is built for the scene at
  // hand and kept until another scene comes, so a reference returned here lasts only until that
  // change.
  if (picker_ != nullptr) return *picker_;
  if (scenePickerScene_ != &scene) {
    scenePicker_ = std::make_unique<TScenePicker>(scene);
    scenePickerScene_ = &scene;
  }
  return *scenePicker_;
}

void TViewHandlers::Attach(TLvDrivePanel& drive) {
  // The callbacks below hold plain pointers to this object, the drive panel and the GL panel, so
  // all of these must outlive the last event delivered.
  TLvDrivePanel* d = &drive;
  TLvOglPanel* gl = drive.GlComp();
  if (gl == nullptr) return;
  gl->OnGLInit = [this, d] { Init(d); };
  gl->OnGLDraw = [this, d, gl] { Draw(gl, d); };
  gl->OnResize = [this, d, gl] { Resize(gl, d); };
  gl->OnMouseDown = [this, d, gl](Qt::MouseButtons button, Qt::KeyboardModifiers shift, std::int32_t x,
                                  std::int32_t y) {
    // The event carries a set of buttons, while the handler compares with a single one; a
    // combination would match neither the left nor the middle button.
    MouseDown(d, gl, static_cast<Qt::MouseButton>(button.toInt()), shift, x, y, true, true);
  };
  // The main window hands every move over as a pressed one.
  gl->OnMouseMove = [this, d, gl](Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, std::int32_t x,
                                  std::int32_t y) { MouseMove(d, gl, buttons, shift, x, y, true); };
  gl->OnMouseUp = [this, d, gl](Qt::MouseButtons button, Qt::KeyboardModifiers shift, std::int32_t x,
                                std::int32_t y) {
    MouseUp(d, gl, static_cast<Qt::MouseButton>(button.toInt()), shift, x, y);
  };
  gl->OnMouseWheel = [this, d, gl](Qt::KeyboardModifiers shift, std::int32_t delta, QPoint point) {
    MouseWheel(d, gl, shift, delta, point);
  };
}

void TViewHandlers::Init(TLvDrivePanel* drive) {
  if (drive != nullptr && drive->Scene() != nullptr) drive->Scene()->InitSelectBuffer();
}

void TViewHandlers::Draw(TLvOglPanel* gl, TLvDrivePanel* drive) {
  if (gl == nullptr || drive == nullptr || drive->Scene() == nullptr) return;
  // Attached again at every draw, so the scene gets the panel's present size before it renders.
  drive->Scene()->AttachGlPanel(gl, {}, gl->width(), gl->height(), false);
  drive->Scene()->Render(true);
}

void TViewHandlers::Resize(TLvOglPanel* gl, TLvDrivePanel* drive) {
  // A resize that arrives during printing must not change the scene's view, so it is dropped.
  if (gl == nullptr || drive == nullptr || drive->Scene() == nullptr || GrState().IsPrinting()) return;
  drive->Scene()->AttachGlPanel(gl, {}, gl->width(), gl->height(), false);
  drive->Scene()->ZoomAll();
}

void TViewHandlers::MouseDown(TLvDrivePanel* drive, TLvOglPanel* gl, Qt::MouseButton button,
                              Qt::KeyboardModifiers shift, std::int32_t x, std::int32_t y, bool allowSelection,
                              bool allowFreeRotation) {
  Focus(gl);
  if (drive == nullptr || drive->Scene() == nullptr) return;
  TOJO& scene = *drive->Scene();
  const bool withShift = shift.testFlag(Qt::ShiftModifier);
  // Shift with the left button belongs to the trackball alone: no rubber band and no selection.
  if (withShift && button == Qt::LeftButton) {
    scene.TrackballMouseDown(kLeftButton, x, y);
    return;
  }
  if (!withShift) {
    // Comes before the tool test, so that the pan tool pressed here already counts as down there.
    if (button == Qt::MiddleButton) drive->PressPanRt();
    if (IsDragCommandMode(commands_.CommandMode()) || AnyToolDown(*drive)) {
      // Both corners start at the press point; later moves and the release work from this anchor.
      scene.SetRubberBand(true, x, y, x, y);
      if (allowFreeRotation && drive->IsButtonDown(TViewBtn::dorbit)) scene.EnableFreeRotation();
    }
  }
  // No pick is made here. SelectPicked reads the hits left by the last hover move, and the view is
  // redrawn only if the selection changed.
  if (allowSelection && SelectPicked(drive)) Redraw(gl);
}

void TViewHandlers::MouseMove(TLvDrivePanel* drive, TLvOglPanel* gl, Qt::MouseButtons buttons,
                              Qt::KeyboardModifiers shift, std::int32_t x, std::int32_t y, bool pressed) {
  // Cleared first, so HoverEntry names no item after an early return or during a drag.
  hover_.Kind = 0;
  if (drive == nullptr || drive->Scene() == nullptr || drive->DrawPanel() == nullptr) return;
  TOJO& scene = *drive->Scene();
  TLvDrawPanel& draw = *drive->DrawPanel();
  // Moving over a view of an inactive window does not take the keyboard focus.
  if (host_.IsActiveForm()) Focus(gl);
  const bool withShift = shift.testFlag(Qt::ShiftModifier);
  // While a drag runs no picking takes place; the branch ends with the coordinates and returns.
  if (!withShift && (scene.IsRubberBandActive() || commands_.ViewCommandMode)) {
    if (pressed) {
      if (drive->IsButtonDown(TViewBtn::dzoo)) {
        scene.XorRubberRect(x, y);
        if (gl != nullptr) gl->ShowFramebuffer();
      } else if (drive->IsButtonDown(TViewBtn::dpan)) {
        scene.XorRubberLine(x, y);
        if (gl != nullptr) gl->ShowFramebuffer();
      } else if (drive->IsButtonDown(TViewBtn::dpanrt)) {
        scene.RealTimePanStep(x, y);
        Redraw(gl);
      } else if (drive->IsButtonDown(TViewBtn::dzoomrt) && drive->GetWheelZoom() != 0) {
        scene.ZoomByInset(drive->GetWheelZoom());
        const TRubberBand band = scene.GetRubberBand();
        // Moves the anchor to the mouse and keeps the active flag as ZoomByInset left it.
        scene.SetRubberBand(band.Active, x, y, x, y);
        Redraw(gl);
        // One wheel event is one step, so the tool does not stay down as it does for a mouse drag.
        drive->ReleaseTools();
      } else if (drive->IsButtonDown(TViewBtn::dzoomrt)) {
        scene.RealTimeZoomStep(x, y);
        Redraw(gl);
      } else if (drive->IsButtonDown(TViewBtn::dorbit)) {
        scene.OrbitStep(x, y);
        Redraw(gl);
      }
    }
    ShowCoords(drive, x, y);
    return;
  }
  const bool leftHeld = buttons.testFlag(Qt::LeftButton);
  if (withShift && leftHeld) {
    scene.TrackballMouseMove(x, y);
    return;
  }
  bool shown = false;
  // Shift without the left button skips picking and falls through to the coordinates.
  if (!withShift) {
    TViewPicker& picker = PickerOf(scene);
    picker.PickAt(x, y);
    // The choice gives a position among the hits, which GetPickHit turns into an entry. The
    // preference has one bit per kind: 17130 is 2 + 8 + 32 + 64 + 128 + 512 + 16384, bits 1, 3, 5,
    // 6, 7, 9 and 14.
    const std::int32_t entry = picker.GetPickHit(picker.ChoosePickHit(kHoverPickKinds));
    if (scene.IsReady() && entry >= 0) shown = PickHint(drive, entry, hover_);
  }
  if (shown) {
    draw.CursorPick();
  } else {
    // PickHint may have filled the entry and still found no text, so it is cleared again.
    hover_.Kind = 0;
    ShowCoords(drive, x, y);
    // Only the pick cursor is undone; a cursor set for a tool stays.
    if (draw.GetGlCursor() == kCursorPick) draw.RestoreCursor();
  }
}

void TViewHandlers::MouseUp(TLvDrivePanel* drive, TLvOglPanel* gl, Qt::MouseButton button,
                            Qt::KeyboardModifiers shift, std::int32_t x, std::int32_t y) {
  if (drive == nullptr) return;
  const bool withShift = shift.testFlag(Qt::ShiftModifier);
  // Placed before the scene check, so the middle button lets go of its tool even without a scene.
  // The tool tests below then find none down.
  if (!withShift && button == Qt::MiddleButton) {
    drive->ReleaseTools();
    Focus(gl);
  }
  TOJO* scene = drive->Scene();
  if (scene == nullptr) return;
  if (withShift) {
    scene->TrackballMouseUp(kLeftButton, x, y);
    return;
  }
  const TRubberBand band = scene->GetRubberBand();
  // Ends the band but keeps its corners, because the zoom and pan below still work from them.
  scene->SetRubberBand(false, band.X1, band.Y1, band.X2, band.Y2);
  bool acted = true;
  if (commands_.CommandMode() == 4 || drive->IsButtonDown(TViewBtn::dzoo)) {
    scene->ZoomToRubberBand();
    // Zoom window and pan serve for one drag and are switched off; the real-time tools stay down
    // for the next.
    drive->Button(TViewBtn::dzoo)->setChecked(false);
  } else if (commands_.CommandMode() == 8 || drive->IsButtonDown(TViewBtn::dpan)) {
    scene->PanByRubberBand();
    drive->Button(TViewBtn::dpan)->setChecked(false);
  } else if (drive->IsButtonDown(TViewBtn::dpanrt)) {
    // A last step takes the view to the exact point of release.
    scene->RealTimePanStep(x, y);
  } else if (drive->IsButtonDown(TViewBtn::dzoomrt)) {
    scene->RealTimeZoomStep(x, y);
  } else {
    // Orbit ends here too: its moves have already redrawn the view.
    acted = false;
  }
  if (acted) Redraw(gl);
}

bool TViewHandlers::MouseWheel(TLvDrivePanel* drive, TLvOglPanel* gl, Qt::KeyboardModifiers shift,
                               std::int32_t delta, QPoint point) {
  if (drive == nullptr || drive->Scene() == nullptr) return true;
  // The wheel is played as a tiny drag: an active band at the pointer, the zoom amount, then a
  // pressed move. Without the active band the move would normally pick instead of zooming.
  drive->Scene()->SetRubberBand(true, point.x(), point.y(), point.x(), point.y());
  drive->StartWheelZoom(TOJO::WheelAmount(delta));
  MouseMove(drive, gl, Qt::NoButton, shift, point.x(), point.y(), true);
  return true;
}

void TViewHandlers::WheelUpDown(TLvDrivePanel* drive, TLvOglPanel* gl) {
  if (drive == nullptr) return;
  drive->ReleaseTools();
  Focus(gl);
}

void TViewHandlers::ShowCoords(TLvDrivePanel* drive, std::int32_t x, std::int32_t y) {
  if (drive == nullptr || drive->Scene() == nullptr) return;
  const TOJO& scene = *drive->Scene();
  // While the trackball turns or spins the view, a point under the mouse would be out of date at
  // once.
  if (scene.IsTrackballActive() || scene.IsTrackballSpinning()) return;
  double wx = 0, wy = 0, wz = 0;
  // The mouse gives two coordinates only; the third comes from the depth of the scene's origin.
  if (!scene.UnprojectPoint(x, y, scene.GetOriginDepth(), wx, wy, wz)) return;
  host_.ShowStatusOrPrompt("x = " + FormatTrimmedDecimals(wx, 2) + "  y = " + FormatTrimmedDecimals(wy, 2) +
                           "  z = " + FormatTrimmedDecimals(wz, 2));
}

bool TViewHandlers::PickHint(TLvDrivePanel* drive, std::int32_t entry, tj_pick& pick) {
  if (drive == nullptr || drive->Scene() == nullptr) return false;
  TOJO& scene = *drive->Scene();
  // The entry comes from the picker, but the details below come from the scene, so an injected
  // picker must use that scene's indices. `pick` may be filled even if the result is false.
  if (!PickerOf(scene).GetPickEntry(entry, pick)) return false;
  std::string text;
  switch (pick.Kind) {
    case 1:
    case 3:
      if (scene.GetElementId(pick.Index) >= 0) text = host_.TextById(70347) + " " + std::to_string(pick.Index);
      break;
    case 5: {
      std::string detail;
      // An unknown id or a missing element leaves the detail empty, and the general caption is
      // shown alone.
      if (const tj_placed* element = scene.GetPlacedElement(pick.Index)) {
        switch (element->Id) {
          case 1: detail = host_.TextById(70349) + " Z"; break;
          case 2: detail = host_.TextById(70349) + " Y"; break;
          case 3: detail = host_.TextById(70349) + " X"; break;
          case 4: detail = host_.TextById(70350) + " - " + host_.TextById(70351); break;
          case 5: detail = host_.TextById(70350) + " - " + host_.TextById(70352); break;
          case 6: detail = host_.TextById(70350); break;
          default: break;
        }
      }
      text = detail.empty() ? host_.TextById(70348) : host_.TextById(70348) + ": " + detail;
      break;
    }
    case 4: {
      tj_marker marker;
      // Marker numbers start at 1 and are shown as they are, unlike the nodes of kind 7, where
      // index 0 is shown as 1.
      if (pick.Index > 0 && scene.GetMarker(pick.Index, marker)) {
        text = host_.TextById(11326) + " " + std::to_string(pick.Index) +
               FormatPosition(marker.Position.x, marker.Position.y, marker.Position.z);
      }
      break;
    }
    case 6:
      // The position comes with the pick itself and needs no lookup that could fail.
      text = "Nodo griglia " + FormatPosition(pick.X, pick.Y, pick.Z);
      break;
    case 7: {
      TPoint3D position;
      if (scene.GetNodePosition(pick.Index, position)) {
        text = host_.TextById(70353) + " " + std::to_string(pick.Index + 1) +
               FormatPosition(position.x, position.y, position.z);
      }
      break;
    }
    case 14:
      text = host_.SurfaceHint(pick.Index);
      break;
    case 9: {
      const std::int32_t drawing = scene.DrawingOfPick(pick);
      const std::int32_t tag = drawing >= 0 ? scene.GetDrawingTag(drawing) : -1;
      if (drawing >= 0 && tag >= 0) {
        const std::int32_t kind = scene.GetDrawingKind(drawing);
        // Drawings of other kinds give no text and so count as no hint.
        if (kind == 2 || kind == 5) text = host_.DrawingHint(kind, tag);
      }
      break;
    }
    default:
      break;
  }
  // The status bar keeps its former text when there is nothing to say.
  if (text.empty()) return false;
  host_.SetStatusText(text);
  return true;
}

bool TViewHandlers::SelectPicked(TLvDrivePanel* drive) {
  if (drive == nullptr || drive->Scene() == nullptr) return false;
  TOJO& scene = *drive->Scene();
  TViewPicker& picker = PickerOf(scene);
  // The click's preference 658 is 2 + 16 + 128 + 512, bits 1, 4, 7 and 9, so markers are preferred
  // here but not by the hover.
  const std::int32_t entry = picker.GetPickHit(picker.ChoosePickHit(kSelectPickKinds));
  tj_pick pick;
  // PickHint also acts as a filter: an item without a hint cannot be selected. The local entry
  // leaves the hover entry untouched.
  if (!scene.IsReady() || entry < 0 || !PickHint(drive, entry, pick)) return false;
  if (pick.Kind == 1 && scene.GetSelectedElement() != pick.Index) {
    scene.SelectPlacedElement(pick.Index);
    // Asks the scene again, so a selection it did not take up is not reported as a change.
    return scene.GetSelectedElement() == pick.Index;
  }
  if (pick.Kind == 4 && scene.GetSelectedMarker() != pick.Index) {
    scene.SelectMarker(pick.Index);
    return scene.GetSelectedMarker() == pick.Index;
  }
  // Reached for an item already selected and for the other kinds, which show their hint only.
  return false;
}

}  // namespace zo
