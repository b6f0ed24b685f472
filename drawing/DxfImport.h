#pragma once
// Everything the DXF import of one compile works on: the group reader, the
// line-type and layer tables, the header variables and the stored blocks.

#include "drawing/DxfBlock.h"
#include "drawing/DxfGroupReader.h"
#include "drawing/DxfHeader.h"
#include "drawing/DxfTables.h"

namespace zo {

struct TDxfImport {
  TDxfGroupReader Reader;
  TDxfTables Tables;
  TDxfHeader Header;
  TDxfBlockTable Blocks;
  // When on, the block memory operations write trace lines; turned on only by
  // a section loop asked to trace.
  bool DxfTraceMemory = false;

  // "DXFIN: Righe: " + line counter + " Blocchi: " + block count.
  void DxfLogBlockMemory() const;
  void DxfLogBlockMemoryWhenTracing() const {
    if (DxfTraceMemory) DxfLogBlockMemory();
  }
};

// "Mancanza di memoria: Disegno troncato".
void DxfOutOfMemory();

}  // namespace zo
