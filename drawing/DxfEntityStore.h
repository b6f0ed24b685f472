#pragma once
// The storers: each reads one entity of a block with its reader and fills a
// stored record. Polylines have storers of their own (DxfPolylineStore.h).

#include <string_view>

#include "drawing/DxfEntity.h"
#include "drawing/DxfImport.h"

namespace zo {

void DxfStoreLine(TDxfImport& dxf, TDxfEntity& record);
void DxfStorePoint(TDxfImport& dxf, TDxfEntity& record);
void DxfStore3DLine(TDxfImport& dxf, TDxfEntity& record);
void DxfStoreArc(TDxfImport& dxf, TDxfEntity& record);
void DxfStoreCircle(TDxfImport& dxf, TDxfEntity& record);
void DxfStoreEllipse(TDxfImport& dxf, TDxfEntity& record);
void DxfStoreText(TDxfImport& dxf, TDxfEntity& record);  // TEXT and ATTRIB
void DxfStoreTrace(TDxfImport& dxf, TDxfEntity& record, bool solid);
void DxfStore3DFace(TDxfImport& dxf, TDxfEntity& record);
void DxfStoreInsert(TDxfImport& dxf, TDxfEntity& record);
void DxfStoreAttDef(TDxfImport& dxf, TDxfAttDef& record);

// Calls the storer of the entity name; any other name leaves the record
// unfilled. False only when a polyline storer fails.
bool DxfStoreBlockEntity(TDxfImport& dxf, std::string_view name, TDxfEntity& record);

}  // namespace zo
