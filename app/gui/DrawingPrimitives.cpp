/*
 * Draws lines, boxes, markers and texts through the TDrawingOutput passed in, which supplies the
 * painter, the conversions and the current pen, font and colours. World coordinates become device
 * pixels first, and device points lose the control origin before they are drawn. The text
 * functions end in two templates, one for a scalable font and one for the screen control font;
 * both select the font and the colours before they write. These selections stay in the drawing
 * output after the call.
 */
#include "app/gui/DrawingPrimitives.h"

#include <QPainter>
#include <QPoint>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/AppSettings.h"
#include "app/geometry/Angles.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

// A box given by its edges covers left..right-1 and top..bottom-1; a Qt box of width w
// covers x..x+w with its outline.
QRect EdgeExclusiveBox(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  // With left 10 and right 20 the width is 9, so a one-pixel outline covers 10 to 19 and leaves 20
  // free.
  return QRect(left, top, right - left - 1, bottom - top - 1);
}

// Tenths of a degree of an angle in radians.
std::int32_t Escapement(double angle) {
  if (!std::isfinite(angle)) return 0;
  // Whole degrees are rounded before the factor of 10: pi/2 gives 90 and then 900, while 0.4
  // degrees gives 0. fmod keeps the sign and bounds the value so that the cast fits.
  return static_cast<std::int32_t>(RoundHalfEven(std::fmod(angle * kRadToDeg, 360.0))) * 10;
}

TFontRequest ScaledFont(std::int32_t size, std::int32_t height, double angle, const std::string& face,
                        const TDrawingOutput& out) {
  TFontRequest r;
  r.Size = size;
  r.Height = height;
  r.Escapement = r.Orientation = Escapement(angle);
  r.Weight = 400;
  r.CharSet = 1;
  // Tests the rounded escapement, so it must follow that assignment; a turn below half a degree
  // counts as level text.
  r.PitchAndFamily = r.Escapement != 0 ? 48 : 0;
  r.Face = face.empty() ? out.DefaultScalableFont : face;
  return r;
}

// Size, weight and face come from the interface settings, so a caller chooses only the angle.
TFontRequest ScreenFont(double angle) {
  const TInterfaceSettings& ui = AppSettings().Interface;
  TFontRequest r;
  r.Size = ui.ControlFontWidth;
  r.Height = ui.ControlFontHeight;
  r.Escapement = r.Orientation = Escapement(angle);
  r.Weight = ui.ControlFontWeight;
  r.Face = ui.ControlFontName;
  return r;
}

void WriteAtDevicePoint(TDrawingOutput& out, std::int32_t x, std::int32_t y, const std::string& text) {
  const TDevicePosition o = out.ControlScreenOrigin();
  out.WriteText(x - o.X, y - o.Y, text);
}

bool TextPlaced(std::int32_t x, std::int32_t y, const std::string& text) { return !text.empty() && x >= 0 && y >= 0; }

double QuarterTurns(int turns) { return turns * kPi / 2; }

const std::string& PrintFontName(TDrawingOutput& out) {
  // The fallback is stored in the drawing output and stays for later calls. If the settings name
  // no face either, ScaledFont takes DefaultScalableFont.
  if (out.TextFontName.empty()) out.TextFontName = AppSettings().Interface.ControlFontName;
  return out.TextFontName;
}

// setColours lets the palette and RGB variants share this path. It runs only after the checks, so
// a refused text changes neither font nor colours.
template <typename SetColours>
void DrawScaledText(TDrawingOutput& out, std::int32_t x, std::int32_t y, std::int32_t size, std::int32_t height,
                    double angle, const std::string& text, const std::string& face, SetColours setColours) {
  if (!TextPlaced(x, y, text) || height < 1 || size < 1) return;
  out.SelectTextFont(ScaledFont(size, height, angle, face, out));
  setColours();
  WriteAtDevicePoint(out, x, y, text);
}

// The screen texts alone check for a bound painter before writing.
template <typename SetColours>
void DrawScreenText(TDrawingOutput& out, std::int32_t x, std::int32_t y, double angle, const std::string& text,
                    SetColours setColours) {
  if (!TextPlaced(x, y, text)) return;
  out.SelectTextFont(ScreenFont(angle));
  setColours();
  // Without a painter the font and colours above are still selected; only the writing is skipped.
  if (out.OutputCanvas()) WriteAtDevicePoint(out, x, y, text);
}

}  // namespace

