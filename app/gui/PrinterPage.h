#pragma once
// Recording the page of the printer that report output is bound to.

#include "app/GrDeviceBlock.h"

class QPrinter;

namespace zo {

// Fills the printer metrics of `device` from the printer (printable and
// physical size in pixels, size in millimetres, resolution) and the printable
// rectangle, and sets the printer page size and device limits from them.
// Nothing happens without a printer.
void SetPrinterPage(QPrinter* printer, const TPrintableRect& printableRect, TGrDeviceBlock& device);

}  // namespace zo
