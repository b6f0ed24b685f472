#pragma once
// The 2-D drawing primitives: lines, ellipses, rectangles, point markers and
// texts on the current output device of the drawing output, in world
// coordinates (through the world window) or in device pixels. Device points
// become points of the output control by taking off the control origin.
// Text positions are the lower-left corner of the text.
//
// Nothing is drawn without a bound painter, for a point beyond the device
// limit, or for a text that is empty or placed at a negative position.

#include <cstdint>
#include <memory>
#include <string>

#include "app/gui/DrawingOutput.h"

namespace zo {

void SelectLineWidth(TDrawingOutput& out, std::int32_t width);
void DrawLineWorld(TDrawingOutput& out, double x1, double y1, double x2, double y2);
void DrawLineDevice(TDrawingOutput& out, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// An ellipse about (cx, cy) whose radii are the device extents of (rx, ry).
void DrawEllipseWorld(TDrawingOutput& out, double cx, double cy, double rx, double ry);
// Filled: pen outline and brush fill of the box the two corners span (the
// right and bottom edges outside, as the callers' boxes are meant); not
// filled: the closed outline through the four corners, pen only.
void DrawRectDevice(TDrawingOutput& out, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    bool filled);
// Kinds: 1 diagonal cross and 2 upright cross (width 3, leave width 1),
// 3 small and 4 large filled square, 5 square outline, 8 star; others nothing.
void DrawMarker(TDrawingOutput& out, std::int32_t x, std::int32_t y, int kind);

// Scalable text turned by `angle` (radians) in `face` (DefaultScalableFont
// when empty); nothing for a size or height below 1.
void DrawScaledTextIndexed(TDrawingOutput& out, std::int32_t x, std::int32_t y, std::int32_t size,
                           std::int32_t height, int foreground, int background, double angle, const std::string& text,
                           const std::string& face);
void DrawScaledTextRgb(TDrawingOutput& out, std::int32_t x, std::int32_t y, std::int32_t size, std::int32_t height,
                       std::int32_t foreground, std::int32_t background, double angle, const std::string& text,
                       const std::string& face);
void DrawTextQuarterTurn(TDrawingOutput& out, std::int32_t x, std::int32_t y, std::int32_t height, std::int32_t size,
                         int foreground, int background, int quarterTurns, const std::string& text);
// Text in the screen control font of the interface settings.
void DrawScreenTextIndexed(TDrawingOutput& out, std::int32_t x, std::int32_t y, int foreground, int background,
                           double angle, const std::string& text);
void DrawScreenTextRgb(TDrawingOutput& out, std::int32_t x, std::int32_t y, std::int32_t foreground,
                       std::int32_t background, double angle, const std::string& text);
// While printing the scalable font TextFontName with the given size and
// height, otherwise the screen control font.
void DrawTextIndexed(TDrawingOutput& out, std::int32_t x, std::int32_t y, std::int32_t height, std::int32_t size,
                     int foreground, int background, int quarterTurns, const std::string& text);
void DrawTextRgb(TDrawingOutput& out, std::int32_t x, std::int32_t y, std::int32_t height, std::int32_t size,
                 std::int32_t foreground, std::int32_t background, int quarterTurns, const std::string& text);

// An optional object to which the 3-D panel hands its mouse events.
class TMouseTool {
 public:
  virtual ~TMouseTool() = default;
  virtual void Finish() = 0;
  // True when the tool handled the event.
  virtual bool MouseEvent(std::int32_t x, std::int32_t y, int kind) = 0;
};

// Finishes and frees the tool, unless a print is active.
void FreeMouseTool(const TDrawingOutput& out, std::unique_ptr<TMouseTool>& tool);
// The tool's answer; false without a tool, while printing, or when the tool throws.
bool MouseToolEvent(const TDrawingOutput& out, std::int32_t x, std::int32_t y, int kind, TMouseTool* tool);

}  // namespace zo
