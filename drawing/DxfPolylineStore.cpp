#include "drawing/DxfPolylineStore.h"

#include <algorithm>
#include <string_view>

#include "drawing/DxfBlockMemory.h"
#include "drawing/DxfEntityReaders.h"
#include "drawing/DxfNumber.h"
#include "drawing/DxfPolylineVertex.h"

namespace zo {
namespace {

// What passes from one vertex record to the next.
struct TCarried {
  double Thickness = 0;
  double Elevation = 0;
  TPoint3D Extrusion = kDefaultExtrusion;
  std::int32_t Colour = 1;
  std::int32_t LineType = 1;
  bool Frozen = false;
  std::int32_t LayerIndex = 0;
  std::uint8_t Space = 0;
};

void InitVertexRecord(TDxfEntity& record, TDxfEntityKind kind, const TCarried& carried) {
  record.Kind = kind;
  record.Thickness = carried.Thickness;
  record.Extrusion = carried.Extrusion;
  record.Colour = carried.Colour;
  record.LineType = carried.LineType;
  record.Frozen = carried.Frozen;
  record.Space = carried.Space;
  record.LayerIndex = carried.LayerIndex;
  record.N(1) = 0;
  record.N(2) = 0;
  record.N(3) = carried.Elevation;
  record.N(4) = 0;
  record.N(5) = 0;
  record.Ints = {};
}

void TakeLayer(const TDxfTables& tables, std::string_view name, TDxfEntity& record) {
  const TDxfLayerProps layer = tables.DxfLayerLookup(name);
  record.Colour = layer.Colour;
  record.Frozen = layer.Frozen;
  record.LineType = layer.LineType;
  record.LayerIndex = layer.LayerIndex;
}

void Carry(const TDxfEntity& record, TCarried& carried) {
  carried.Colour = record.Colour;
  carried.Frozen = record.Frozen;
  carried.LineType = record.LineType;
  carried.LayerIndex = record.LayerIndex;
  carried.Space = record.Space;
}

// At the code-0 group that ends the header or a vertex: true when a VERTEX
// follows. Another entity than VERTEX and SEQEND is handed back to the caller.
bool VertexFollows(TDxfGroupReader& reader, const TDxfValue& value) {
  const bool vertex = value == "VERTEX";
  if (!vertex && value != "SEQEND") reader.PushBackGroupInPlace(0, value);
  return vertex;
}

// The record after `current` in its list; nullptr, with the out-of-memory
// line, when there is no memory for it.
TDxfEntity* NextRecord(TDxfImport& dxf, const TDxfEntity& current) {
  TDxfEntity* next = DxfNewEntity(dxf, *current.Owner, current.Index + 1);
  if (!next) DxfOutOfMemory();
  return next;
}

}  // namespace

bool DxfStoreLwPolyline(TDxfImport& dxf, TDxfEntity& first) {
  TCarried carried;
  TDxfEntity* current = &first;
  InitVertexRecord(*current, TDxfEntityKind::LwPolylineVertex, carried);
  TDxfValue value;
  while (!dxf.Reader.DxfEof()) {
    const std::int32_t code = dxf.Reader.ReadGroupInPlace(value);
    if (code == 0) {
      dxf.Reader.PushBackGroupInPlace(code, value);
      break;
    }
    if (ReadExtrusionGroup(code, value, current->Extrusion)) continue;
    switch (code) {
      case 8:
        TakeLayer(dxf.Tables, value, *current);
        Carry(*current, carried);
        break;
      case 6: current->LineType = dxf.Tables.DxfLineTypeByName(value); break;
      case 10: current->N(1) = DxfReal(value); break;
      case 20:
        current->N(2) = DxfReal(value);
        current->N(3) = carried.Elevation;
        // The vertex is complete; its bulge and widths come after it and land in the next record.
        current = NextRecord(dxf, *current);
        if (!current) return false;
        InitVertexRecord(*current, TDxfEntityKind::LwPolylineVertex, carried);
        break;
      case 38: carried.Elevation = DxfReal(value); break;
      case 39: carried.Thickness = current->Thickness = DxfReal(value); break;
      case 40:
      case 43: current->N(5) = DxfReal(value); break;
      case 42: current->N(4) = DxfReal(value); break;
      case 62: current->Colour = DxfInteger(value); break;
      case 67: {
        const TDxfIntConversion space = DxfStrToInt(value);
        if (!DxfCheckNumber(space.ErrorPosition)) {
          current->Space = static_cast<std::uint8_t>(std::clamp(space.Value, 0, 255));
        }
        break;
      }
      case 70: current->Text = value.substr(0, TDxfEntity::kTextLength); break;
      default: break;
    }
  }
  current->Kind = TDxfEntityKind::LwPolylineEnd;
  return true;
}

bool DxfStorePolyline(TDxfImport& dxf, TDxfEntity& first) {
  TCarried carried;
  bool elevationGiven = false;
  double headerWidth = 0;
  TDxfValue value;
  // The header ends at the first VERTEX or SEQEND; another entity ends the
  // polyline at once and is left to the caller.
  bool vertexFollows = false;
  while (!dxf.Reader.DxfEof()) {
    const std::int32_t code = dxf.Reader.ReadGroupInPlace(value);
    if (code == 0) {
      vertexFollows = VertexFollows(dxf.Reader, value);
      break;
    }
    if (ReadExtrusionGroup(code, value, carried.Extrusion)) continue;
    switch (code) {
      case 8:
        TakeLayer(dxf.Tables, value, first);
        Carry(first, carried);
        break;
      // R12 writers give the elevation as the z of the polyline's own point.
      case 30:
      case 38:
        carried.Elevation = DxfReal(value);
        elevationGiven = true;
        break;
      case 39: carried.Thickness = DxfReal(value); break;
      case 40: headerWidth = DxfReal(value); break;
      case 62: carried.Colour = DxfInteger(value); break;
      case 70: first.N(8) = DxfInteger(value); break;  // the polyline's own flags
      case 71: first.N(6) = DxfInteger(value); break;
      case 72: first.N(7) = DxfInteger(value); break;
      default: break;
    }
  }
  // The vertices of a 2-D polyline lie at its elevation, whatever z they carry.
  const bool keepElevation = elevationGiven && IsPlanePolyline(static_cast<std::int32_t>(first.N(8)));
  TDxfEntity* current = &first;
  while (vertexFollows) {
    InitVertexRecord(*current, TDxfEntityKind::PolylineVertex, carried);
    // The drawing takes every segment's width from the first record: the
    // polyline's own width, unless its first vertex gives one.
    if (current == &first) first.N(5) = headerWidth;
    vertexFollows = false;
    while (!dxf.Reader.DxfEof()) {
      const std::int32_t code = dxf.Reader.ReadGroupInPlace(value);
      if (code == 0) {
        vertexFollows = VertexFollows(dxf.Reader, value);
        break;
      }
      if (ReadExtrusionGroup(code, value, current->Extrusion)) continue;
      switch (code) {
        case 6: current->LineType = dxf.Tables.DxfLineTypeByName(value); break;
        case 8: TakeLayer(dxf.Tables, value, *current); break;
        case 10: current->N(1) = DxfReal(value); break;
        case 20:
          current->N(2) = DxfReal(value);
          current->N(3) = carried.Elevation;
          break;
        case 30:
          if (!keepElevation) current->N(3) = DxfReal(value);
          break;
        case 38: carried.Elevation = DxfReal(value); break;
        case 39: carried.Thickness = current->Thickness = DxfReal(value); break;
        case 40: current->N(5) = DxfReal(value); break;
        case 42: current->N(4) = DxfReal(value); break;
        case 62: current->Colour = DxfInteger(value); break;
        case 70: current->Text = value.substr(0, TDxfEntity::kTextLength); break;
        case 71:
        case 72:
        case 73:
        case 74: current->Ints[static_cast<std::size_t>(code - 71)] = DxfInteger(value); break;
        default: break;
      }
    }
    if (vertexFollows) {
      current = NextRecord(dxf, *current);
      if (!current) return false;
    }
  }
  current->Kind = TDxfEntityKind::PolylineLastVertex;
  return true;
}

}  // namespace zo
