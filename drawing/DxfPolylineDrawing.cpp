#include "drawing/DxfPolylineDrawing.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "drawing/DxfBlockMemory.h"
#include "drawing/DxfDrawingCommon.h"
#include "drawing/DxfNumber.h"
#include "drawing/DxfPolylineBuilder.h"
#include "drawing/DxfPolylineVertex.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

// A count stored as a real, truncated and kept within the 32-bit range.
std::int32_t StoredCount(double value) {
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(TruncToInt64(value), kLow, kHigh));
}

// The records of the POLYLINE chain that starts at `index`, up to its last vertex.
std::int32_t PolylineChainLength(const TDxfEntityList& list, std::int32_t index) {
  std::int32_t length = 0;
  for (const TDxfEntity* r = DxfEntityAt(index, list); r; r = DxfEntityAt(index + length, list)) {
    if (r->Kind != TDxfEntityKind::PolylineVertex && r->Kind != TDxfEntityKind::PolylineLastVertex) break;
    ++length;
    if (r->Kind == TDxfEntityKind::PolylineLastVertex) break;
  }
  return std::max(length, 1);
}

// Reads groups up to the next code-0 group; true when it opens a VERTEX.
// Another entity than VERTEX or SEQEND is handed back: the polyline ends.
template <typename OnGroup>
bool ReadUntilVertex(TDxfGroupReader& reader, OnGroup onGroup) {
  TDxfValue value;
  while (!reader.DxfEof()) {
    const std::int32_t code = reader.ReadGroupInPlace(value);
    if (code == 0) {
      if (value == "VERTEX") return true;
      if (value != "SEQEND") reader.PushBackGroupInPlace(code, value);
      return false;
    }
    onGroup(code, value);
  }
  return false;
}

bool DrawPolylineFromFile(TDxfCompiler& compiler, std::int32_t inheritedColour) {
  TDxfGroupReader& reader = compiler.Dxf.Reader;
  const TDxfTables& tables = compiler.Dxf.Tables;
  TDxfPolylineVertex state;
  state.Common.LayerIndex = 0;
  double elevation = 0;
  bool elevationGiven = false;
  std::int32_t flags = 0;
  std::int32_t m = 0;
  std::int32_t n = 0;
  bool vertexFollows = ReadUntilVertex(reader, [&](std::int32_t code, const TDxfValue& value) {
    if (ReadVertexStateGroup(tables, code, value, state)) return;
    switch (code) {
      // R12 writers give the elevation as the z of the polyline's own point.
      case 30:
      case 38:
        elevation = DxfReal(value);
        elevationGiven = true;
        break;
      case 40: state.Width = DxfReal(value); break;
      case 70: flags = DxfInteger(value); break;
      case 71: m = DxfInteger(value); break;
      case 72: n = DxfInteger(value); break;
      default: break;
    }
  });
  TDxfPolylineBuilder builder(compiler, compiler.CurrentTransform, flags, m, n, state.Width);
  if (!builder.SetUp()) return false;
  // The vertices of a 2-D polyline lie in its plane at its elevation, whatever
  // z they carry (writers put 0 there).
  const bool keepElevation = elevationGiven && IsPlanePolyline(flags);
  while (vertexFollows) {
    // Once the compile is stopped the rest is not read: the writer has logged why.
    if (!compiler.Writer.CountWork()) return true;
    state.Bulge = 0;
    state.Flags = 0;
    state.Indices = {};
    vertexFollows = ReadUntilVertex(reader, [&](std::int32_t code, const TDxfValue& value) {
      if (ReadVertexStateGroup(tables, code, value, state)) return;
      switch (code) {
        case 10: state.Point.x = DxfReal(value); break;
        case 20:
          state.Point.y = DxfReal(value);
          state.Point.z = elevation;
          break;
        case 30:
          if (!keepElevation) state.Point.z = DxfReal(value);
          break;
        case 38: elevation = DxfReal(value); break;
        case 42: state.Bulge = DxfReal(value); break;
        case 70: state.Flags = DxfInteger(value); break;
        case 71:
        case 72:
        case 73:
        case 74: state.Indices[static_cast<std::size_t>(code - 71)] = DxfInteger(value); break;
        default: break;
      }
    });
    builder.Add(WithInheritedColour(state, inheritedColour));
  }
  builder.Finish(WithInheritedColour(state, inheritedColour));
  compiler.Dxf.DxfLogBlockMemoryWhenTracing();
  return true;
}

bool DrawPolylineFromRecords(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                             std::int32_t& steps, const TDxfEntity& record, const TMatrix4& matrix) {
  const std::int32_t flags = StoredCount(record.N(8));
  const std::int32_t m = StoredCount(record.N(6));
  const std::int32_t n = StoredCount(record.N(7));
  TDxfPolylineBuilder builder(compiler, matrix, flags, m, n, record.N(5));
  const TDxfEntityList& list = *record.Owner;
  if (!builder.SetUp()) {
    steps = PolylineChainLength(list, record.Index);  // the whole chain is passed over
    return false;
  }
  std::optional<TDxfPolylineVertex> last;
  std::int32_t walked = 0;
  for (std::int32_t i = record.Index; const TDxfEntity* r = DxfEntityAt(i, list); ++i) {
    if (r->Kind != TDxfEntityKind::PolylineVertex && r->Kind != TDxfEntityKind::PolylineLastVertex) {
      ReportWrongPolylineKind();
      steps = std::max(walked, 1);
      return true;
    }
    ++walked;
    last = DxfVertexFromRecord(*r, inheritedColour, inheritedLayer);
    builder.Add(*last);
    if (r->Kind == TDxfEntityKind::PolylineLastVertex) break;
  }
  steps = std::max(walked, 1);
  if (last) builder.Finish(*last, std::min<std::int64_t>(n, builder.StoredFaces()), m);
  compiler.Dxf.DxfLogBlockMemoryWhenTracing();
  return true;
}

}  // namespace

bool DrawPolyline(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer, bool inBlock,
                  std::int32_t& steps, const TDxfEntity* record, const TMatrix4& transform) {
  steps = 1;
  if (!record) return DrawPolylineFromFile(compiler, inheritedColour);
  return DrawPolylineFromRecords(compiler, inheritedColour, inheritedLayer, steps, *record,
                                 EntityMatrix(compiler, inBlock, transform));
}

}  // namespace zo
