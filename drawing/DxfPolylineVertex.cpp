/*
 * Builds the drawing state of polyline vertices from two sources: records stored in a block, and
 * DXF groups read one at a time into a running state. In both, colour 0 stands for the inherited
 * colour, which replaces it once the vertex is resolved.
 */
#include "drawing/DxfPolylineVertex.h"

#include "app/EngineLog.h"
#include "drawing/DxfNumber.h"

namespace zo {

TDxfPolylineVertex DxfVertexFromRecord(const TDxfEntity& record, std::int32_t inheritedColour,
                                       std::int32_t inheritedLayer) {
  TDxfPolylineVertex vertex;
  vertex.Point = StoredPoint(record, 1);
  vertex.Bulge = record.N(4);
  vertex.Width = record.N(5);
  vertex.Thickness = record.Thickness;
  vertex.Extrusion = record.Extrusion;
  vertex.Common = StoredCommon(record, inheritedLayer);
  // The inherited layer is applied inside StoredCommon, but the colour only here: a record of
  // colour 0 under inherited colour 3 comes out as 3.
  if (vertex.Common.Colour == 0) vertex.Common.Colour = inheritedColour;
  vertex.Flags = DxfInteger(record.Text);
  vertex.Indices = record.Ints;
  return vertex;
}

TDxfPolylineVertex WithInheritedColour(TDxfPolylineVertex vertex, std::int32_t inheritedColour) {
  if (vertex.Common.Colour == 0) vertex.Common.Colour = inheritedColour;
  return vertex;
}

bool ReadVertexStateGroup(const TDxfTables& tables, std::int32_t code, const TDxfValue& value,
                          TDxfPolylineVertex& state) {
  if (ReadExtrusionGroup(code, value, state.Extrusion)) return true;
  switch (code) {
    case 6: state.Common.LineType = tables.DxfLineTypeByName(value); return true;
    // The layer replaces colour and line type at once, so a group 62 or 6 overrides it only when
    // it comes later.
    case 8: {
      const TDxfLayerProps layer = tables.DxfLayerLookup(value);
      state.Common.Colour = layer.Colour;
      state.Common.LineType = layer.LineType;
      state.Common.LayerIndex = layer.LayerIndex;
      state.Common.Frozen = layer.Frozen;
      return true;
    }
    case 62: state.Common.Colour = DxfInteger(value); return true;
    case 67: {
      const TDxfIntConversion space = DxfStrToInt(value);
      // When DxfCheckNumber returns true, the space read earlier stays.
      if (!DxfCheckNumber(space.ErrorPosition)) state.Common.Space = space.Value;
      return true;
    }
    case 39: state.Thickness = DxfReal(value); return true;
    default: return false;
  }
}

void ReportWrongPolylineKind() { LogProc("Errore nella polilinea: codice di entità errato"); }

}  // namespace zo
