#pragma once
// The TABLES section: the line-type and layer tables are read into the work
// tables, every other table is passed over.

#include <string>

#include "drawing/DxfGroupReader.h"
#include "drawing/DxfTables.h"

namespace zo {

// Reads up to the section's ENDSEC. False only when a table holds more
// entries than the work tables have room for; the compile then fails.
bool leggi_tabelle(TDxfGroupReader& reader, TDxfTables& tables);

bool DxfReadLineTypeTable(TDxfGroupReader& reader, TDxfTables& tables);
void leggi_un_ltype(TDxfGroupReader& reader, TDxfLineType& entry);
bool DxfReadLayerTable(TDxfGroupReader& reader, TDxfTables& tables);
void DxfReadLayer(TDxfGroupReader& reader, const TDxfTables& tables, TDxfLayer& entry);
void DxfSkipTable(TDxfGroupReader& reader);

}  // namespace zo
