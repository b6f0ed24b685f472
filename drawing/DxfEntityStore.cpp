/*
 * Stores the entities of a block as records in two steps: a reader turns the entity's groups into
 * a plain struct, and the DxfToRecord overload for that struct fills the record.
 * DxfStoreBlockEntity picks the storer by entity name and passes on the result of the polyline
 * storers, which live elsewhere. A call must come right after the code-0 group that names the
 * entity, since the readers start with the group that follows it.
 */
#include "drawing/DxfEntityStore.h"

#include "drawing/DxfEntityReaders.h"
#include "drawing/DxfPolylineStore.h"

namespace zo {
namespace {

// One entity read with its reader.
template <typename TData>
TData ReadEntity(TDxfImport& dxf, void (*read)(TDxfGroupReader&, const TDxfTables&, TData&)) {
  // A fresh struct for each entity, so no value carries over from the one before.
  TData data;
  read(dxf.Reader, dxf.Tables, data);
  return data;
}

}  // namespace

void DxfStoreLine(TDxfImport& dxf, TDxfEntity& record) { DxfToRecord(ReadEntity(dxf, leggi_line), record); }
void DxfStorePoint(TDxfImport& dxf, TDxfEntity& record) { DxfToRecord(ReadEntity(dxf, leggi_point), record); }
void DxfStore3DLine(TDxfImport& dxf, TDxfEntity& record) { DxfToRecord(ReadEntity(dxf, leggi_3dline), record); }
void DxfStoreArc(TDxfImport& dxf, TDxfEntity& record) { DxfToRecord(ReadEntity(dxf, leggi_arc), record); }
void DxfStoreCircle(TDxfImport& dxf, TDxfEntity& record) { DxfToRecord(ReadEntity(dxf, leggi_circle), record); }
void DxfStoreEllipse(TDxfImport& dxf, TDxfEntity& record) { DxfToRecord(ReadEntity(dxf, leggi_ellipse), record); }
void DxfStoreText(TDxfImport& dxf, TDxfEntity& record) { DxfToRecord(ReadEntity(dxf, leggi_text), record); }
// TRACE and SOLID share one reader and one struct, so the kind has to travel beside the data.
void DxfStoreTrace(TDxfImport& dxf, TDxfEntity& record, bool solid) {
  DxfToRecord(ReadEntity(dxf, leggi_trace), solid, record);
}
void DxfStore3DFace(TDxfImport& dxf, TDxfEntity& record) { DxfToRecord(ReadEntity(dxf, leggi_3dface), record); }
void DxfStoreInsert(TDxfImport& dxf, TDxfEntity& record) { DxfToRecord(ReadEntity(dxf, leggi_insert), record); }
void DxfStoreAttDef(TDxfImport& dxf, TDxfAttDef& record) { DxfToRecord(ReadEntity(dxf, leggi_attdef), record); }

bool DxfStoreBlockEntity(TDxfImport& dxf, std::string_view name, TDxfEntity& record) {
  if (name == "LINE") {
    DxfStoreLine(dxf, record);
  } else if (name == "POINT") {
    DxfStorePoint(dxf, record);
  } else if (name == "3DLINE") {
    DxfStore3DLine(dxf, record);
  } else if (name == "ARC") {
    DxfStoreArc(dxf, record);
  } else if (name == "CIRCLE") {
    DxfStoreCircle(dxf, record);
  } else if (name == "ELLIPSE") {
    DxfStoreEllipse(dxf, record);
  } else if (name == "TEXT" || name == "ATTRIB") {
    DxfStoreText(dxf, record);
  } else if (name == "TRACE" || name == "SOLID") {
    DxfStoreTrace(dxf, record, name == "SOLID");
  } else if (name == "3DFACE") {
    DxfStore3DFace(dxf, record);
  } else if (name == "INSERT") {
    DxfStoreInsert(dxf, record);
  } else if (name == "LWPOLYLINE") {
    return DxfStoreLwPolyline(dxf, record);
  } else if (name == "POLYLINE") {
    return DxfStorePolyline(dxf, record);
  }
  // Also reached for an unknown name, where nothing has been read: true does not mean that the
  // record was filled.
  return true;
}

}  // namespace zo
