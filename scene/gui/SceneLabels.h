#pragma once
// Texts drawn at 3-D points of a view through the drawing output, after the
// scene is drawn: the side lengths of the composition and single labels.
// Labels show in wire-frame mode only, and on paper only when forced.

#include <cstdint>
#include <string>

#include "app/geometry/WorldWindow.h"
#include "scene/SideLengthLabels.h"

namespace zo {

class TLvDrawPanel;
class TLvDrivePanel;

// The device point of a label whose 3-D point projects to (wx, wy) (client
// pixels of the output control at `origin`): half a cell right and up of
// it, pulled back inside `rect` by a label of cellWidth x lineHeight.
TDevicePosition SceneLabelPosition(const TDeviceRect& rect, TDevicePosition origin, double wx, double wy,
                                   std::int32_t halfCell, std::int32_t cellWidth, std::int32_t lineHeight);

// Draws `text` at the world point (x, y, 0) of the drive panel's scene;
// false when nothing was drawn.
bool DrawSceneLabel(bool force, TLvDrawPanel* draw, TLvDrivePanel* drive, double x, double y,
                    const std::string& text);

// One label per active side of the composition.
void DrawSideLengths(bool force, TLvDrawPanel* draw, TLvDrivePanel* drive, const TCompositionSides& sides,
                     std::int32_t lengthUnitMode);

}  // namespace zo
