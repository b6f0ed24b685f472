#pragma once
// The world window of the drawing output: a rectangle of world (drawing)
// coordinates mapped onto the drawable rectangle of the output device, and the
// conversions between world coordinates, device pixels, normalised fractions
// of the screen and the screen and printer pixel spaces.
//
// Conversions into pixels round half to even and fail beyond 32,500 pixels;
// non-finite input fails too, and no conversion divides by zero.

#include <cstdint>

namespace zo {

inline constexpr std::int32_t kDeviceLimit = 32500;

struct TDevicePosition {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

// A device rectangle as the device reports it; its width is Right - Left + 1.
struct TDeviceRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};

struct TWorldWindow {
  double WorldX1 = 0, WorldY1 = 0, WorldX2 = 0, WorldY2 = 0;
  std::int32_t DeviceLeft = 0, DeviceTop = 0, DeviceWidth = 0, DeviceHeight = 0;
  double WorldOriginX = 0, WorldOriginY = 0;  // x1 and y2: the world point at the device origin
  double WorldWidth = 0, WorldHeight = 0;     // x2 - x1 and y1 - y2
  double WorldOffsetX = 0, WorldOffsetY = 0;  // origin times scale
  double ScaleX = 0, ScaleY = 0;              // device pixels per world unit
  double InvScaleX = 0, InvScaleY = 0;
  std::int32_t DeviceOriginX = 0, DeviceOriginY = 0;
};

// Maps (x1, y1)-(x2, y2) onto `drawable`: x1 on its left edge, y2 on its top
// edge, x2 and y1 one device width and height further. With x1 < x2 and
// y1 < y2 world y grows upward. A window narrower or lower than 1e-7, a
// drawable rectangle without pixels, or a non-finite argument answers false
// and leaves the whole previous mapping in force.
bool SetWorldWindow(TWorldWindow& window, const TDeviceRect& drawable, TDevicePosition deviceOrigin, double x1,
                    double y1, double x2, double y2);

// World point -> device pixel; false (outputs untouched) beyond the device
// limit or for a non-finite point.
bool WorldToDevice(const TWorldWindow& window, double x, double y, std::int32_t& deviceX, std::int32_t& deviceY);

// Device pixel -> world point, relative to the output's current device origin.
void DeviceToWorld(const TWorldWindow& window, TDevicePosition outputOrigin, std::int32_t deviceX,
                   std::int32_t deviceY, double& x, double& y);

// Both corners through WorldToDevice, the first first; false as soon as one fails.
bool WorldRectToDevice(const TWorldWindow& window, double x1, double y1, double x2, double y2, TDevicePosition& first,
                       TDevicePosition& second);

// The mapping between screen and printer pixels.
struct TPrinterMapping {
  std::int32_t PrinterLeft = 0;
  std::int32_t PrinterTop = 0;
  double PrinterOffsetX = 0, PrinterOffsetY = 0;
  double PrinterToScreenX = 1, PrinterToScreenY = 1;
  double ScreenToPrinterX = 1, ScreenToPrinterY = 1;
};

bool ScreenToPrinterPoint(const TPrinterMapping& mapping, double x, double y, std::int32_t& printerX,
                          std::int32_t& printerY);
bool PrinterToScreenPoint(const TPrinterMapping& mapping, double x, double y, std::int32_t& screenX,
                          std::int32_t& screenY);

// What the normalised conversions need of the output: the device, the last
// screen column and row, the bitmap size and the printer mapping.
struct TOutputSpace {
  std::uint8_t Device = 0;
  std::int32_t ScreenWidth = 0;
  std::int32_t ScreenHeight = 0;
  std::int32_t BitmapWidth = 0;
  std::int32_t BitmapHeight = 0;
  TPrinterMapping Printer;
};

// Fractions of the last screen column and row (of the bitmap size less one
// on the bitmap) -> device pixels. False for a non-finite fraction, a pixel
// beyond the 32-bit range or a failed printer conversion; true without output
// for an unknown device.
bool NormalizedToDevice(const TOutputSpace& space, double nx, double ny, std::int32_t& deviceX, std::int32_t& deviceY);

// Device pixels -> fractions; a zero divisor gives (0, 0).
void DeviceToNormalized(const TOutputSpace& space, std::int32_t deviceX, std::int32_t deviceY, double& nx, double& ny);

// Typographic points (0.3514598 mm) across and down of w x h pixels on a
// device of the given size in millimetres and pixels; w and h below 1 count
// as 1, a device without pixels gives (0, 0).
void PixelsToPoints(double millimetresX, double millimetresY, double pixelsX, double pixelsY, std::int32_t w,
                    std::int32_t h, double& pointsAcross, double& pointsDown);

// Rounds half to even into `result`; false for a non-finite value or one
// beyond the 32-bit range.
bool RoundToInt32(double value, std::int32_t& result);

}  // namespace zo
