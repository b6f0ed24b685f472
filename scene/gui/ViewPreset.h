#pragma once
// Switching a view to one of the camera presets from outside its
// navigation panel (the side-detail view of the main window).

#include <array>
#include <cstdint>

namespace zo {

class TLvDrivePanel;

// With force, or when the preset differs from the scene's: rotation reset,
// preset set, zoomed to fit; true then. The view is redrawn in both cases;
// false, and nothing done, without a scene or a GL panel.
bool SetViewPreset(TLvDrivePanel* drive, std::int32_t preset, bool force);

// The aiming display's view angles: the seven inputs copied to the seven
// outputs. The answer is always false: no room keeps angles of its own.
inline bool CopyViewAngles(std::int32_t, std::array<double, 7>& outputs, const std::array<double, 7>& inputs) {
  outputs = inputs;
  return false;
}

}  // namespace zo
