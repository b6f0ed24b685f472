#pragma once
// The texts the main window writes over its two views after each paint: the
// lengths of the composition's sides over the global view, the module
// lengths of the side shown over the side-detail view. They are drawn
// through the drawing output, bound for the while to a painter on the view's
// GL panel, so they land on the picture just painted.

#include <cstdint>
#include <functional>

namespace zo {

class TConfigEngine;
class TLvDrawPanel;
class TLvDrivePanel;

// Runs `drawLabels` after every paint of the GL panel of `draw`, with the
// screen output bound to that panel; nothing while the output goes to paper
// or a bitmap.
void DrawAfterEachPaint(TLvDrawPanel& draw, std::function<void()> drawLabels);

// The side lengths of the last composition scan.
void DrawGlobalViewLabels(TLvDrawPanel& draw, TLvDrivePanel& drive, const TConfigEngine& engine);
// The module lengths of side `side`.
void DrawSideViewLabels(TLvDrawPanel& draw, TLvDrivePanel& drive, const TConfigEngine& engine, std::int32_t side);

}  // namespace zo