void SelectLineWidth(TDrawingOutput& out, std::int32_t width) { out.SetLineWidth(width); }

void DrawLineWorld(TDrawingOutput& out, double x1, double y1, double x2, double y2) {
  TDevicePosition a;
  TDevicePosition b;
  QPainter* canvas = out.OutputCanvas();
  if (!canvas || !out.WorldRectToDevice(x1, y1, x2, y2, a, b)) return;
  // World shapes take off the stored ControlOriginX and ControlOriginY, whereas device shapes ask
  // ControlScreenOrigin().
  canvas->drawLine(a.X - out.ControlOriginX, a.Y - out.ControlOriginY, b.X - out.ControlOriginX,
                   b.Y - out.ControlOriginY);
}

void DrawLineDevice(TDrawingOutput& out, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  QPainter* canvas = out.OutputCanvas();
  if (!canvas) return;
  const TDevicePosition o = out.ControlScreenOrigin();
  canvas->drawLine(x1 - o.X, y1 - o.Y, x2 - o.X, y2 - o.Y);
}

void DrawEllipseWorld(TDrawingOutput& out, double cx, double cy, double rx, double ry) {
  QPainter* canvas = out.OutputCanvas();
  TDevicePosition centre;
  TDevicePosition d0;
  TDevicePosition d1;
  if (!canvas || !out.WorldToDevice(cx, cy, centre.X, centre.Y) || !out.WorldRectToDevice(0, 0, rx, ry, d0, d1))
    return;
  // The distance between the converted points (0, 0) and (rx, ry) cancels the offset of the world
  // window. If they land at (100, 200) and (130, 160), the radii are 30 and 40; abs is needed
  // because an axis may run the other way on the device.
  const std::int32_t radiusX = std::abs(d1.X - d0.X);
  const std::int32_t radiusY = std::abs(d1.Y - d0.Y);
  const std::int32_t x = centre.X - out.ControlOriginX;
  const std::int32_t y = centre.Y - out.ControlOriginY;
  canvas->drawEllipse(EdgeExclusiveBox(x - radiusX, y - radiusY, x + radiusX, y + radiusY));
}

void DrawRectDevice(TDrawingOutput& out, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    bool filled) {
  QPainter* canvas = out.OutputCanvas();
  if (!canvas) return;
  const TDevicePosition o = out.ControlScreenOrigin();
  if (filled) {
    const std::int32_t left = std::min(x1, x2) - o.X;
    const std::int32_t top = std::min(y1, y2) - o.Y;
    const std::int32_t right = std::max(x1, x2) - o.X;
    const std::int32_t bottom = std::max(y1, y2) - o.Y;
    // Equal edges would give a width or height of -1, so such a box draws nothing.
    if (right > left && bottom > top) canvas->drawRect(EdgeExclusiveBox(left, top, right, bottom));
    return;
  }
  // drawPolyline neither closes nor fills, so the first corner is repeated and the brush stays
  // unused. The lines run on x2 and y2 themselves, not one pixel inside the larger edge as in the
  // filled box.
  const QPolygon outline({QPoint(x1 - o.X, y1 - o.Y), QPoint(x1 - o.X, y2 - o.Y), QPoint(x2 - o.X, y2 - o.Y),
                          QPoint(x2 - o.X, y1 - o.Y), QPoint(x1 - o.X, y1 - o.Y)});
  canvas->drawPolyline(outline);
}

void DrawMarker(TDrawingOutput& out, std::int32_t x, std::int32_t y, int kind) {
  switch (kind) {
    case 1:
      // Afterwards the width becomes 1, not the caller's former width, so a caller that needs
      // another must set it again.
      out.SetLineWidth(3);
      DrawLineDevice(out, x - 5, y - 5, x + 5, y + 5);
      DrawLineDevice(out, x - 5, y + 5, x + 5, y - 5);
      out.SetLineWidth(1);
      break;
    case 2:
      out.SetLineWidth(3);
      DrawLineDevice(out, x - 5, y, x + 5, y);
      DrawLineDevice(out, x, y - 5, x, y + 5);
      out.SetLineWidth(1);
      break;
    // With a one-pixel pen this covers x - 1 to x, and kind 4 covers x - 5 to x + 4. The outline
    // of kind 5 reaches x + 5. All three use the pen width they find.
    case 3: DrawRectDevice(out, x - 1, y - 1, x + 1, y + 1, true); break;
    case 4: DrawRectDevice(out, x - 5, y - 5, x + 5, y + 5, true); break;
    case 5: DrawRectDevice(out, x - 5, y - 5, x + 5, y + 5, false); break;
    case 8:
      out.SetLineWidth(1);
      DrawLineDevice(out, x - 10, y, x + 10, y);
      DrawLineDevice(out, x, y - 10, x, y + 10);
      DrawLineDevice(out, x - 10, y - 10, x + 10, y + 10);
      DrawLineDevice(out, x - 10, y + 10, x + 10, y - 10);
      break;
    default: break;
  }
}

