#pragma once
// The texts the main window writes over its two views after each paint: the
// lengths of the composition's sides over the global view, the module
// lengths of the side shown over the side-detail view. Each is written in
// the colour of black and white that reads better on the views' background,
// on a patch of that background, and beside the drawn luminaire rather than
// over it: from the point its length belongs to, it moves the shortest way
// off the parts' boxes and the labels already written.

#include <QColor>
#include <QRect>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace zo {

class TConfigEngine;
class TLvDrawPanel;
class TLvDrivePanel;

// Runs `drawLabels` after every paint of the GL panel of `draw`, with a
// painter on that panel; nothing while the output goes to paper or a bitmap.
void DrawAfterEachPaint(TLvDrawPanel& draw, std::function<void(QPainter&)> drawLabels);

// The side lengths of the last composition scan.
void DrawGlobalViewLabels(QPainter& painter, TLvDrivePanel& drive, const TConfigEngine& engine);
// The module lengths of side `side`.
void DrawSideViewLabels(QPainter& painter, TLvDrivePanel& drive, const TConfigEngine& engine, std::int32_t side);

// The text colour for labels on `background`: black or white, whichever
// stands out more.
QColor LabelTextColour(const QColor& background);

// Where a label first put at `label` goes: the nearest place, moving down,
// up, right or left, where it overlaps none of `taken` and lies inside
// `area`; where there is none, `label` pulled inside `area`.
QRect PlaceLabelBeside(const QRect& label, const std::vector<QRect>& taken, const QRect& area);

}  // namespace zo
