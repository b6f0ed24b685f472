#pragma once
// The system sheet and the assembly sheet laid out as band reports.
//
// System sheet: the title on every page; the product picture, the summary
// notes in two columns and the code list by branch; from a new page the
// overall code list; the footer with the end-caps and emergency notes.
// Assembly sheet: the title; the product picture, the drawing of the
// composition in a frame, the note on the reading order and the elements
// with their chosen values. Every row of every list prints, over as many
// pages as it takes.

#include "export/gui/BandReport.h"
#include "export/gui/SheetContent.h"

namespace zo {

TBandReport SystemSheetReport(const TSystemSheet& sheet);
TBandReport AssemblySheetReport(const TAssemblySheet& sheet);

}  // namespace zo
