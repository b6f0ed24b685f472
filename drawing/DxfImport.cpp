/*
 * Writes the import's log lines for lines read and blocks stored, and for memory running out.
 */
#include "drawing/DxfImport.h"

#include <string>

#include "app/EngineLog.h"

namespace zo {

void TDxfImport::DxfLogBlockMemory() const {
  LogProc("DXFIN: Righe: " + std::to_string(Reader.DxfLineCounter) +
          " Blocchi: " + std::to_string(Blocks.DxfBlockCount()));
}

void DxfOutOfMemory() { LogProc("Mancanza di memoria: Disegno troncato"); }

}  // namespace zo
