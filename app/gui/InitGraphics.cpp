/*
 * Prepares the shared drawing output, device block, interface settings and graphics resources for
 * the screen the owner is on, and logs the progress. InitSettingsAndGraphics reads the settings
 * and then calls InitGraphics, which tells its first call by GraphicsTablesReady. The order
 * matters: screen metrics come first because the drawing limits are computed from them, the
 * interface settings are reset before they are loaded, and the owner window comes last because its
 * control fonts are made from those settings.
 */
#include "app/gui/InitGraphics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "app/AppSettings.h"
#include "app/DateNames.h"
#include "app/EngineLog.h"
#include "app/EnvironmentBlock.h"
#include "app/GrDeviceBlock.h"
#include "app/SettingsLoader.h"
#include "app/SystemChecks.h"
#include "app/gui/DrawingOutput.h"
#include "app/gui/GraphicsResources.h"
#include "app/gui/WindowMetrics.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

// Capability flags of the device report, with the values its readers know them by.
enum : int {
  RC_BITBLT = 0x1, RC_BANDING = 0x2, RC_SCALING = 0x4, RC_BITMAP64 = 0x8, RC_GDI20_OUTPUT = 0x10,
  RC_GDI20_STATE = 0x20, RC_SAVEBITMAP = 0x40, RC_DI_BITMAP = 0x80, RC_PALETTE = 0x100, RC_DIBTODEV = 0x200,
  RC_BIGFONT = 0x400, RC_STRETCHBLT = 0x800, RC_FLOODFILL = 0x1000, RC_STRETCHDIB = 0x2000,
  RC_OP_DX_OUTPUT = 0x4000, RC_DEVBITS = 0x8000
};
enum : int {
  TC_OP_CHARACTER = 0x1, TC_OP_STROKE = 0x2, TC_CP_STROKE = 0x4, TC_CR_90 = 0x8, TC_CR_ANY = 0x10,
  TC_SF_X_YINDEP = 0x20, TC_SA_DOUBLE = 0x40, TC_SA_INTEGER = 0x80, TC_SA_CONTIN = 0x100, TC_EA_DOUBLE = 0x200,
  TC_IA_ABLE = 0x400, TC_UA_ABLE = 0x800, TC_SO_ABLE = 0x1000, TC_RA_ABLE = 0x2000, TC_VA_ABLE = 0x4000
};
// What the painter draws: every curve, line and polygon kind, and scalable
// outline text at any angle.
constexpr int kCurveCaps = 511;
constexpr int kLineCaps = 254;
constexpr int kPolygonCaps = 1023;
// Every text flag except TC_RA_ABLE, which gives 0x5FFF or 24575; the "text ra" line of the report
// therefore shows 0.
constexpr int kTextCaps = TC_OP_CHARACTER | TC_OP_STROKE | TC_CP_STROKE | TC_CR_90 | TC_CR_ANY | TC_SF_X_YINDEP |
                          TC_SA_DOUBLE | TC_SA_INTEGER | TC_SA_CONTIN | TC_EA_DOUBLE | TC_IA_ABLE | TC_UA_ABLE |
                          TC_SO_ABLE | TC_VA_ABLE;
constexpr int kDeviceTechnologyRasterDisplay = 1;
constexpr int kClipToRectangle = 1;

// The screen as the device report sees it.
struct TScreenDevice {
  // These initial values are what the later steps work with when no screen is found: no size, 96
  // dots per inch and 24 bits.
  int PixelsX = 0, PixelsY = 0;
  double MillimetresX = 0, MillimetresY = 0;
  double LogicalDpiX = 96, LogicalDpiY = 96;
  int Depth = 24;
  bool Palette() const { return Depth <= 8; }
  // Depth is capped at 24 so that an alpha or padding byte does not count as colour: depth 32
  // gives 16777216, depth 8 gives 256.
  std::int64_t Colors() const { return std::int64_t{1} << std::min(Depth, 24); }
  // The sum is 0x2E99 (11929), or 0x2F99 (12185) on a palette screen of 8 bits or fewer.
  int RasterCaps() const {
    return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT |
           RC_STRETCHDIB | (Palette() ? RC_PALETTE : 0);
  }
};

