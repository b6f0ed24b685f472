/*
 * Converts positions between world coordinates, device pixels, printer units and normalised
 * coordinates. SetWorldWindow has to succeed first: it precomputes the scales and offsets that
 * WorldToDevice and DeviceToWorld then apply. The printer and normalised conversions work from
 * their own mapping structures instead. Results bound for 32-bit integers pass through ToDevice or
 * RoundToInt32, which check the range before the cast.
 */
#include "app/geometry/WorldWindow.h"

#include <cmath>
#include <limits>

#include "platform/NumberFormat.h"

namespace zo {
namespace {

// Smallest world width or height, in magnitude, that may serve as a divisor for the scales.
constexpr double kMinExtent = 1e-7;
constexpr double kMillimetresPerPoint = 0.3514598;

bool WithinLimit(std::int64_t v) { return v >= -kDeviceLimit && v <= kDeviceLimit; }

// round(value) + offset within the device limit.
bool ToDevice(double value, std::int32_t offset, std::int32_t& result) {
  // A coarse test on the double comes first, because a huge value would not fit the 64-bit integer
  // below. The exact limit is checked after the offset is added, so a value beyond the limit may
  // still pass if the offset brings it back.
  if (!std::isfinite(value) || std::fabs(value) > 4.0 * kDeviceLimit + std::fabs(double(offset))) return false;
  const std::int64_t v = RoundHalfEven(value) + offset;
  if (!WithinLimit(v)) return false;
  result = static_cast<std::int32_t>(v);
  return true;
}

bool AllFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

bool RoundToInt32(double value, std::int32_t& result) {
  // The half-unit margin admits values that can still round into range. Rounding may also land
  // just outside, as 2147483647.5 can become 2147483648, hence the second check on the integer.
  if (!std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min() - 0.5 ||
      value > std::numeric_limits<std::int32_t>::max() + 0.5)
    return false;
  const std::int64_t v = RoundHalfEven(value);
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
  result = static_cast<std::int32_t>(v);
  return true;
}

bool SetWorldWindow(TWorldWindow& window, const TDeviceRect& drawable, TDevicePosition deviceOrigin, double x1,
                    double y1, double x2, double y2) {
  if (!AllFinite({x1, y1, x2, y2})) return false;
  // Right and Bottom are inclusive: 0 to 639 makes 640 columns. The subtraction is done in 64 bits
  // because the span of two 32-bit values can overflow 32.
  const std::int64_t deviceWidth = std::int64_t{drawable.Right} - drawable.Left + 1;
  const std::int64_t deviceHeight = std::int64_t{drawable.Bottom} - drawable.Top + 1;
  const double worldWidth = x2 - x1;
  // Taken as y1 - y2 to pair with the origin at y2, which puts y2 at device offset 0 and y1 at the
  // full height. With y1 = 0, y2 = 10 and 480 rows, ScaleY is -48 and WorldOffsetY is -480, so y =
  // 10 gives 0 and y = 0 gives 480. Negative extents are allowed; only near-zero ones are refused.
  const double worldHeight = y1 - y2;
  // Finite corners can still have an overflowing difference, so the extents are tested again.
  if (!AllFinite({worldWidth, worldHeight}) || std::fabs(worldWidth) < kMinExtent ||
      std::fabs(worldHeight) < kMinExtent || deviceWidth < 1 || deviceHeight < 1 ||
      deviceWidth > std::numeric_limits<std::int32_t>::max() || deviceHeight > std::numeric_limits<std::int32_t>::max())
    return false;
  // Filled as a local copy, so a failure at the last check leaves the caller's window as it was.
  TWorldWindow w;
  w.WorldX1 = x1;
  w.WorldY1 = y1;
  w.WorldX2 = x2;
  w.WorldY2 = y2;
  w.DeviceLeft = drawable.Left;
  w.DeviceTop = drawable.Top;
  w.DeviceWidth = static_cast<std::int32_t>(deviceWidth);
  w.DeviceHeight = static_cast<std::int32_t>(deviceHeight);
  w.WorldOriginX = x1;
  w.WorldOriginY = y2;
  w.WorldWidth = worldWidth;
  w.WorldHeight = worldHeight;
  w.ScaleX = w.DeviceWidth / worldWidth;
  w.ScaleY = w.DeviceHeight / worldHeight;
  w.InvScaleX = worldWidth / w.DeviceWidth;
  w.InvScaleY = worldHeight / w.DeviceHeight;
  // The world origin is scaled once here, leaving WorldToDevice one multiplication and one
  // subtraction per axis before it rounds.
  w.WorldOffsetX = w.WorldOriginX * w.ScaleX;
  w.WorldOffsetY = w.WorldOriginY * w.ScaleY;
  if (!AllFinite({w.ScaleX, w.ScaleY, w.InvScaleX, w.InvScaleY, w.WorldOffsetX, w.WorldOffsetY})) return false;
  // WorldToDevice adds this origin; DeviceLeft and DeviceTop take no part in its result.
  w.DeviceOriginX = deviceOrigin.X;
  w.DeviceOriginY = deviceOrigin.Y;
  window = w;
  return true;
}

bool WorldToDevice(const TWorldWindow& window, double x, double y, std::int32_t& deviceX, std::int32_t& deviceY) {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  // Both axes must succeed before either output is written.
  if (!ToDevice(window.ScaleX * x - window.WorldOffsetX, window.DeviceOriginX, X) ||
      !ToDevice(window.ScaleY * y - window.WorldOffsetY, window.DeviceOriginY, Y))
    return false;
  deviceX = X;
  deviceY = Y;
  return true;
}

// Undoes WorldToDevice up to rounding, provided outputOrigin equals the origin given to
// SetWorldWindow; the origin stored in the window is not consulted. A result that is not finite
// becomes (0, 0).
void DeviceToWorld(const TWorldWindow& window, TDevicePosition outputOrigin, std::int32_t deviceX,
                   std::int32_t deviceY, double& x, double& y) {
  x = (double(deviceX) - outputOrigin.X) * window.InvScaleX + window.WorldOriginX;
  y = (double(deviceY) - outputOrigin.Y) * window.InvScaleY + window.WorldOriginY;
  if (!AllFinite({x, y})) x = y = 0;
}

// If the second corner fails, first has already been overwritten, so use the outputs only when the
// result is true.
bool WorldRectToDevice(const TWorldWindow& window, double x1, double y1, double x2, double y2, TDevicePosition& first,
                       TDevicePosition& second) {
  return WorldToDevice(window, x1, y1, first.X, first.Y) && WorldToDevice(window, x2, y2, second.X, second.Y);
}

bool ScreenToPrinterPoint(const TPrinterMapping& m, double x, double y, std::int32_t& printerX,
                          std::int32_t& printerY) {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  // The printer offset is added before rounding, so ToDevice gets offset 0. With PrinterLeft 100,
  // scale 4 and PrinterOffsetX 50, x = 110 gives 10 · 4 + 50 = 90.
  if (!ToDevice((x - m.PrinterLeft) * m.ScreenToPrinterX + m.PrinterOffsetX, 0, X) ||
      !ToDevice((y - m.PrinterTop) * m.ScreenToPrinterY + m.PrinterOffsetY, 0, Y))
    return false;
  printerX = X;
  printerY = Y;
  return true;
}

bool PrinterToScreenPoint(const TPrinterMapping& m, double x, double y, std::int32_t& screenX, std::int32_t& screenY) {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  // Runs the steps of ScreenToPrinterPoint backwards, with PrinterLeft and PrinterTop added as
  // whole numbers after rounding.
  if (!ToDevice((x - m.PrinterOffsetX) * m.PrinterToScreenX, m.PrinterLeft, X) ||
      !ToDevice((y - m.PrinterOffsetY) * m.PrinterToScreenY, m.PrinterTop, Y))
    return false;
  screenX = X;
  screenY = Y;
  return true;
}

bool NormalizedToDevice(const TOutputSpace& space, double nx, double ny, std::int32_t& deviceX,
                        std::int32_t& deviceY) {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  switch (space.Device) {
    case 0:
    case 1:
      if (!RoundToInt32(nx * space.ScreenWidth, X) || !RoundToInt32(ny * space.ScreenHeight, Y)) return false;
      // Printer positions go through whole screen pixels first, so they are no finer than the
      // screen grid.
      if (space.Device == 1) return ScreenToPrinterPoint(space.Printer, X, Y, deviceX, deviceY);
      break;
    case 2:
      // Scales to the last pixel index: with BitmapWidth 101, nx = 1 gives column 100.
      if (!RoundToInt32(nx * (space.BitmapWidth - 1.0), X) || !RoundToInt32(ny * (space.BitmapHeight - 1.0), Y))
        return false;
      break;
    default:
      // Any other device code reports success without writing the outputs, so the caller must have
      // set them beforehand.
      return true;
  }
  deviceX = X;
  deviceY = Y;
  return true;
}

void DeviceToNormalized(const TOutputSpace& space, std::int32_t deviceX, std::int32_t deviceY, double& nx,
                        double& ny) {
  double width = 0;
  double height = 0;
  switch (space.Device) {
    case 0:
    case 1:
      // deviceX and deviceY are by-value parameters, so converting them in place does not affect
      // the caller.
      if (space.Device == 1) PrinterToScreenPoint(space.Printer, deviceX, deviceY, deviceX, deviceY);
      width = space.ScreenWidth;
      height = space.ScreenHeight;
      break;
    case 2:
      width = space.BitmapWidth - 1.0;
      height = space.BitmapHeight - 1.0;
      break;
    default:
      return;
  }
  // A bitmap one pixel wide or high has a divisor of 0 here and yields (0, 0).
  if (width == 0 || height == 0) {
    nx = ny = 0;
    return;
  }
  nx = deviceX / width;
  ny = deviceY / height;
}

void PixelsToPoints(double millimetresX, double millimetresY, double pixelsX, double pixelsY, std::int32_t w,
                    std::int32_t h, double& pointsAcross, double& pointsDown) {
  // Sizes below one pixel count as one, so the results do not vanish for an empty size.
  w = w < 1 ? 1 : w;
  h = h < 1 ? 1 : h;
  if (std::fabs(pixelsX) < 1e-4 || std::fabs(pixelsY) < 1e-4) {
    pointsAcross = pointsDown = 0;
    return;
  }
  // Pixels become millimetres, then points: 254 mm over 1000 pixels with w = 100 is 25.4 mm, about
  // 72.27 points.
  pointsAcross = millimetresX * w / pixelsX / kMillimetresPerPoint;
  pointsDown = millimetresY * h / pixelsY / kMillimetresPerPoint;
}

}  // namespace zo
