/*
 * Places texts at projected world points of a scene and draws them through the shared drawing
 * output. DrawSideLengths feeds each side's label to DrawSceneLabel, which checks the panels, mode
 * and projection, gets its position from SceneLabelPosition and then draws for paper or screen.
 */
#include "scene/gui/SceneLabels.h"

#include <cmath>

#include "app/gui/DrawingOutput.h"
#include "app/gui/DrawingPrimitives.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"

namespace zo {

TDevicePosition SceneLabelPosition(const TDeviceRect& rect, TDevicePosition origin, double wx, double wy,
                                   std::int32_t halfCell, std::int32_t cellWidth, std::int32_t lineHeight) {
  std::int32_t px = static_cast<std::int32_t>(std::lround(wx)) + origin.X + halfCell;
  std::int32_t py = static_cast<std::int32_t>(std::lround(wy)) + origin.Y - halfCell;
  // With a right edge of 800 and a cell of 16, a label at 790 moves to 784.
  if (px + cellWidth > rect.Right) px = rect.Right - cellWidth;
  // The text takes up lineHeight above py, so py itself must stay at least that far below the top.
  if (py - lineHeight < rect.Top) py = rect.Top + lineHeight;
  return {px, py};
}

bool DrawSceneLabel(bool force, TLvDrawPanel* draw, TLvDrivePanel* drive, double x, double y,
                    const std::string& text) {
  TDrawingOutput& out = GrState();
  // Set before the checks, so the font of the shared output changes even when nothing is drawn.
  out.TextFontName = "Tahoma";
  if (draw == nullptr || drive == nullptr || drive->Scene() == nullptr) return false;
  const TOJO& scene = *drive->Scene();
  const bool printing = out.IsPrinting();
  // `force` matters on paper only; it does not lift the wire-frame condition.
  if (!scene.IsWireMode() || (!force && printing)) return false;
  TDeviceRect rect;
  if (!draw->GetOutputRect(rect.Left, rect.Top, rect.Right, rect.Bottom)) return false;
  double wx = 0, wy = 0, wz = 0;
  if (!scene.ProjectPoint(x, y, 0, wx, wy, wz)) return false;
  const double h = printing ? 0.8 : 2.0;
  const std::int32_t cellWidth = out.CharsToDeviceWidth(h), lineHeight = out.LinesToDeviceHeight(h);
  const TDevicePosition origin = out.ClientToScreenPoint(0, 0);
  const TDevicePosition at =
      SceneLabelPosition(rect, origin, wx, wy, out.CharsToDeviceWidth(0.5), cellWidth, lineHeight);
  // A negative text colour index means none is set, and the default drawing colour takes over.
  const std::int32_t colour = out.TextColorIndex >= 0 ? out.TextColorIndex : out.DefaultDrawingIndex;
  if (printing) {
    DrawTextIndexed(out, at.X, at.Y, lineHeight, cellWidth, colour, -1, 0, text);
  } else {
    DrawTextRgb(out, at.X, at.Y, lineHeight, cellWidth, out.ColorOfIndex(colour), -1, 0, text);
  }
  return true;
}

void DrawSideLengths(bool force, TLvDrawPanel* draw, TLvDrivePanel* drive, const TCompositionSides& sides,
                     std::int32_t lengthUnitMode) {
  for (const TSideLabel& label : SideLengthLabels(sides, lengthUnitMode)) {
    // The result is ignored, so a label that cannot be drawn does not stop the next ones.
    DrawSceneLabel(force, draw, drive, label.X, label.Y, label.Text);
  }
}

}  // namespace zo