void DrawScaledTextIndexed(TDrawingOutput& out, std::int32_t x, std::int32_t y, std::int32_t size,
                           std::int32_t height, int foreground, int background, double angle, const std::string& text,
                           const std::string& face) {
  DrawScaledText(out, x, y, size, height, angle, text, face, [&] { out.SetTextColorIndex(foreground, background); });
}

void DrawScaledTextRgb(TDrawingOutput& out, std::int32_t x, std::int32_t y, std::int32_t size, std::int32_t height,
                       std::int32_t foreground, std::int32_t background, double angle, const std::string& text,
                       const std::string& face) {
  DrawScaledText(out, x, y, size, height, angle, text, face, [&] { out.SetTextColorRGB(foreground, background); });
}

void DrawTextQuarterTurn(TDrawingOutput& out, std::int32_t x, std::int32_t y, std::int32_t height, std::int32_t size,
                         int foreground, int background, int quarterTurns, const std::string& text) {
  // Height precedes size in this function but follows it in the one called; both are integers, so
  // the compiler would not notice a swap. The empty face selects DefaultScalableFont.
  DrawScaledTextIndexed(out, x, y, size, height, foreground, background, QuarterTurns(quarterTurns), text, {});
}

void DrawScreenTextIndexed(TDrawingOutput& out, std::int32_t x, std::int32_t y, int foreground, int background,
                           double angle, const std::string& text) {
  DrawScreenText(out, x, y, angle, text, [&] { out.SetTextColorIndex(foreground, background); });
}

void DrawScreenTextRgb(TDrawingOutput& out, std::int32_t x, std::int32_t y, std::int32_t foreground,
                       std::int32_t background, double angle, const std::string& text) {
  DrawScreenText(out, x, y, angle, text, [&] { out.SetTextColorRGB(foreground, background); });
}

void DrawTextIndexed(TDrawingOutput& out, std::int32_t x, std::int32_t y, std::int32_t height, std::int32_t size,
                     int foreground, int background, int quarterTurns, const std::string& text) {
  // Height and size count only while printing: a height of 0 suppresses the printed text but not
  // the screen text.
  if (out.IsPrinting())
    DrawScaledTextIndexed(out, x, y, size, height, foreground, background, QuarterTurns(quarterTurns), text,
                          PrintFontName(out));
  else
    DrawScreenTextIndexed(out, x, y, foreground, background, QuarterTurns(quarterTurns), text);
}

void DrawTextRgb(TDrawingOutput& out, std::int32_t x, std::int32_t y, std::int32_t height, std::int32_t size,
                 std::int32_t foreground, std::int32_t background, int quarterTurns, const std::string& text) {
  if (out.IsPrinting())
    DrawScaledTextRgb(out, x, y, size, height, foreground, background, QuarterTurns(quarterTurns), text,
                      PrintFontName(out));
  else
    DrawScreenTextRgb(out, x, y, foreground, background, QuarterTurns(quarterTurns), text);
}

void FreeMouseTool(const TDrawingOutput& out, std::unique_ptr<TMouseTool>& tool) {
  if (!tool || out.IsPrinting()) return;
  // If Finish throws, reset is not reached and the caller still owns the tool.
  tool->Finish();
  tool.reset();
}

bool MouseToolEvent(const TDrawingOutput& out, std::int32_t x, std::int32_t y, int kind, TMouseTool* tool) {
  if (!tool || out.IsPrinting()) return false;
  try {
    return tool->MouseEvent(x, y, kind);
  } catch (...) {
    return false;
  }
}

}  // namespace zo
