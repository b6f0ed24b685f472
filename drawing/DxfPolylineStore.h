#pragma once
// The storers of polylines inside blocks: a polyline becomes a chain of
// consecutive records of the block's entity list, one per vertex. LWPOLYLINE
// vertices are kind 13 followed by one end record of kind 14; POLYLINE
// vertices are kind 4, the last one kind 9. The first POLYLINE record also
// keeps the polyline's groups 71 and 72 (N6, N7) and its own flags (N8).

#include "drawing/DxfEntity.h"
#include "drawing/DxfImport.h"

namespace zo {

// Build the chain from `first` on; false, with the out-of-memory line, when
// no further record can be had.
bool DxfStoreLwPolyline(TDxfImport& dxf, TDxfEntity& first);
bool DxfStorePolyline(TDxfImport& dxf, TDxfEntity& first);

}  // namespace zo
