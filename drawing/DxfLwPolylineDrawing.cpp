/*
 * Draws a lightweight polyline segment by segment through EmitPolylineSegment, from one of two
 * sources. Without a record it gathers the vertices from the open file and draws once the entity
 * has ended; with a record it walks the owner's list from that record to the end record. In both
 * cases a segment takes its bulge and properties from the vertex it runs to, and a closed polyline
 * gets one more segment back to the first vertex.
 */
#include "drawing/DxfLwPolylineDrawing.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "drawing/DxfBlockMemory.h"
#include "drawing/DxfDrawingCommon.h"
#include "drawing/DxfNumber.h"
#include "drawing/DxfPolylineSegment.h"
#include "drawing/DxfPolylineVertex.h"

namespace zo {
namespace {

bool DrawLwPolylineFromFile(TDxfCompiler& compiler, std::int32_t inheritedColour) {
  TDxfGroupReader& reader = compiler.Dxf.Reader;
  TDxfPolylineVertex state;
  // A polyline without a layer group is drawn with layer index 0.
  state.Common.LayerIndex = 0;
  double elevation = 0;
  double pendingBulge = 0;
  std::int32_t flags = 0;
  std::vector<TDxfPolylineVertex> vertices;
  TDxfValue value;
  while (!reader.DxfEof()) {
    const std::int32_t code = reader.ReadGroupInPlace(value);
    if (code == 0) {
      // The group that starts the next entity is left for the caller.
      reader.PushBackGroupInPlace(code, value);
      break;
    }
    if (ReadVertexStateGroup(compiler.Dxf.Tables, code, value, state)) continue;
    switch (code) {
      case 38: elevation = DxfReal(value); break;
      case 40:
      case 43: state.Width = DxfReal(value); break;
      // With groups 10, 20, 42 = 1, 10, 20, the first vertex gets bulge 0 and the second gets 1,
      // which bends the segment between them.
      case 42: pendingBulge = DxfReal(value); break;
      case 70: flags = DxfInteger(value); break;
      case 10: state.Point.x = DxfReal(value); break;
      // Group 20 completes a vertex, so x must have come before it. The copy also fixes the width
      // and properties read so far, which stay in force for later vertices until a group changes
      // them.
      case 20: {
        state.Point.y = DxfReal(value);
        state.Point.z = elevation;
        // A vertex keeps the bulge given after the one before it.
        TDxfPolylineVertex vertex = state;
        vertex.Bulge = pendingBulge;
        vertices.push_back(vertex);
        // Without this a vertex lacking group 42 would repeat the last bulge. What is pending
        // after the loop belongs to the closing segment.
        pendingBulge = 0;
        break;
      }
      default: break;
    }
  }
  compiler.Writer.CountWork(static_cast<std::int64_t>(vertices.size()));
  // Visibility is tested once, on the state after the last group, and holds for the whole
  // polyline.
  if (vertices.size() >= 2 && !state.Hidden()) {
    const TMatrix4& m = compiler.CurrentTransform;
    for (std::size_t k = 1; k < vertices.size(); ++k) {
      const TDxfPolylineVertex v = WithInheritedColour(vertices[k], inheritedColour);
      const TPoint3D from = vertices[k - 1].Point;
      // The end takes the z of the start, which keeps the segment level.
      const TPoint3D to{v.Point.x, v.Point.y, from.z};
      EmitPolylineSegment(compiler, m, state.Extrusion, from, to, v.Bulge, v.Width, v.Thickness, true,
                          v.Common.LineType, v.Common.LayerIndex, v.Common.Colour);
    }
    // Four vertices give three segments above and a fourth here.
    if (flags & kPolylineClosed) {
      const TDxfPolylineVertex first = WithInheritedColour(vertices.front(), inheritedColour);
      const TPoint3D from = vertices.back().Point;
      EmitPolylineSegment(compiler, m, state.Extrusion, from, {first.Point.x, first.Point.y, from.z}, pendingBulge,
                          first.Width, first.Thickness, true, first.Common.LineType, first.Common.LayerIndex,
                          first.Common.Colour);
    }
  }
  compiler.Dxf.DxfLogBlockMemoryWhenTracing();
  return true;
}

bool DrawLwPolylineFromRecords(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                               std::int32_t& steps, const TDxfEntity& record, const TMatrix4& matrix) {
  const TDxfEntityList& list = *record.Owner;
  TPoint3D extrusion = record.Extrusion;
  for (std::int32_t i = record.Index; const TDxfEntity* r = DxfEntityAt(i, list); ++i) {
    // The extrusion comes from the end record but every segment needs it, hence this pass ahead of
    // the drawing. The test must precede the next one, which leaves the loop on the end record
    // too.
    if (r->Kind == TDxfEntityKind::LwPolylineEnd) extrusion = r->Extrusion;
    if (r->Kind != TDxfEntityKind::LwPolylineVertex) break;
  }
  const bool closed = DxfStrToInt(record.Text).Value & kPolylineClosed;
  // One width from the first record serves all segments, unlike the file path, where each vertex
  // has its own.
  const double width = record.N(5);
  std::optional<TDxfPolylineVertex> first;
  std::optional<TDxfPolylineVertex> previous;
  std::int32_t walked = 0;
  for (std::int32_t i = record.Index; const TDxfEntity* r = DxfEntityAt(i, list); ++i) {
    // A foreign record before the end record stops the drawing; it is not counted, and no closing
    // segment follows.
    if (r->Kind != TDxfEntityKind::LwPolylineVertex && r->Kind != TDxfEntityKind::LwPolylineEnd) {
      ReportWrongPolylineKind();
      break;
    }
    ++walked;
    const TDxfPolylineVertex v = DxfVertexFromRecord(*r, inheritedColour, inheritedLayer);
    if (r->Kind == TDxfEntityKind::LwPolylineEnd) {
      // The end record supplies the bulge and properties of the closing segment, and its own
      // visibility decides whether that is drawn.
      if (closed && first && previous && !v.Hidden()) {
        EmitPolylineSegment(compiler, matrix, extrusion, previous->Point, first->Point, v.Bulge, width, v.Thickness,
                            true, v.Common.LineType, v.Common.LayerIndex, v.Common.Colour);
      }
      break;
    }
    // A hidden vertex only drops the segment leading to it; it still becomes the start of the next
    // one.
    if (previous && !v.Hidden()) {
      EmitPolylineSegment(compiler, matrix, extrusion, previous->Point, v.Point, v.Bulge, width, v.Thickness, true,
                          v.Common.LineType, v.Common.LayerIndex, v.Common.Colour);
    }
    if (!first) first = v;
    previous = v;
  }
  // The end record counts too: four vertices and their end give 5. The minimum of 1 covers a first
  // record of the wrong kind.
  steps = std::max(walked, 1);
  compiler.Dxf.DxfLogBlockMemoryWhenTracing();
  return true;
}

}  // namespace

bool DrawLwPolyline(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer, bool inBlock,
                    std::int32_t& steps, const TDxfEntity* record, const TMatrix4& transform) {
  // Set here because the file path leaves it untouched. That path also ignores the inherited layer
  // and the transform passed in, and draws with the compiler's current transform.
  steps = 1;
  if (!record) return DrawLwPolylineFromFile(compiler, inheritedColour);
  return DrawLwPolylineFromRecords(compiler, inheritedColour, inheritedLayer, steps, *record,
                                   EntityMatrix(compiler, inBlock, transform));
}

}  // namespace zo
