#pragma once
// The drawing output: the one process-wide state through which all 2-D
// drawing goes (rulers and cross-hair, the polar diagram, scene labels,
// report pictures). It keeps the current output device (screen, printer or
// bitmap) with one painter and one control per device, the program palette,
// the current pen, brush and text font, and the world window.
//
// Drawings are made for the black screen background: on printer and bitmap
// output black and white change places, so they come out dark on white paper.
// Colours are Windows colour values (see app/geometry/ProgramPalette.h).

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/GrDeviceBlock.h"
#include "app/geometry/ProgramPalette.h"
#include "app/geometry/ScreenClasses.h"
#include "app/geometry/WorldWindow.h"

class QPainter;
class QWidget;

namespace zo {

// The arguments of SelectTextFont. Heights and widths are device pixels as
// the drawings and sheets give them: a positive height is the cell height, a
// negative one the character height, 0 a default; width 0 keeps the face's
// own proportions. Escapement and orientation are tenths of a degree.
struct TFontRequest {
  std::int32_t Size = 0;
  std::int32_t Height = 0;
  std::int32_t Escapement = 0;
  std::int32_t Orientation = 0;
  std::int32_t Weight = 400;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  std::uint8_t CharSet = 0;
  std::uint8_t OutPrecision = 0;
  std::uint8_t ClipPrecision = 0;
  std::uint8_t Quality = 0;
  std::uint8_t PitchAndFamily = 0;
  std::string Face;
};

// The installed face that stands in for a face the data names: "Arial",
// "Tahoma" and "MS Sans Serif" (any case) become the metric-compatible
// "Liberation Sans"; other faces stay.
QString InstalledFontFamily(const std::string& face);

// The Qt font of a logical font request, in its installed face.
QFont FontOfRequest(const TFontRequest& request);

// A Windows colour value as a Qt colour.
QColor ColorOfValue(std::int32_t color);

struct TTextExtent {
  std::int32_t Height = 0;
  std::int32_t Width = 0;
};

class TDrawingOutput {
 public:
  // Output device and painters. A painter is bound, never owned.
  void SetOutputDevice(std::uint8_t device);
  // While a print is active the bitmap device reads back as the printer.
  std::uint8_t GetOutputDevice();
  bool IsPrinting() const { return PrintTarget && PrintActive; }
  bool IsPrintTarget() const { return PrintTarget; }
  bool IsBitmapOutput() { return GetOutputDevice() == kBitmapDevice; }
  QPainter* OutputCanvas() const;
  // Binds a painter and its control to the current device; nullptr unbinds.
  // On the bitmap the painter's device gives the bitmap's size and resolution.
  void SetOutputCanvas(QPainter* canvas, QWidget* control);
  // Binds a report page while the printer is the current device; `printable`
  // is the printable rectangle in page pixels.
  void SetPrinterOutput(QPainter* canvas, const TPrintableRect& printable);