// Takes the owner's screen, or the primary one when there is no owner or it has no screen. Throws
// when there is none at all; InitGraphics catches that and goes on.
TScreenDevice ScreenDevice(const QWidget* owner) {
  const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) throw std::runtime_error("No screen");
  TScreenDevice d;
  d.PixelsX = screen->size().width();
  d.PixelsY = screen->size().height();
  d.MillimetresX = screen->physicalSize().width();
  d.MillimetresY = screen->physicalSize().height();
  d.LogicalDpiX = screen->logicalDotsPerInchX();
  d.LogicalDpiY = screen->logicalDotsPerInchY();
  d.Depth = screen->depth();
  return d;
}

// Fills a label with blanks to the column where the values start. A longer label is kept whole, so
// its value follows without a gap.
std::string Padded(std::string_view label, std::size_t width = 20) {
  std::string line(label);
  if (line.size() < width) line.append(width - line.size(), ' ');
  return line;
}

void LogValue(std::string_view label, std::int64_t value) { LogProc(Padded(label) + std::to_string(value)); }

// A set flag is logged as "-1", a clear one as "0".
void LogFlag(std::string_view label, int caps, int flag) { LogProc(Padded(label) + ((caps & flag) ? "-1" : "0")); }

void LogTrail(int step) { LogProc("Init graphic " + std::to_string(step) + "!"); }

std::int32_t RoundedHalfEven(double value) { return static_cast<std::int32_t>(RoundHalfEven(value)); }

void LogDeviceCaps(const TScreenDevice& d) {
  // A screen without pixels or physical size gives 0 here, which avoids a division by zero and
  // makes the aspect fall back to 36.
  const double mmPerPixelX = d.PixelsX > 0 ? d.MillimetresX / d.PixelsX : 0;
  const double mmPerPixelY = d.PixelsY > 0 ? d.MillimetresY / d.PixelsY : 0;
  const std::int32_t aspectX = 36;
  // The pixel's height relative to a width fixed at 36. For 1920 x 1080 pixels on 480 x 270 mm
  // both sides are 0.25 mm, so aspectY is 36 and the diagonal logged as "AspectXY" is 51.
  const std::int32_t aspectY = mmPerPixelX > 0 ? RoundedHalfEven(36 * mmPerPixelY / mmPerPixelX) : 36;
  // Logged in this order. Above 8 bits the number of colours is reported as -1 and the system
  // palette entries as 0.
  const std::pair<const char*, std::int64_t> values[] = {
      {"Driver version", 0},
      {"Device technology", kDeviceTechnologyRasterDisplay},
      {"Width phys. display", RoundedHalfEven(d.MillimetresX)},
      {"Height (mm.)", RoundedHalfEven(d.MillimetresY)},
      {"Width display pix", d.PixelsX},
      {"Height", d.PixelsY},
      {"No.pix per log inch", RoundedHalfEven(d.LogicalDpiX)},
      {"No.pix per log inch", RoundedHalfEven(d.LogicalDpiY)},
      {"No.adj.colbits pixel", d.Depth},
      {"No.color planes", 1},
      {"No.device brushes", -1},
      {"No.device-spec.pens", -1},
      {"No.dev-spec markers.", 0},
      {"No.dev-spec fonts", 0},
      {"No. colors", d.Palette() ? d.Colors() : -1},
      {"Aspectx", aspectX},
      {"Aspecty", aspectY},
      {"AspectXY", RoundedHalfEven(std::hypot(aspectX, aspectY))},
      {"PDEVICE size", 0},
      {"Clip CAPS", kClipToRectangle},
      {"No.entries sys pal", d.Palette() ? d.Colors() : 0},
      {"raster caps", d.RasterCaps()},
  };
  for (const auto& [label, value] : values) LogValue(label, value);
  const std::pair<const char*, int> rasterFlags[] = {
      {"  ->RC_BANDING", RC_BANDING},         {"  ->RC_BIGFONT", RC_BIGFONT},
      {"  ->RC_BITBLT", RC_BITBLT},           {"  ->RC_BITMAP64", RC_BITMAP64},
      {"  ->RC_DEVBITS", RC_DEVBITS},         {"  ->RC_DI_BITMAP", RC_DI_BITMAP},
      {"  ->RC_DIBTODEV", RC_DIBTODEV},       {"  ->RC_FLOODFILL", RC_FLOODFILL},
      {"  ->RC_GDI20_OUTPUT", RC_GDI20_OUTPUT}, {"  ->RC_GDI20_STATE", RC_GDI20_STATE},
      {"  ->RC_OP_DX_OUTPUT", RC_OP_DX_OUTPUT}, {"  ->RC_PALETTE", RC_PALETTE},
      {"  ->RC_SAVEBITMAP", RC_SAVEBITMAP},   {"  ->RC_SCALING", RC_SCALING},
      {"  ->RC_STRETCHBLT", RC_STRETCHBLT},   {"  ->RC_STRETCHDIB", RC_STRETCHDIB},
  };
  for (const auto& [label, flag] : rasterFlags) LogFlag(label, d.RasterCaps(), flag);
  LogValue("curve caps", kCurveCaps);
  LogValue("line caps", kLineCaps);
  LogValue("poly caps", kPolygonCaps);
  LogValue("text caps", kTextCaps);
  const std::pair<const char*, int> textFlags[] = {
      {"text output prec.", TC_OP_CHARACTER}, {"text op stroke", TC_OP_STROKE}, {"text cp stroke", TC_CP_STROKE},
      {"text cr 90", TC_CR_90},               {"text cr any", TC_CR_ANY},       {"text sf xy", TC_SF_X_YINDEP},
      {"text sa double", TC_SA_DOUBLE},       {"text sa integer", TC_SA_INTEGER}, {"text sa contin", TC_SA_CONTIN},
      {"text ea double", TC_EA_DOUBLE},       {"text ia able", TC_IA_ABLE},     {"text ua", TC_UA_ABLE},
      {"text so", TC_SO_ABLE},                {"text ra", TC_RA_ABLE},          {"text va", TC_VA_ABLE},
  };
  for (const auto& [label, flag] : textFlags) LogFlag(label, kTextCaps, flag);
}

