/*
 * Reads the BLOCKS section into dxf.Blocks. leggi_blocchi skips to each BLOCK group, DxfReadBlock
 * takes the block's own groups, and DxfReadBlockEntities appends the entities that follow to the
 * block's two lists. A block stays pending while it is read and is accepted only when complete, so
 * a lookup by name cannot find it earlier. A false result passes up through all three and ends the
 * section.
 */
#include "drawing/DxfBlockReader.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/EngineLog.h"
#include "drawing/DxfBlockMemory.h"
#include "drawing/DxfEntityStore.h"
#include "drawing/DxfGroupCodes.h"
#include "drawing/DxfNumber.h"

namespace zo {
namespace {

void ReportTooManyBlocks() {
  LogProc({"                 ERRORE !!!",
           "  Numero di blocchi del file DXF eccessivo Max = " + std::to_string(TDxfBlockTable::MAX_BLOCCHI),
           "  Ricompilare dopo aver aumentato il valore MAX_BLOCCHI .."});
}

}  // namespace

// ENDBLK and ENDSEC are in the list so that the scan in DxfReadBlockEntities stops at them too; a
// name outside it is skipped with all its groups.
bool DxfIsBlockEntityName(std::string_view name) {
  static constexpr std::array<std::string_view, 17> kNames = {
      "LINE",  "POINT",  "3DLINE", "ARC",        "CIRCLE",   "ELLIPSE", "TEXT",   "ATTRIB", "TRACE",
      "3DFACE", "SOLID", "LWPOLYLINE", "POLYLINE", "INSERT", "ATTDEF", "ENDBLK", "ENDSEC"};
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

bool leggi_blocchi(TDxfImport& dxf) {
  TDxfGroupReader& reader = dxf.Reader;
  std::string value;
  // A group pushed back before this call is taken first; when it is ENDSEC the loop below is not
  // entered and the table stays empty.
  if (reader.HasPushedBackGroup()) reader.leggi_gruppo(value);
  dxf.Blocks.Clear();
  while (value != "ENDSEC" && !reader.DxfEof()) {
    value.clear();
    // Only a code-0 group starts a block or ends the section: a layer may be named "BLOCK".
    for (std::int32_t code = -1; !(code == 0 && (value == "BLOCK" || value == "ENDSEC")) && !reader.DxfEof();) {
      code = reader.leggi_gruppo(value);
    }
    if (value != "BLOCK") break;  // the section's end, or the file's
    dxf.DxfLogBlockMemoryWhenTracing();
    TDxfBlock* block = DxfNewBlock(dxf);
    if (!block) {
      DxfOutOfMemory();
      return false;
    }
    if (!DxfReadBlock(dxf, *block)) {
      DxfOutOfMemory();
      return false;
    }
    dxf.DxfLogBlockMemoryWhenTracing();
    dxf.Blocks.AcceptPendingBlock();
    // The block just accepted is counted, so the 9,999th passes and the 10,000th fails the
    // section.
    if (dxf.Blocks.DxfBlockCount() >= TDxfBlockTable::MAX_BLOCCHI) {
      ReportTooManyBlocks();
      return false;
    }
  }
  return true;
}

bool DxfReadBlock(TDxfImport& dxf, TDxfBlock& block) {
  TDxfGroupReader& reader = dxf.Reader;
  std::string& value = reader.DxfGroupValue;
  block.Base = {};
  block.Name.clear();
  block.Space = 0;
  while (!reader.DxfEof()) {
    const std::int32_t code = reader.leggi_gruppo(value);
    if (code == 0) {
      // ENDBLK stays in `value` for the test after the loop. Any other name is the block's first
      // entity and is pushed back for DxfReadBlockEntities to read.
      if (value != "ENDBLK") reader.DxfPushBackGroup(code, value);
      break;
    }
    switch (code) {
      // DxfFindBlock compares whole names, so a longer name has to be cut to the same length
      // before it is looked up.
      case 2: block.Name = value.substr(0, kDxfNameLength); break;
      case 8: {
        // The layer supplies colour, line type and frozen state together; a colour group (62) read
        // after it replaces the colour alone.
        const TDxfLayerProps layer = dxf.Tables.DxfLayerLookup(value);
        block.Colour = layer.Colour;
        block.LineType = layer.LineType;
        block.Frozen = layer.Frozen;
        block.LayerIndex = layer.LayerIndex;
        break;
      }
      case 10: block.Base.x = DxfReal(value); break;
      case 20: block.Base.y = DxfReal(value); break;
      case 30: block.Base.z = DxfReal(value); break;
      case 62: block.Colour = DxfInteger(value); break;
      // Clamped before narrowing: 300 becomes 255, where the bare cast would wrap it to 44.
      case 67: block.Space = static_cast<std::uint8_t>(std::clamp(DxfInteger(value), 0, 255)); break;
      case 70: block.Flags = DxfInteger(value); break;
      case 102:
        // An application-defined list runs to the next 102 group.
        while (!reader.DxfEof() && reader.leggi_gruppo(value) != 102) {
        }
        break;
      default:
        // The listed codes are known and ignored; others are reported, and reading goes on.
        if (!IsOneOfCodes(code, {1, 3, 4, 5, 6, 60, 100, 330, 360})) reader.DxfReportError("BLOCCO", 0, code);
    }
  }
  if (value == "ENDBLK") return true;
  if (DxfReadBlockEntities(dxf, block, "ENDBLK")) return true;
  DxfOutOfMemory();
  return false;
}

bool DxfReadBlockEntities(TDxfImport& dxf, TDxfBlock& block, std::string_view endName) {
  TDxfGroupReader& reader = dxf.Reader;
  // The name is viewed where it was read: it is used before the entity's groups are.
  TDxfValue name;
  while (!reader.DxfEof()) {
    bool atEntity = false;
    while (!atEntity && !reader.DxfEof()) {
      atEntity = reader.ReadGroupInPlace(name) == 0 && DxfIsBlockEntityName(name);
    }
    // The end of the file also ends the list, without failing: the block keeps what was stored so
    // far.
    if (!atEntity || name == endName) break;
    if (name == "ATTDEF") {
      // The list's size as index appends exactly one record.
      TDxfAttDef* attDef = DxfNewAttDef(dxf, block.AttDefs, static_cast<std::int32_t>(block.AttDefs.size()));
      if (!attDef) return false;
      DxfStoreAttDef(dxf, *attDef);
    } else {
      TDxfEntity* record = DxfNewEntity(dxf, block.Entities, static_cast<std::int32_t>(block.Entities.size()));
      if (!record || !DxfStoreBlockEntity(dxf, name, *record)) return false;
    }
  }
  return true;
}

}  // namespace zo
