#pragma once
// The output-device data of the drawing output: the metrics of the printer
// page bound for report output and the screen resolution they are scaled from.

#include <cstdint>

namespace zo {

struct TPrintableRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};

struct TGrDeviceBlock {
  // Printer page metrics, filled by SetPrinterPage.
  std::int32_t PrinterPixelsX = 0;         // printable width in pixels
  std::int32_t PrinterPixelsY = 0;         // printable height in pixels
  std::int32_t PrinterTechnology = 0;      // device technology code (2: raster printer)
  std::int32_t PrinterMillimetresX = 0;    // printable width in millimetres
  std::int32_t PrinterMillimetresY = 0;    // printable height in millimetres
  std::int32_t PrinterPhysicalWidth = 0;   // whole page width in pixels
  std::int32_t PrinterPhysicalHeight = 0;  // whole page height in pixels
  std::int32_t PrinterDpiX = 0;            // pixels per logical inch
  std::int32_t PrinterDpiY = 0;
  TPrintableRect PrintableRect;

  // Copies of the printable size, and the device limits of the printer page.
  std::int32_t PrinterPageWidth = 0;
  std::int32_t PrinterPageHeight = 0;
  std::int32_t DeviceClipMaxX = 0;
  std::int32_t DeviceClipMaxY = 0;

  // Set by the graphics start-up: the lower device limit of clipped drawing
  // and the screen's pixels per logical inch.
  std::int32_t DeviceClipMin = -10;
  std::int32_t ScreenDpiX = 96;
  std::int32_t ScreenDpiY = 96;
};

// The device block of the run.
TGrDeviceBlock& GrDevice();

struct TDevicePoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

// A screen position in printer pixels: x * PrinterDpiX / ScreenDpiX and
// y * PrinterDpiY / ScreenDpiY, rounded half to even. A zero screen
// resolution gives 0 for that axis; results beyond the int32 range are clamped.
TDevicePoint ScreenToPrinterPixels(const TGrDeviceBlock& device, std::int32_t x, std::int32_t y);

}  // namespace zo