// Screen size, colours and resolution into the drawing output and the device block.
void ReadScreenMetrics(TDrawingOutput& out, const TScreenDevice& d) {
  // Holds the last pixel index, not the count: 1920 pixels are stored as 1919. The limits in
  // ResetGraphicsState build on this value.
  out.Screen.ScreenWidth = d.PixelsX - 1;
  out.Screen.ScreenHeight = d.PixelsY - 1;
  out.Screen.ScreenColors = d.Colors();
  // Kept in the device block, which ResetGraphicsState clears later; that function carries these
  // two values across.
  GrDevice().ScreenDpiX = RoundedHalfEven(d.LogicalDpiX);
  GrDevice().ScreenDpiY = RoundedHalfEven(d.LogicalDpiY);
}

// Fills slots 0 to 59: indexes 16 to 45 go to slots 0 to 29, 15 to slot 30, 46 to 73 to slots 31
// to 58, and 79 to slot 59. Changing a range moves every slot after it.
void InitColorIndexes(TDrawingOutput& out) {
  std::size_t slot = 0;
  for (int index = 16; index <= 45; ++index) out.ColorSlots[slot++] = index;
  out.ColorSlots[slot++] = 15;  // white
  for (int index = 46; index <= 73; ++index) out.ColorSlots[slot++] = index;
  out.ColorSlots[slot] = 79;
  out.DefaultDrawingIndex = 19;
}

