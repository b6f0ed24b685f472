/*
 * Routes drawing to the screen, a printer page or a bitmap, as OutputDevice selects, and keeps the
 * pen, brush, text and coordinate state for it. The device has to be chosen before a canvas is
 * attached, since the canvas goes into the slot of the current device. Colour setters map an index
 * or RGB value for the output and remember the result in PenColor or BrushColor, from which later
 * style and width changes rebuild the pen or brush. The coordinate methods pass the stored world
 * window, sizes and printer mapping to the free conversion functions.
 */
#include "app/gui/DrawingOutput.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "app/AppSettings.h"
#include "app/geometry/FillStyles.h"

namespace zo {
namespace {

// Dash patterns of the thin pens, in pixels, at the lengths the drawings and
// sheets are drawn for.
QList<qreal> DashPattern(TPenDash dash) {
  // Qt counts dash lengths in pen widths. ApplyPenColor uses these for widths up to 1, where a
  // unit is one pixel: {18, 6} draws 18 pixels and skips 6.
  switch (dash) {
    case TPenDash::Dash: return {18, 6};
    case TPenDash::Dot: return {3, 3};
    case TPenDash::DashDot: return {9, 6, 3, 6};
    case TPenDash::DashDotDot: return {9, 3, 3, 3, 3, 3};
    case TPenDash::Solid: break;
  }
  return {};
}

Qt::BrushStyle HatchStyle(TBrushKind kind) {
  switch (kind) {
    case TBrushKind::Horizontal: return Qt::HorPattern;
    case TBrushKind::ForwardDiagonal: return Qt::FDiagPattern;
    case TBrushKind::BackwardDiagonal: return Qt::BDiagPattern;
    case TBrushKind::Cross: return Qt::CrossPattern;
    case TBrushKind::DiagonalCross: return Qt::DiagCrossPattern;
    case TBrushKind::Solid:
    case TBrushKind::Pattern: break;
  }
  // Solid and Pattern both end here, but ApplyBrushColor sends Pattern to PatternBitmap before it
  // asks for a hatch.
  return Qt::SolidPattern;
}

// The pattern bitmap as a brush mask: its black pixels take the brush colour,
// its white ones the background.
QBitmap PatternBitmap(std::int32_t fillCode) {
  std::array<uchar, 8> bits{};
  const auto rows = PatternRows(fillCode);
  // A set bit takes the brush colour, while the rows hold black as 0, hence the inversion: a row
  // of 0x7F becomes 0x80, one drawn pixel at the left.
  for (std::size_t i = 0; i < rows.size(); ++i) bits[i] = static_cast<uchar>(~rows[i]);
  return QBitmap::fromData(QSize(8, 8), bits.data(), QImage::Format_Mono);
}

bool SameFont(const TFontRequest& a, const TFontRequest& b) {
  return a.Face == b.Face && a.Size == b.Size && a.Height == b.Height && a.Escapement == b.Escapement &&
         a.Orientation == b.Orientation && a.Weight == b.Weight && a.Italic == b.Italic &&
         a.Underline == b.Underline && a.StrikeOut == b.StrikeOut;
}

TDevicePosition ToPosition(QPoint p) { return {p.x(), p.y()}; }

// Gives 0 for a value that is not finite or lies beyond 32 bits, so the callers need no check of
// their own.
std::int32_t Rounded(double value) {
  std::int32_t result = 0;
  return RoundToInt32(value, result) ? result : 0;
}

}  // namespace

// Liberation Sans has the advance widths of Arial, so text laid out for Arial keeps its length.
// Any face not listed goes to Qt under its own name.
QString InstalledFontFamily(const std::string& face) {
  const QString name = QString::fromStdString(face);
  for (const char* windowsFace : {"Arial", "Tahoma", "MS Sans Serif"})
    if (name.compare(QLatin1String(windowsFace), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
  return name;
}

QFont FontOfRequest(const TFontRequest& r) {
  QFont font(InstalledFontFamily(r.Face));
  // A negative height is the character height without the cell's extra leading, which is what
  // setPixelSize expects. A height of 0 takes neither branch and keeps Qt's default size.
  if (r.Height < 0) {
    font.setPixelSize(-r.Height);
  } else if (r.Height > 0) {
    // A positive height is the whole cell: ascent plus descent.
    font.setPixelSize(r.Height);
    // One proportional correction: if Height 20 first gives a cell of 23 pixels, the font is set
    // again at 20 * 20 / 23, rounded to 17.
    const int cell = QFontMetrics(font).height();
    if (cell > 0 && cell != r.Height)
      font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(r.Height) * r.Height / cell))));
  }
  if (r.Size > 0) {
    // Size is the wanted average character width and stretch a percentage: Size 6 against a
    // natural average of 8 gives 75. This has to follow the height step, because the average
    // depends on the final pixel size.
    const int average = QFontMetrics(font).averageCharWidth();
    if (average > 0) font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * r.Size / average)), 1, 4000));
  }
  // A weight of 0 or less counts as normal, 400; the others are held to the range Qt accepts.
  font.setWeight(static_cast<QFont::Weight>(r.Weight <= 0 ? 400 : std::clamp(r.Weight, 1, 1000)));
  font.setItalic(r.Italic);
  font.setUnderline(r.Underline);
  font.setStrikeOut(r.StrikeOut);
  return font;
}

// Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. Bits above the lowest
// 24 are ignored.
QColor ColorOfValue(std::int32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

void TDrawingOutput::SetOutputDevice(std::uint8_t device) {
  OutputDevice = device;
  // Selecting the bitmap touches neither flag, so after printing ActivePalette goes on using the
  // print table there.
  if (device == kScreenDevice) PrintTarget = PrintActive = false;
  if (device == kPrinterDevice) PrintTarget = PrintActive = true;
}

std::uint8_t TDrawingOutput::GetOutputDevice() {
  // While IsPrinting() answers true, the query itself switches the output to the printer, print
  // flags included.
  if (IsPrinting()) SetOutputDevice(kPrinterDevice);
  return OutputDevice;
}

QPainter* TDrawingOutput::OutputCanvas() const {
  switch (OutputDevice) {
    case kScreenDevice: return ScreenCanvas;
    case kPrinterDevice: return PrinterCanvas;
    case kBitmapDevice: return BitmapCanvas;
    default: return nullptr;
  }
}

// A null canvas is stored too, which detaches the device, while the bitmap size and the control
// origin keep their last values. The control is ignored for the printer.
void TDrawingOutput::SetOutputCanvas(QPainter* canvas, QWidget* control) {
  switch (OutputDevice) {
    case kScreenDevice:
      ScreenControl = control;
      ScreenCanvas = canvas;
      break;
    case kPrinterDevice:
      PrinterCanvas = canvas;
      break;
    case kBitmapDevice:
      BitmapControl = control;
      BitmapCanvas = canvas;
      if (canvas && canvas->device()) {
        const QPaintDevice* bitmap = canvas->device();
        BitmapLeft = BitmapTop = 0;
        BitmapWidth = bitmap->width();
        BitmapHeight = bitmap->height();
        BitmapDpi = bitmap->logicalDpiX();
      }
      break;
    default:
      return;
  }
  if (!canvas) return;
  const TDevicePosition origin = ControlScreenOrigin();
  ControlOriginX = origin.X;
  ControlOriginY = origin.Y;
}

void TDrawingOutput::SetPrinterOutput(QPainter* canvas, const TPrintableRect& printable) {
  if (OutputDevice != kPrinterDevice) return;
  PrinterCanvas = canvas;
  if (!canvas) return;
  PrintableRect = printable;
  GrDevice().PrintableRect = printable;
  Printer.PrinterLeft = printable.Left;
  Printer.PrinterTop = printable.Top;
  PrinterWidth = printable.Right - printable.Left;
  PrinterHeight = printable.Bottom - printable.Top;
  // Screen and page pixels in the ratio of their resolutions.
  const double screenDpiX = GrDevice().ScreenDpiX > 0 ? GrDevice().ScreenDpiX : 96.0;
  const double screenDpiY = GrDevice().ScreenDpiY > 0 ? GrDevice().ScreenDpiY : 96.0;
  const QPaintDevice* page = canvas->device();
  const double pageDpiX = page && page->logicalDpiX() > 0 ? page->logicalDpiX() : screenDpiX;
  const double pageDpiY = page && page->logicalDpiY() > 0 ? page->logicalDpiY() : screenDpiY;
  // At 96 dpi on the screen and 600 on the page, one screen pixel becomes 6.25 page pixels and one
  // page pixel 0.16 screen pixels. The fallbacks above keep both divisors above zero; a page
  // without a resolution gets the ratio 1.
  Printer.ScreenToPrinterX = pageDpiX / screenDpiX;
  Printer.ScreenToPrinterY = pageDpiY / screenDpiY;
  Printer.PrinterToScreenX = screenDpiX / pageDpiX;
  Printer.PrinterToScreenY = screenDpiY / pageDpiY;
  Printer.PrinterOffsetX = Printer.PrinterOffsetY = 0;
  // Clears the origin that a screen control may have left behind.
  ControlOriginX = ControlOriginY = 0;
}

void TDrawingOutput::InitPalettes() {
  ScreenPaletteTable = CreateProgramPalette();
  PrintPaletteTable = CreateProgramPalette();
}

// PrintTarget, not OutputDevice, picks the table, and an empty table gives nullptr.
const TLogicalPalette* TDrawingOutput::ActivePalette() const {
  const auto& table = PrintTarget ? PrintPaletteTable : ScreenPaletteTable;
  return table ? &*table : nullptr;
}

std::int32_t TDrawingOutput::ColorOfIndex(int index) const {
  return zo::ColorOfIndex(ActivePalette(), OutputDevice, index);
}

std::int32_t TDrawingOutput::ColorComponentsOfIndex(int index, std::uint8_t& red, std::uint8_t& green,
                                                    std::uint8_t& blue) const {
  return zo::ColorComponentsOfIndex(ActivePalette(), index, red, green, blue);
}

// The black/white exchange is made on paper or when the caller forces it; the colour setters of
// this class pass false and so follow OnPaper() alone.
int TDrawingOutput::MapColorIndexForOutput(int index, bool force) {
  return zo::MapColorIndexForOutput(index, force || OnPaper());
}

std::int32_t TDrawingOutput::MapRgbForOutput(std::int32_t color, bool force) {
  return zo::MapRgbForOutput(color, force || OnPaper());
}

// Expects a colour already mapped for the output, since SetLineStyle and SetLineWidth hand the
// stored PenColor back in. Without a canvas nothing is stored.
void TDrawingOutput::ApplyPenColor(std::int32_t color) {
  QPainter* canvas = OutputCanvas();
  if (!canvas) return;
  if (PenWidth < 0) PenWidth = 1;
  PenColor = color;
  QPen pen(ColorOfValue(color));
  pen.setWidth(PenWidth);
  // Flat caps keep the dashes of a thin pen at their pattern length; a round or square cap would
  // run into the gaps.
  pen.setCapStyle(PenWidth > 1 ? Qt::RoundCap : Qt::FlatCap);
  pen.setJoinStyle(PenWidth > 1 ? Qt::RoundJoin : Qt::MiterJoin);
  // Dashes exist for thin pens only; a wider dashed pen draws solid.
  const auto dash = static_cast<TPenDash>(PenStyle);
  if (dash != TPenDash::Solid && PenWidth <= 1) pen.setDashPattern(DashPattern(dash));
  canvas->setPen(pen);
}

void TDrawingOutput::ApplyBrushColor(std::int32_t color) {
  QPainter* canvas = OutputCanvas();
  if (!canvas) return;
  // A negative code counts as unset and becomes 1 before the kind and the pattern are derived from
  // it.
  if (FillCode < 0) FillCode = 1;
  BrushColor = color;
  const TBrushKind kind = BrushKindOfFillCode(FillCode);
  if (kind == TBrushKind::Pattern)
    canvas->setBrush(QBrush(ColorOfValue(color), PatternBitmap(FillCode)));
  else
    canvas->setBrush(QBrush(ColorOfValue(color), HatchStyle(kind)));
}

void TDrawingOutput::SetPenColorIndex(int index) {
  ApplyPenColor(ColorOfIndex(MapColorIndexForOutput(index, false)));
}

void TDrawingOutput::SetPenColorRgb(std::int32_t color) {
  color = MapRgbForOutput(color, false);
  // A negative result leaves both the pen and the stored PenColor as they were, unlike the brush
  // setter, which forgets its colour.
  if (color >= 0) ApplyPenColor(color);
}

void TDrawingOutput::SetBrushColorIndex(int index) {
  ApplyBrushColor(ColorOfIndex(MapColorIndexForOutput(index, false)));
}

void TDrawingOutput::SetBrushColorRgb(std::int32_t color) {
  color = MapRgbForOutput(color, false);
  if (color < 0) {
    // With no colour held, SetFillStyle changes only the code. The brush already on the painter
    // stays in use.
    BrushColor = -1;
    return;
  }
  ApplyBrushColor(color);
}

void TDrawingOutput::SetColorIndex(int index) {
  SetPenColorIndex(index);
  SetBrushColorIndex(index);
}

void TDrawingOutput::SetGapBackground(int backgroundIndex) {
  QPainter* canvas = OutputCanvas();
  if (!canvas) return;
  OpaqueBackground = backgroundIndex >= 0;
  // The index is resolved to its colour first and then mapped as RGB. A negative index stores the
  // mapping of 0, which transparent mode does not paint into gaps.
  BackgroundColor = MapRgbForOutput(OpaqueBackground ? ColorOfIndex(backgroundIndex) : 0, false);
  canvas->setBackground(ColorOfValue(BackgroundColor));
  canvas->setBackgroundMode(OpaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
}

// The stored brush and pen colours have had their black/white exchange
// already: re-applying them must not exchange them a second time.
void TDrawingOutput::SetFillStyle(int style, int backgroundIndex) {
  FillCode = FillCodeOfStyle(style);
  // ApplyBrushColor reads FillCode, so the new code has to be stored first. With no colour held,
  // the code waits for the next brush setter.
  if (BrushColor >= 0) ApplyBrushColor(BrushColor);
  SetGapBackground(backgroundIndex);
}

void TDrawingOutput::SetTransparentBackground(int value) {
  QPainter* canvas = OutputCanvas();
  if (!canvas) return;
  OpaqueBackground = value >= 0;
  // Only the painter loses its brush; BrushColor is kept, so a later SetFillStyle brings the fill
  // back.
  if (!OpaqueBackground) canvas->setBrush(Qt::NoBrush);
  canvas->setBackgroundMode(OpaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
}

void TDrawingOutput::SetLineStyle(int style, int backgroundIndex) {
  const TPenDash dash = PenDashOfLineStyle(style);
  // Stored before the pen is rebuilt, because ApplyPenColor takes the dash pattern from PenStyle.
  PenStyle = static_cast<std::uint8_t>(dash);
  const std::int32_t previous = PenColor;
  PenColor = -1;
  if (previous >= 0) ApplyPenColor(previous);
  // A solid line has no gaps, so the background set earlier is left alone.
  if (dash != TPenDash::Solid) SetGapBackground(backgroundIndex);
}

void TDrawingOutput::SetLineWidth(std::int32_t width) {
  // An unchanged width needs no new pen. A width above 1 draws a dashed pen solid but keeps
  // PenStyle, so going back to 1 brings the dashes back.
  if (width == PenWidth) return;
  PenWidth = width;
  if (PenColor >= 0) ApplyPenColor(PenColor);
}

void TDrawingOutput::SelectTextFont(const TFontRequest& request) {
  // Building a font can measure it twice, so an equal request keeps the current one. The font
  // reaches the painter only in WriteText.
  if (FontRequest && SameFont(*FontRequest, request)) return;
  FontRequest = request;
  Font = FontOfRequest(request);
}

void TDrawingOutput::SetTextColorIndex(int foregroundIndex, int backgroundIndex) {
  const int foreground = MapColorIndexForOutput(foregroundIndex, false);
  // Below -1 the call only clears the two stored values; -1 selects text without a box, and 0 or
  // more a box in that colour.
  if (backgroundIndex < -1) {
    TextColorIndex = -1;
    TextBackColor = -1;
    return;
  }
  QPainter* canvas = OutputCanvas();
  if (!canvas) return;
  TextColor = ColorOfIndex(foreground);
  TextColorIndex = foreground;
  TextOpaque = backgroundIndex >= 0;
  if (TextOpaque) {
    SetBrushColorIndex(backgroundIndex);  // the brush setter makes the exchange itself
    // Read back after the setter, because BrushColor then holds the colour as exchanged for the
    // output. The painter's brush has changed as well.
    TextBackColor = BrushColor;
  } else {
    canvas->setBrush(Qt::NoBrush);
    TextBackColor = -1;
  }
}

void TDrawingOutput::SetTextColorRGB(std::int32_t foreground, std::int32_t background) {
  if (foreground < 0 || background < -1) {
    TextColorIndex = -1;
    TextBackColor = -1;
    return;
  }
  QPainter* canvas = OutputCanvas();
  if (!canvas) return;
  TextColor = MapRgbForOutput(foreground, false);
  TextOpaque = background >= 0;
  if (TextOpaque) {
    SetBrushColorRgb(background);
    // BrushColor is -1 if the mapping rejected the background; WriteText then fills no box
    // although TextOpaque is set.
    TextBackColor = BrushColor;
  } else {
    canvas->setBrush(Qt::NoBrush);
    TextBackColor = -1;
  }
}

TTextExtent TDrawingOutput::TextExtentOf(const std::string& text) const {
  // No paint device is given, so these are screen metrics whichever output is current, whereas
  // WriteText measures for its canvas.
  const QFontMetrics metrics(Font);
  return {metrics.height(), metrics.horizontalAdvance(QString::fromStdString(text))};
}

TTextExtent TDrawingOutput::MeasureText(const std::string& text, int length, const QFont& font) {
  const QString all = QString::fromStdString(text);
  // Counts UTF-16 units of the converted text, not bytes of the string. A length of 300 is cut to
  // 255, a negative one becomes 0, and one past the end measures the whole text.
  const int count = std::clamp(length, 0, 255);
  const QFontMetrics metrics(font);
  return {metrics.height(), metrics.horizontalAdvance(all.left(count))};
}

void TDrawingOutput::WriteText(std::int32_t x, std::int32_t y, const std::string& text) {
  QPainter* canvas = OutputCanvas();
  if (!canvas) return;
  const QString line = QString::fromStdString(text);
  // The font, pen, shift and rotation set below are for this one line; restore gives the painter
  // its earlier state back.
  canvas->save();
  canvas->setFont(Font);
  const QFontMetrics metrics(Font, canvas->device());
  canvas->translate(x, y);
  // Escapement is in tenths of a degree counterclockwise while Qt rotates clockwise, hence the
  // sign: 900 makes the text read upward. It follows the translation so that the text turns about
  // (x, y).
  if (FontRequest && FontRequest->Escapement != 0) canvas->rotate(-FontRequest->Escapement / 10.0);
  if (TextOpaque && TextBackColor >= 0)
    canvas->fillRect(QRect(0, -metrics.height(), metrics.horizontalAdvance(line), metrics.height()),
                     ColorOfValue(TextBackColor));
  canvas->setPen(ColorOfValue(TextColor));
  // (x, y) is the lower-left corner of the text cell, not the baseline. With a height of 16 and a
  // descent of 3, the box covers the 16 pixels above y and the baseline lies 3 above y.
  canvas->drawText(0, -metrics.descent(), line);
  canvas->restore();
}

TDevicePosition TDrawingOutput::ControlScreenOrigin() const {
  // The origin is (0, 0) for the printer and the bitmap, so ClientToScreenPoint returns its input
  // unchanged there.
  if (OutputDevice != kScreenDevice || !ScreenControl) return {};
  return ToPosition(ScreenControl->mapToGlobal(QPoint(0, 0)));
}

TDevicePosition TDrawingOutput::ClientToScreenPoint(std::int32_t x, std::int32_t y) const {
  const TDevicePosition o = ControlScreenOrigin();
  return {x + o.X, y + o.Y};
}

TDevicePosition TDrawingOutput::OutputDeviceOrigin() const {
  switch (OutputDevice) {
    case kScreenDevice: return ScreenControl ? ToPosition(ScreenControl->mapToGlobal(QPoint(0, 0))) : TDevicePosition{};
    case kPrinterDevice: return {PrintableRect.Left, PrintableRect.Top};
    default: return {};
  }
}

TDeviceRect TDrawingOutput::OutputClientRect() const {
  switch (OutputDevice) {
    case kScreenDevice:
      if (ScreenControl && ScreenCanvas) return {0, 0, ScreenControl->width(), ScreenControl->height()};
      // Without both a control and a canvas, the frame of GrWindow stands in, at its own position
      // instead of (0, 0).
      if (GrWindow) {
        const QRect frame = GrWindow->frameGeometry();
        return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
      }
      return {};
    case kPrinterDevice: return {PrintableRect.Left, PrintableRect.Top, PrintableRect.Right, PrintableRect.Bottom};
    case kBitmapDevice: return {0, 0, BitmapWidth - 1, BitmapHeight - 1};
    default: return {};
  }
}

TDeviceRect TDrawingOutput::OutputScreenRect() const {
  TDeviceRect r = OutputClientRect();
  if (ScreenControl) {
    const QPoint origin = ScreenControl->mapToGlobal(QPoint(0, 0));
    r = {r.Left + origin.x(), r.Top + origin.y(), r.Right + origin.x(), r.Bottom + origin.y()};
  }
  return r;
}

bool TDrawingOutput::SetWorldWindow(double x1, double y1, double x2, double y2) {
  TDeviceRect drawable;
  switch (OutputDevice) {
    case kScreenDevice: {
      if (!ScreenControl) return false;
      // On the screen the rectangle starts at the control's position on the desktop, so device
      // pixels include that position. Without a control the call fails before World is touched.
      const QPoint origin = ScreenControl->mapToGlobal(QPoint(0, 0));
      drawable = {origin.x(), origin.y(), origin.x() + ScreenControl->width(), origin.y() + ScreenControl->height()};
      break;
    }
    case kPrinterDevice:
      drawable = OutputClientRect();
      break;
    case kBitmapDevice:
      drawable = {BitmapLeft, BitmapTop, BitmapLeft + BitmapWidth - 1, BitmapTop + BitmapHeight - 1};
      break;
    default:
      return false;
  }
  return zo::SetWorldWindow(World, drawable, OutputDeviceOrigin(), x1, y1, x2, y2);
}

bool TDrawingOutput::WorldToDevice(double x, double y, std::int32_t& deviceX, std::int32_t& deviceY) const {
  return zo::WorldToDevice(World, x, y, deviceX, deviceY);
}

void TDrawingOutput::DeviceToWorld(std::int32_t deviceX, std::int32_t deviceY, double& x, double& y) const {
  // Passes the origin as it is now, not as it was in SetWorldWindow, so a control moved since then
  // is taken into account.
  zo::DeviceToWorld(World, OutputDeviceOrigin(), deviceX, deviceY, x, y);
}

bool TDrawingOutput::WorldRectToDevice(double x1, double y1, double x2, double y2, TDevicePosition& first,
                                       TDevicePosition& second) const {
  return zo::WorldRectToDevice(World, x1, y1, x2, y2, first, second);
}

TOutputSpace TDrawingOutput::Space() const {
  // The values follow the field order of TOutputSpace; two sizes swapped here would still compile.
  return {OutputDevice, Screen.ScreenWidth, Screen.ScreenHeight, BitmapWidth, BitmapHeight, Printer};
}

bool TDrawingOutput::NormalizedToDevice(double nx, double ny, std::int32_t& deviceX, std::int32_t& deviceY) const {
  return zo::NormalizedToDevice(Space(), nx, ny, deviceX, deviceY);
}

void TDrawingOutput::DeviceToNormalized(std::int32_t deviceX, std::int32_t deviceY, double& nx, double& ny) const {
  zo::DeviceToNormalized(Space(), deviceX, deviceY, nx, ny);
}

bool TDrawingOutput::WorldToNormalized(double x, double y, double& nx, double& ny) const {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  // The way through whole device pixels limits the result to pixel steps, and a point beyond the
  // device limit fails with nx and ny untouched.
  if (!WorldToDevice(x, y, X, Y)) return false;
  DeviceToNormalized(X, Y, nx, ny);
  return true;
}

bool TDrawingOutput::NormalizedToWorld(double nx, double ny, double& x, double& y) const {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  // An unknown device answers true without output, so X and Y keep their 0 and pixel (0, 0) is
  // converted.
  if (!NormalizedToDevice(nx, ny, X, Y)) return false;
  DeviceToWorld(X, Y, x, y);
  return true;
}

bool TDrawingOutput::WorldRectToNormalized(double x1, double y1, double x2, double y2, double& nx1, double& ny1,
                                           double& nx2, double& ny2) const {
  // When only the second corner fails, nx1 and ny1 have already been written.
  return WorldToNormalized(x1, y1, nx1, ny1) && WorldToNormalized(x2, y2, nx2, ny2);
}

void TDrawingOutput::DeviceRectToNormalized(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                            double& nx1, double& ny1, double& nx2, double& ny2) const {
  DeviceToNormalized(x1, y1, nx1, ny1);
  DeviceToNormalized(x2, y2, nx2, ny2);
}

std::int32_t TDrawingOutput::CharsToDeviceWidth(double chars) const {
  const double cell = AppSettings().Interface.TextWidthGlb;
  // Rounding to whole screen pixels comes before the scaling to another device. Ten characters at
  // a cell width of 12 give 96 pixels on the screen, but 66 as the input of the printer
  // conversion.
  switch (OutputDevice) {
    case kScreenDevice: return Rounded(chars * cell * 0.8);
    case kPrinterDevice: return ScreenToPrinterPixels(GrDevice(), Rounded(chars * cell * 0.55), 0).X;
    case kBitmapDevice: return ScreenToBitmapPixels(Rounded(chars * cell * 0.8), 0).X;
    default: return 0;
  }
}

std::int32_t TDrawingOutput::LinesToDeviceHeight(double lines) const {
  const double cell = AppSettings().Interface.TextHeightGlb;
  // The printer takes the full cell, the screen and bitmap 0.92 of it: 5 lines at a cell height of
  // 20 give 100 and 92 pixels before any conversion.
  switch (OutputDevice) {
    case kScreenDevice: return Rounded(lines * cell * 0.92);
    case kPrinterDevice: return ScreenToPrinterPixels(GrDevice(), 0, Rounded(lines * cell)).Y;
    case kBitmapDevice: return ScreenToBitmapPixels(0, Rounded(lines * cell * 0.92)).Y;
    default: return 0;
  }
}

TDevicePosition TDrawingOutput::ScreenToBitmapPixels(std::int32_t w, std::int32_t h) const {
  // Multiplying as double keeps the product from overflowing 32 bits. A width of 480 on a
  // 1920-pixel screen becomes 200 on an 800-pixel bitmap; a screen size of 0 gives 0.
  return {Screen.ScreenWidth == 0 ? 0 : Rounded(double(w) * BitmapWidth / Screen.ScreenWidth),
          Screen.ScreenHeight == 0 ? 0 : Rounded(double(h) * BitmapHeight / Screen.ScreenHeight)};
}

void TDrawingOutput::OutputPixelsToPoints(std::int32_t w, std::int32_t h, double& pointsAcross,
                                          double& pointsDown) const {
  // The sizes stay 0 when there is no screen, no page device or an unknown output, and
  // PixelsToPoints then answers (0, 0).
  double mmX = 0, mmY = 0, pxX = 0, pxY = 0;
  const QPainter* canvas = OutputCanvas();
  switch (OutputDevice) {
    case kScreenDevice:
      if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        mmX = screen->physicalSize().width();
        mmY = screen->physicalSize().height();
        pxX = screen->size().width();
        pxY = screen->size().height();
      }
      break;
    case kPrinterDevice:
      if (canvas && canvas->device()) {
        mmX = canvas->device()->widthMM();
        mmY = canvas->device()->heightMM();
        pxX = canvas->device()->width();
        pxY = canvas->device()->height();
      }
      break;
    case kBitmapDevice:
      pxX = BitmapWidth;
      pxY = BitmapHeight;
      if (BitmapDpi > 0) {
        // A bitmap's physical size is derived from its resolution: 800 pixels at 96 dpi are 211.67
        // mm, rounded to 212. The horizontal resolution serves both directions.
        mmX = Rounded(BitmapWidth / double(BitmapDpi) * 25.4);
        mmY = Rounded(BitmapHeight / double(BitmapDpi) * 25.4);
      }
      break;
    default:
      break;
  }
  PixelsToPoints(mmX, mmY, pxX, pxY, w, h, pointsAcross, pointsDown);
}

// Never destroyed: its fonts must not outlive the application object at exit.
TDrawingOutput& GrState() {
  // Built at the first call and shared from then on, so a device or colour set through one
  // reference is seen through the others.
  static TDrawingOutput* const state = new TDrawingOutput;
  return *state;
}

}  // namespace zo
