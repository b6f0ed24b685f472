/*
 * Copies the geometry of a printer into a device block: pixel and millimetre sizes, resolution,
 * page size and the clip limits derived from them.
 */
#include "app/gui/PrinterPage.h"

#include <QPrinter>
#include <QRect>

#include <cstdlib>

namespace zo {
namespace {

constexpr std::int32_t kRasterPrinter = 2;

}  // namespace

void SetPrinterPage(QPrinter* printer, const TPrintableRect& printableRect, TGrDeviceBlock& device) {
  if (!printer) return;
  // The paper rectangle covers the whole sheet in device pixels, while width() and height() below
  // give the area the printer paints on.
  const QRect paper = printer->paperRect(QPrinter::DevicePixel).toRect();
  device.PrinterPixelsX = printer->width();
  device.PrinterPixelsY = printer->height();
  device.PrinterPhysicalWidth = paper.width();
  device.PrinterPhysicalHeight = paper.height();
  device.PrintableRect = printableRect;
  device.PrinterPageWidth = device.PrinterPixelsX;
  device.PrinterPageHeight = device.PrinterPixelsY;
  device.PrinterTechnology = kRasterPrinter;
  device.PrinterMillimetresX = printer->widthMM();
  device.PrinterMillimetresY = printer->heightMM();
  device.PrinterDpiX = printer->logicalDpiX();
  device.PrinterDpiY = printer->logicalDpiY();
  // The clip minimum is read here, not set, so it must hold its value before the call: with -100
  // and 2000 pixels the maximum becomes 2100.
  device.DeviceClipMaxX = std::abs(device.DeviceClipMin) + device.PrinterPixelsX;
  device.DeviceClipMaxY = std::abs(device.DeviceClipMin) + device.PrinterPixelsY;
}

}  // namespace zo