void InitDeviceDefaults(TDrawingOutput& out, const TScreenDevice& d, bool verbose) {
  if (verbose) LogDeviceCaps(d);
  // Repeats what ReadScreenMetrics stored, but also gives a value when no screen was found: the
  // default depth of 24 then yields 16777216.
  out.Screen.ScreenColors = d.Colors();
  if (verbose) {
    LogValue("No.res.ent. sys pal ", d.Palette() ? 20 : 0);
    LogValue("Color res. bits pix ", d.Depth);
    LogValue("Raster cap.         ", d.RasterCaps());
    LogValue("Curve caps.         ", kCurveCaps);
    LogValue("Line caps.          ", kLineCaps);
    LogValue("Text caps.          ", kTextCaps);
    LogProc("Info Fonts");
  }
  InitColorIndexes(out);
  TInterfaceSettings& ui = AppSettings().Interface;
  // Drops whatever was loaded into the interface settings before. A verbose first call reads them
  // again right after this function; otherwise the defaults stay.
  ui = TInterfaceSettings{};
  // Has to follow the reset, which would wipe it.
  ui.YOffsetMainWindow = MenuAndCaptionHeight();
  if (verbose) {
    LogProc("GraphicCardType     : " + ui.GraphicCardType);
    LogProc("TextHeightGlb       : " + std::to_string(ui.TextHeightGlb));
    LogProc("TextWidthGlb        : " + std::to_string(ui.TextWidthGlb));
    LogProc("DialogTextHeightGlb : " + std::to_string(ui.DialogTextHeightGlb));
    LogProc("DialogTextWidthGlb  : " + std::to_string(ui.DialogTextWidthGlb));
    LogProc("ControlFontHeight   : " + std::to_string(ui.ControlFontHeight));
    LogProc("ControlFontWidth    : " + std::to_string(ui.ControlFontWidth));
  }
}

// Puts the drawing output and the device block back to their starting state and loads the cursors
// and check marks. It needs the screen size and resolution already read, and a running
// QApplication for the style.
void ResetGraphicsState(TDrawingOutput& out, bool verbose) {
  // These marks have a blank before the exclamation mark, "Init graphic 61 !", unlike those of
  // LogTrail, "Init graphic 1!".
  const auto mark = [verbose](int n) {
    if (verbose) LogProc("Init graphic " + std::to_string(n) + " !");
  };
  mark(61);
  out.SetOutputDevice(kScreenDevice);
  out.ScreenControl = out.BitmapControl = nullptr;
  out.ScreenCanvas = out.PrinterCanvas = out.BitmapCanvas = nullptr;
  out.ControlOriginX = out.ControlOriginY = 0;
  out.PenColor = out.BrushColor = -1;
  out.FillCode = -1;
  out.PenStyle = 0;
  out.TextColorIndex = out.TextBackColor = -1;
  out.FontRequest.reset();
  out.World = {};
  mark(62);
  TGraphicsResources& resources = GrResources();
  RegisterProgramCursors(resources);
  const QStyle* style = QApplication::style();
  // The style's check box indicator size stands for the size of a menu check mark.
  LoadCheckMarks(resources, style->pixelMetric(QStyle::PM_IndicatorWidth),
                 style->pixelMetric(QStyle::PM_IndicatorHeight));
  mark(63);
  TGrDeviceBlock& device = GrDevice();
  // The resolution is saved around the reset because ReadScreenMetrics has already stored it and
  // is not run again in this call.
  const std::int32_t dpiX = device.ScreenDpiX;
  const std::int32_t dpiY = device.ScreenDpiY;
  device = TGrDeviceBlock{};
  device.ScreenDpiX = dpiX;
  device.ScreenDpiY = dpiY;
  mark(64);
  // Drawing may run 4000 units past the screen, device clipping only 10: with ScreenWidth 1919 the
  // limits are 5919 and 1929. The clip values are set after the block was cleared, or they would
  // be lost.
  out.DrawingLimitMin = -5000;
  out.DrawingLimitMaxX = out.Screen.ScreenWidth + 4000;
  out.DrawingLimitMaxY = out.Screen.ScreenHeight + 4000;
  device.DeviceClipMin = -10;
  device.DeviceClipMaxX = out.Screen.ScreenWidth + 10;
  device.DeviceClipMaxY = out.Screen.ScreenHeight + 10;
  mark(65);
  mark(66);
}

