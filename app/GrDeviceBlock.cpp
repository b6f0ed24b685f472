/*
 * Converts screen pixels to printer pixels by the ratio of the two resolutions, each axis with its
 * own pair, and holds the one device block.
 */
#include "app/GrDeviceBlock.h"

#include <algorithm>
#include <cstdint>

#include "platform/NumberFormat.h"

namespace zo {
namespace {

std::int32_t Scale(std::int32_t value, std::int32_t printerDpi, std::int32_t screenDpi) {
  if (screenDpi == 0) return 0;
  // Multiplied as double, so the product cannot overflow 32 bits: 100 pixels at 600 printer and 96
  // screen dpi become 625.
  const std::int64_t scaled = RoundHalfEven(static_cast<double>(value) * printerDpi / screenDpi);
  // A result outside the 32-bit range is held at its nearest limit.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(scaled, INT32_MIN, INT32_MAX));
}

}  // namespace

TGrDeviceBlock& GrDevice() {
  static TGrDeviceBlock block;
  return block;
}

TDevicePoint ScreenToPrinterPixels(const TGrDeviceBlock& device, std::int32_t x, std::int32_t y) {
  return {Scale(x, device.PrinterDpiX, device.ScreenDpiX), Scale(y, device.PrinterDpiY, device.ScreenDpiY)};
}

}  // namespace zo
