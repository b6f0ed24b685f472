#pragma once
// One polyline vertex with the state it is drawn in, as the polyline routines
// collect it from the DXF file or from a stored record.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/geometry/Point3D.h"
#include "drawing/DxfEntity.h"
#include "drawing/DxfEntityReaders.h"
#include "drawing/DxfTables.h"

namespace zo {

// POLYLINE flags (group 70).
inline constexpr std::int32_t kPolylineClosed = 1;  // for meshes: closed in the M direction
inline constexpr std::int32_t kPolyline3D = 8;
inline constexpr std::int32_t kPolygonMesh = 16;
inline constexpr std::int32_t kPolylineClosedN = 32;
inline constexpr std::int32_t kPolyfaceMesh = 64;
// VERTEX flags.
inline constexpr std::int32_t kMeshVertex = 64;
inline constexpr std::int32_t kPolyfaceVertex = 128;

// A plain polyline drawn in the plane of its extrusion: neither a 3-D
// polyline nor a mesh.
inline bool IsPlanePolyline(std::int32_t flags) { return !(flags & (kPolyline3D | kPolygonMesh | kPolyfaceMesh)); }

struct TDxfPolylineVertex {
  TPoint3D Point;
  double Bulge = 0;  // of the segment that starts or ends here, as the caller reads it
  double Width = 0;
  double Thickness = 0;
  TPoint3D Extrusion = kDefaultExtrusion;
  TDxfCommonProps Common;
  std::int32_t Flags = 0;
  std::array<std::int32_t, 4> Indices{};  // face indices of a polyface

  bool Hidden() const { return Common.Frozen || Common.Space == 1; }
};

// A stored vertex with colour 0 replaced by the inherited colour and layer 0
// by the inherited layer when that is above 0.
TDxfPolylineVertex DxfVertexFromRecord(const TDxfEntity& record, std::int32_t inheritedColour,
                                       std::int32_t inheritedLayer);

TDxfPolylineVertex WithInheritedColour(TDxfPolylineVertex vertex, std::int32_t inheritedColour);

// The groups that set a vertex's drawing state, shared by LWPOLYLINE, POLYLINE
// and VERTEX: 6, 8, 62, 67, 39 and the extrusion. False for other groups.
bool ReadVertexStateGroup(const TDxfTables& tables, std::int32_t code, const TDxfValue& value,
                          TDxfPolylineVertex& vertex);

// "Errore nella polilinea: codice di entità errato".
void ReportWrongPolylineKind();

}  // namespace zo