// Runs on every call, so a new owner or changed font settings take effect. A null owner is
// accepted: the handle is logged as 0 and GrWindow becomes null.
void SetGraphicsWindow(TDrawingOutput& out, QWidget* owner, bool verbose) {
  // The window system's handle of the owner's window, made now when the owner has none yet.
  const auto handle = owner ? static_cast<std::uint64_t>(owner->window()->winId()) : 0;
  if (verbose) LogProc("main window handle " + std::to_string(handle));
  const TInterfaceSettings& ui = AppSettings().Interface;
  TFontRequest normal;
  normal.Height = ui.ControlFontHeight;
  // The request's Size is filled from the font width setting.
  normal.Size = ui.ControlFontWidth;
  normal.Weight = ui.ControlFontWeight;
  normal.Face = ui.ControlFontName;
  TFontRequest emphasised = normal;
  emphasised.Weight = 700;
  emphasised.Italic = emphasised.Underline = true;
  // The first and third fonts are the same plain one; the second is bold, italic and underlined.
  out.ControlFonts = {FontOfRequest(normal), FontOfRequest(emphasised), FontOfRequest(normal)};
  out.GrWindow = owner;
  if (verbose) {
    LogProc(std::string("MainOperatingObject: ") + (owner ? "-1" : "0"));
    LogProc("MainOperatingwindow: " + std::to_string(handle));
  }
}

}  // namespace

void InitGraphics(QWidget* owner, bool verbose) {
  TDrawingOutput& out = GrState();
  if (IsWow64()) LogProc("Sistema operativo a 64Bit");
  LogProc(IsUserAdmin() ? "Utente Admin" : "Utente non Admin");
  // Read before the flag is set below; the other way round, the first-call steps would never run.
  const bool first = !out.GraphicsTablesReady;
  if (verbose) LogTrail(1);
  out.GraphicsTablesReady = true;
  if (verbose) LogTrail(2);
  TScreenDevice device;
  // Without a screen the failure is only logged: the stored metrics keep their former values and
  // device its defaults, and the start-up goes on.
  try {
    device = ScreenDevice(owner);
    ReadScreenMetrics(out, device);
  } catch (const std::exception& e) {
    LogProc(std::string(e.what()) + " Error 1");
  }
  if (first) {
    if (verbose) LogTrail(3);
    if (verbose) LogTrail(4);
    InitDeviceDefaults(out, device, verbose);
    if (verbose) LogTrail(5);
    // Not only logging depends on verbose here: this is where the interface settings are read back
    // after InitDeviceDefaults reset them.
    if (verbose) {
      TAppSettings& settings = AppSettings();
      LoadInterfaceSettings(settings.Interface, settings.ProgramIniFile, MenuAndCaptionHeight());
      LogTrail(6);
    }
    ResetGraphicsState(out, verbose);
    if (verbose) LogTrail(7);
    out.InitPalettes();
    InitPensAndStockObjects(GrResources(), verbose);
    if (verbose) LogTrail(8);
  }
  // Copied on every call, after the first call's loading, so that the drawing output follows the
  // current setting.
  out.Screen.GraphicCardType = AppSettings().Interface.GraphicCardType;
  SetGraphicsWindow(out, owner, verbose);
  if (verbose) LogTrail(9);
}

// A failed step does not end the sequence: the remaining steps still run, and the failure shows
// only in the returned value.
bool InitSettingsAndGraphics(QWidget* owner, const TGraphicsStartup& startup) {
  TAppSettings& settings = AppSettings();
  bool result = LoadIniSettings(settings, EnvBlock(), startup.ProgramFile) == TSettingsResult::Read;
  // Set after the INI file is read, so these values replace whatever was loaded for the three.
  settings.LuceDiffusa = settings.Luce1 = settings.Luce2 = 15;
  // Verbose is needed here, because a first call that is not verbose would leave the interface
  // settings at their defaults.
  InitGraphics(owner, true);
  LogTrail(10);
  LoadLocalizedDateNames(startup.TextById);
  LogTrail(11);
  // A missing function is logged but does not make the result false; only an exception from it
  // does.
  if (!startup.OpenPhotometricTables) {
    LogProc("Photometric tables not opened: no photometric data module");
  } else {
    try {
      startup.OpenPhotometricTables();
    } catch (const std::exception& e) {
      LogProc(std::string("Photometric tables not opened: ") + e.what());
      result = false;
    }
  }
  LogTrail(12);
  return result;
}

}  // namespace zo
