#pragma once
// The drawing routines of points, lines, traces and solids, 3-D faces, texts
// and attributes. Each takes the inherited colour and layer, the in-block
// mark, a stored record (or none: the entity is then read from the DXF file)
// and the entity's transform. Arcs, circles and ellipses are in
// DxfArcOutput.h, polylines in DxfPolylineDrawing.h.

#include <cstdint>

#include "app/geometry/Matrix4.h"
#include "drawing/DxfCompiler.h"
#include "drawing/DxfEntity.h"

namespace zo {

void DISEGNO_PUNTO(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                   bool inBlock, const TDxfEntity* record, const TMatrix4& transform);
void DISEGNO_LINEA(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                   bool inBlock, const TDxfEntity* record, const TMatrix4& transform);
void DISEGNO_3DLINE(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                    bool inBlock, const TDxfEntity* record, const TMatrix4& transform);
// TRACE (solid off) and SOLID (solid on); filled when solid or the drawing's fill mode is on.
void DISEGNO_TRACCIA(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                     bool inBlock, const TDxfEntity* record, const TMatrix4& transform, bool solid);
void DISEGNO_FACCIA(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                    bool inBlock, const TDxfEntity* record, const TMatrix4& transform);
// TEXT, and an ATTRIB stored in a block.
void DISEGNO_TESTO(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                   bool inBlock, const TDxfEntity* record, const TMatrix4& transform);
// ATTRIB and ATTDEF of the entity section (no record), and the attribute
// definitions of a block: the value as a text, in plan view only.
void DrawAttributeText(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                       bool inBlock, const TDxfAttDef* record, const TMatrix4& transform);

}  // namespace zo