  // Palette: both tables are made by the graphics start-up (InitPalettes).
  void InitPalettes();
  std::int32_t ColorOfIndex(int index) const;
  std::int32_t ColorComponentsOfIndex(int index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const;
  int MapColorIndexForOutput(int index, bool force);
  std::int32_t MapRgbForOutput(std::int32_t color, bool force);

  // Pens, brushes, fills and line styles. The setters do nothing without a
  // bound painter.
  void SetPenColorIndex(int index);
  void SetPenColorRgb(std::int32_t color);
  void SetBrushColorIndex(int index);
  void SetBrushColorRgb(std::int32_t color);
  void SetColorIndex(int index);
  void SetLineColorIndex(int index) { SetPenColorIndex(index); }
  // Styles 2 backward diagonal, 3 cross, 4 diagonal cross, 5 forward
  // diagonal, 6 horizontal, 100..103 patterns, others solid; a background
  // index of 0 or more fills the gaps of hatches, else they stay transparent.
  void SetFillStyle(int style, int backgroundIndex);
  void SetTransparentBackground(int value);
  // Styles 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, others solid.
  void SetLineStyle(int style, int backgroundIndex);
  void SetLineWidth(std::int32_t width);

  // Texts.
  void SelectTextFont(const TFontRequest& request);
  void SetTextColorIndex(int foregroundIndex, int backgroundIndex);
  void SetTextColorRGB(std::int32_t foreground, std::int32_t background);
  // Extent of a text in the current font, measured for the screen.
  TTextExtent TextExtentOf(const std::string& text) const;
  // Extent of the first `length` characters (at most 255) in `font`.
  static TTextExtent MeasureText(const std::string& text, int length, const QFont& font);
  // Writes a text with its lower-left corner at the client point (x, y), in
  // the current font, text colour and background, turned by the escapement.
  void WriteText(std::int32_t x, std::int32_t y, const std::string& text);

  // Origins and rectangles.
  TDevicePosition ControlScreenOrigin() const;
  // A client point of the output control as a device point.
  TDevicePosition ClientToScreenPoint(std::int32_t x, std::int32_t y) const;
  TDevicePosition OutputDeviceOrigin() const;
  TDeviceRect OutputClientRect() const;
  TDeviceRect OutputScreenRect() const;

  // World window and conversions (see app/geometry/WorldWindow.h).
  bool SetWorldWindow(double x1, double y1, double x2, double y2);
  bool WorldToDevice(double x, double y, std::int32_t& deviceX, std::int32_t& deviceY) const;
  void DeviceToWorld(std::int32_t deviceX, std::int32_t deviceY, double& x, double& y) const;
  bool WorldRectToDevice(double x1, double y1, double x2, double y2, TDevicePosition& first,
                         TDevicePosition& second) const;
  bool NormalizedToDevice(double nx, double ny, std::int32_t& deviceX, std::int32_t& deviceY) const;
  void DeviceToNormalized(std::int32_t deviceX, std::int32_t deviceY, double& nx, double& ny) const;
  bool WorldToNormalized(double x, double y, double& nx, double& ny) const;
  bool NormalizedToWorld(double nx, double ny, double& x, double& y) const;
  // Both corners, the first first; false as soon as one fails.
  bool WorldRectToNormalized(double x1, double y1, double x2, double y2, double& nx1, double& ny1, double& nx2,
                             double& ny2) const;
  void DeviceRectToNormalized(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, double& nx1,
                              double& ny1, double& nx2, double& ny2) const;

  // Sizes: text cells and lines in device pixels, pixels in points.
  std::int32_t CharsToDeviceWidth(double chars) const;
  std::int32_t LinesToDeviceHeight(double lines) const;
  TDevicePosition ScreenToBitmapPixels(std::int32_t w, std::int32_t h) const;
  void OutputPixelsToPoints(std::int32_t w, std::int32_t h, double& pointsAcross, double& pointsDown) const;

  // --- state ---
  std::uint8_t OutputDevice = kScreenDevice;
  std::int32_t ControlOriginX = 0, ControlOriginY = 0;
  QPointer<QWidget> ScreenControl, BitmapControl;
  QPainter* ScreenCanvas = nullptr;
  QPainter* PrinterCanvas = nullptr;
  QPainter* BitmapCanvas = nullptr;
  std::optional<TLogicalPalette> ScreenPaletteTable, PrintPaletteTable;
  std::int32_t BitmapLeft = 0, BitmapTop = 0, BitmapWidth = 0, BitmapHeight = 0, BitmapDpi = 96;
  bool PrintTarget = false;
  bool PrintActive = false;
  TPrintableRect PrintableRect;
  std::int32_t PrinterWidth = 0, PrinterHeight = 0;
  TPrinterMapping Printer;  // with PrinterLeft and PrinterTop

  std::int32_t PenColor = -1;
  std::uint8_t PenStyle = 0;  // TPenDash
  std::int32_t PenWidth = 1;
  std::int32_t BrushColor = -1;
  std::int32_t FillCode = 1;
  bool OpaqueBackground = false;  // hatch gaps, dash gaps
  std::int32_t BackgroundColor = 0;

  TWorldWindow World;

  std::int32_t TextColorIndex = -1;
  std::int32_t TextColor = 0;
  std::int32_t TextBackColor = -1;
  bool TextOpaque = false;  // text drawn on its background box
  std::optional<TFontRequest> FontRequest;  // the last effective SelectTextFont
  QFont Font;                               // the font made from it

  // Palette indexes of the named colours, filled at graphics start-up.
  std::array<std::int32_t, 60> ColorSlots{};
  std::int32_t DefaultDrawingIndex = 19;

  // Screen metrics of the graphics start-up and the window owning the drawing.
  TScreenMetrics Screen;
  QPointer<QWidget> GrWindow;
  // Set once the one-time steps of the graphics start-up have run.
  bool GraphicsTablesReady = false;
  // The control fonts: normal, bold italic underlined, and a second normal.
  std::array<QFont, 3> ControlFonts;
  // Device limits of clipped drawing: the lower one and the upper ones.
  std::int32_t DrawingLimitMin = -5000, DrawingLimitMaxX = 0, DrawingLimitMaxY = 0;

  // Face of the scalable font while printing, and of the scalable routines
  // when a caller names none.
  std::string TextFontName = "Arial";
  std::string DefaultScalableFont = "Arial";

 private:
  bool OnPaper() { return GetOutputDevice() != kScreenDevice; }
  const TLogicalPalette* ActivePalette() const;
  TOutputSpace Space() const;
  void ApplyPenColor(std::int32_t color);
  void ApplyBrushColor(std::int32_t color);
  void SetGapBackground(int backgroundIndex);
};

// The drawing output of the run.
TDrawingOutput& GrState();

}  // namespace zo
