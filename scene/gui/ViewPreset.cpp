/*
 * Applies a camera preset to a view's scene in a fixed order: old rotation cleared, preset set,
 * then the zoom fitted to the result; an unchanged, unforced preset gets only the redraw.
 */
#include "scene/gui/ViewPreset.h"

#include "scene/OJO.h"
#include "scene/gui/LvDrivePanel.h"
#include "scene/gui/LvOglPanel.h"

namespace zo {

bool SetViewPreset(TLvDrivePanel* drive, std::int32_t preset, bool force) {
  if (drive == nullptr || drive->Scene() == nullptr || drive->GlComp() == nullptr) return false;
  TOJO& scene = *drive->Scene();
  bool changed = false;
  if (force || preset != scene.GetViewPreset()) {
    scene.ResetRotation();
    scene.SetStandardView(preset);
    scene.ZoomAll();
    scene.MarkDirty(true);
    changed = true;
  }
  drive->GlComp()->RedrawNow();
  return changed;
}

}  // namespace zo
