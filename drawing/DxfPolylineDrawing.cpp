#include "drawing/DxfPolylineDrawing.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/EngineLog.h"
#include "app/geometry/Angles.h"
#include "app/geometry/DxfArc.h"
#include "drawing/DxfArcOutput.h"
#include "drawing/DxfBlockMemory.h"
#include "drawing/DxfDrawingCommon.h"
#include "drawing/DxfMesh.h"
#include "drawing/DxfNumber.h"
#include "drawing/DxfShapeOutput.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

constexpr std::int32_t kClosed = 1;        // closed, for meshes in the M direction
constexpr std::int32_t kPolyline3D = 8;
constexpr std::int32_t kPolygonMesh = 16;
constexpr std::int32_t kClosedN = 32;
constexpr std::int32_t kPolyfaceMesh = 64;
constexpr std::int32_t kMeshVertex = 64;      // vertex flags
constexpr std::int32_t kPolyfaceVertex = 128;

double Real(const std::string& value) { return DxfStrToFloat(value).Value; }
std::int32_t Integer(const std::string& value) { return DxfStrToInt(value).Value; }

// A count stored as a real, truncated and kept within the 32-bit range.
std::int32_t StoredCount(double value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(TruncToInt64(value), std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

// One vertex with the state it is drawn in.
struct TVertex {
  TPoint3D Point;
  double Bulge = 0;
  double Width = 0;
  double Thickness = 0;
  TPoint3D Extrusion{0, 0, 1};
  TDxfCommonProps Common;
  std::int32_t Flags = 0;
  std::array<std::int32_t, 4> Indices{};

  bool Hidden() const { return Common.Frozen || Common.Space == 1; }
};

TVertex FromRecord(const TDxfEntity& record, std::int32_t inheritedColour, std::int32_t inheritedLayer) {
  TVertex vertex;
  vertex.Point = StoredPoint(record, 1);
  vertex.Bulge = record.N(4);
  vertex.Width = record.N(5);
  vertex.Thickness = record.Thickness;
  vertex.Extrusion = record.Extrusion;
  vertex.Common = StoredCommon(record, inheritedLayer);
  if (vertex.Common.Colour == 0) vertex.Common.Colour = inheritedColour;
  vertex.Flags = DxfStrToInt(record.Text).Value;
  vertex.Indices = record.Ints;
  return vertex;
}

void ReportWrongKind() { LogProc("Errore nella polilinea: codice di entità errato"); }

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

// Collects the vertices of one POLYLINE and draws them: segments between
// consecutive vertices, or the faces of a mesh once all are known.
class TPolylineBuilder {
 public:
  TPolylineBuilder(TDxfCompiler& compiler, const TMatrix4& matrix, std::int32_t flags, std::int32_t m,
                   std::int32_t n, double width)
      : compiler_(compiler), matrix_(matrix), flags_(flags), m_(m), n_(n), width_(width) {
    if (flags & kPolygonMesh) {
      kind_ = TDxfMeshKind::PolygonMesh;
    } else if (flags & kPolyfaceMesh) {
      kind_ = TDxfMeshKind::Polyface;
    }
    objectCoordinates_ = !(flags & kPolyline3D) && !kind_;
  }

  // False when the mesh's tables cannot be had; a polygon mesh without rows
  // or columns is read and not drawn.
  bool SetUp() {
    if (!kind_) return true;
    if (*kind_ == TDxfMeshKind::PolygonMesh && (m_ < 1 || n_ < 1)) return true;
    const std::int64_t count =
        *kind_ == TDxfMeshKind::PolygonMesh ? static_cast<std::int64_t>(m_) * n_ : static_cast<std::int64_t>(m_);
    tables_ = DxfSetUpMesh(compiler_, count);
    meshCount_ = count;
    return tables_ != nullptr;
  }

  void Add(const TVertex& vertex) {
    if (!previous_) {
      if (kind_) {
        if (!vertex.Hidden()) StoreMeshVertex(vertex);
      } else {
        first_ = vertex;
      }
    } else if (!vertex.Hidden()) {
      if (kind_) {
        StoreMeshVertex(vertex);
      } else {
        Segment(previous_->Point, vertex.Point, previous_->Bulge, vertex);
      }
    }
    previous_ = vertex;
  }

  // Draws the mesh, or closes a closed polyline, in the state of the last
  // vertex. The polyface counts default to the vertices and faces stored.
  void Finish(const TVertex& last, std::optional<std::int64_t> faceCount = {},
              std::optional<std::int64_t> vertexCount = {}) {
    if (last.Hidden()) return;
    if (kind_) {
      if (!tables_) return;
      const bool polygon = *kind_ == TDxfMeshKind::PolygonMesh;
      const std::int64_t n = polygon ? n_ : faceCount.value_or(faces_);
      const std::int64_t m = polygon ? m_ : vertexCount.value_or(vertices_);
      EmitMesh(compiler_, matrix_, *kind_, last.Common.Colour, last.Common.LayerIndex, last.Common.LineType,
               flags_ & kClosedN, flags_ & kClosed, n, m, *tables_);
    } else if ((flags_ & kClosed) && first_ && previous_) {
      Segment(previous_->Point, first_->Point, previous_->Bulge, last);
    }
  }

  std::int64_t StoredFaces() const { return faces_; }

 private:
  void StoreMeshVertex(const TVertex& vertex) {
    if (!tables_) return;
    if (*kind_ == TDxfMeshKind::PolygonMesh) {
      if (vertices_ < meshCount_) tables_->StoreVertex(++vertices_, vertex.Point);
    } else if (!(vertex.Flags & kPolyfaceVertex) || (vertex.Flags & kMeshVertex)) {
      tables_->StoreVertex(++vertices_, vertex.Point);
    } else {
      tables_->StoreFace(++faces_, vertex.Indices);
    }
  }

  void Segment(const TPoint3D& from, const TPoint3D& to, double bulge, const TVertex& state) {
    EmitPolylineSegment(compiler_, matrix_, state.Extrusion, from, to, bulge, width_, state.Thickness,
                        objectCoordinates_, state.Common.LineType, state.Common.LayerIndex, state.Common.Colour);
  }

  TDxfCompiler& compiler_;
  TMatrix4 matrix_;
  std::int32_t flags_;
  std::int32_t m_;
  std::int32_t n_;
  double width_;
  std::optional<TDxfMeshKind> kind_;
  bool objectCoordinates_ = true;
  std::unique_ptr<TDxfMeshTables> tables_;
  std::int64_t meshCount_ = 0;
  std::int64_t vertices_ = 0;
  std::int64_t faces_ = 0;
  std::optional<TVertex> first_;
  std::optional<TVertex> previous_;
};

// The groups that set an entity's drawing state, as LWPOLYLINE, POLYLINE
// and VERTEX share them.
bool ReadStateGroup(const TDxfTables& tables, std::int32_t code, const std::string& value, TVertex& state,
                    bool layerSetsFrozen = true) {
  switch (code) {
    case 6: state.Common.LineType = tables.DxfLineTypeByName(value); return true;
    case 8: {
      const TDxfLayerProps layer = tables.DxfLayerLookup(value);
      state.Common.Colour = layer.Colour;
      state.Common.LineType = layer.LineType;
      state.Common.LayerIndex = layer.LayerIndex;
      if (layerSetsFrozen) state.Common.Frozen = layer.Frozen;
      return true;
    }
    case 62: state.Common.Colour = Integer(value); return true;
    case 67: {
      const TDxfIntConversion space = DxfStrToInt(value);
      if (!DxfCheckNumber(space.ErrorPosition)) state.Common.Space = space.Value;
      return true;
    }
    case 39: state.Thickness = Real(value); return true;
    case 210: state.Extrusion.x = Real(value); return true;
    case 220: state.Extrusion.y = Real(value); return true;
    case 230: state.Extrusion.z = Real(value); return true;
    default: return false;
  }
}

// Reads groups up to the next code-0 group; true when it opens a VERTEX.
// Another entity than VERTEX or SEQEND is handed back: the polyline ends.
template <typename OnGroup>
bool ReadUntilVertex(TDxfGroupReader& reader, OnGroup onGroup) {
  std::string& value = reader.DxfGroupValue;
  while (!reader.DxfEof()) {
    const std::int32_t code = reader.leggi_gruppo(value);
    if (code == 0) {
      if (value == "VERTEX") return true;
      if (value != "SEQEND") reader.DxfPushBackGroup(code, value);
      return false;
    }
    onGroup(code, value);
  }
  return false;
}

TVertex WithInheritedColour(TVertex vertex, std::int32_t inheritedColour) {
  if (vertex.Common.Colour == 0) vertex.Common.Colour = inheritedColour;
  return vertex;
}

bool DrawLwPolylineFromFile(TDxfCompiler& compiler, std::int32_t inheritedColour) {
  TDxfGroupReader& reader = compiler.Dxf.Reader;
  TVertex state;
  state.Common.LayerIndex = 0;
  double elevation = 0;
  double pendingBulge = 0;
  std::int32_t flags = 0;
  std::vector<TVertex> vertices;
  std::string& value = reader.DxfGroupValue;
  while (!reader.DxfEof()) {
    const std::int32_t code = reader.leggi_gruppo(value);
    if (code == 0) {
      reader.DxfPushBackGroup(code, value);
      break;
    }
    if (ReadStateGroup(compiler.Dxf.Tables, code, value, state)) continue;
    switch (code) {
      case 38: elevation = Real(value); break;
      case 40:
      case 43: state.Width = Real(value); break;
      case 42: pendingBulge = Real(value); break;
      case 70: flags = Integer(value); break;
      case 10: state.Point.x = Real(value); break;
      case 20: {
        state.Point.y = Real(value);
        state.Point.z = elevation;
        // A vertex keeps the bulge given after the one before it.
        TVertex vertex = state;
        vertex.Bulge = pendingBulge;
        vertices.push_back(vertex);
        pendingBulge = 0;
        break;
      }
      default: break;
    }
  }
  if (vertices.size() >= 2 && !state.Hidden()) {
    const TMatrix4& m = compiler.CurrentTransform;
    for (std::size_t k = 1; k < vertices.size(); ++k) {
      const TVertex v = WithInheritedColour(vertices[k], inheritedColour);
      const TPoint3D from = vertices[k - 1].Point;
      const TPoint3D to{v.Point.x, v.Point.y, from.z};
      EmitPolylineSegment(compiler, m, state.Extrusion, from, to, v.Bulge, v.Width, v.Thickness, true,
                          v.Common.LineType, v.Common.LayerIndex, v.Common.Colour);
    }
    if (flags & kClosed) {
      const TVertex first = WithInheritedColour(vertices.front(), inheritedColour);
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
    if (r->Kind == TDxfEntityKind::LwPolylineEnd) extrusion = r->Extrusion;
    if (r->Kind != TDxfEntityKind::LwPolylineVertex) break;
  }
  const bool closed = DxfStrToInt(record.Text).Value & kClosed;
  const double width = record.N(5);
  std::optional<TVertex> first;
  std::optional<TVertex> previous;
  std::int32_t walked = 0;
  for (std::int32_t i = record.Index; const TDxfEntity* r = DxfEntityAt(i, list); ++i) {
    if (r->Kind != TDxfEntityKind::LwPolylineVertex && r->Kind != TDxfEntityKind::LwPolylineEnd) {
      ReportWrongKind();
      break;
    }
    ++walked;
    const TVertex v = FromRecord(*r, inheritedColour, inheritedLayer);
    if (r->Kind == TDxfEntityKind::LwPolylineEnd) {
      if (closed && first && previous && !v.Hidden()) {
        EmitPolylineSegment(compiler, matrix, extrusion, previous->Point, first->Point, v.Bulge, width, v.Thickness,
                            true, v.Common.LineType, v.Common.LayerIndex, v.Common.Colour);
      }
      break;
    }
    if (previous && !v.Hidden()) {
      EmitPolylineSegment(compiler, matrix, extrusion, previous->Point, v.Point, v.Bulge, width, v.Thickness, true,
                          v.Common.LineType, v.Common.LayerIndex, v.Common.Colour);
    }
    if (!first) first = v;
    previous = v;
  }
  steps = std::max(walked, 1);
  compiler.Dxf.DxfLogBlockMemoryWhenTracing();
  return true;
}

bool DrawPolylineFromFile(TDxfCompiler& compiler, std::int32_t inheritedColour) {
  TDxfGroupReader& reader = compiler.Dxf.Reader;
  const TDxfTables& tables = compiler.Dxf.Tables;
  TVertex state;
  state.Common.LayerIndex = 0;
  double elevation = 0;
  std::int32_t flags = 0;
  std::int32_t m = 0;
  std::int32_t n = 0;
  bool vertexFollows = ReadUntilVertex(reader, [&](std::int32_t code, const std::string& value) {
    if (ReadStateGroup(tables, code, value, state)) return;
    switch (code) {
      case 38: elevation = Real(value); break;
      case 40: state.Width = Real(value); break;
      case 70: flags = Integer(value); break;
      case 71: m = Integer(value); break;
      case 72: n = Integer(value); break;
      default: break;
    }
  });
  TPolylineBuilder builder(compiler, compiler.CurrentTransform, flags, m, n, state.Width);
  if (!builder.SetUp()) return false;
  while (vertexFollows) {
    state.Bulge = 0;
    state.Flags = 0;
    state.Indices = {};
    vertexFollows = ReadUntilVertex(reader, [&](std::int32_t code, const std::string& value) {
      if (ReadStateGroup(tables, code, value, state)) return;
      switch (code) {
        case 10: state.Point.x = Real(value); break;
        case 20:
          state.Point.y = Real(value);
          state.Point.z = elevation;
          break;
        case 30: state.Point.z = Real(value); break;
        case 38: elevation = Real(value); break;
        case 42: state.Bulge = Real(value); break;
        case 70: state.Flags = Integer(value); break;
        case 71:
        case 72:
        case 73:
        case 74: state.Indices[static_cast<std::size_t>(code - 71)] = Integer(value); break;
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
  TPolylineBuilder builder(compiler, matrix, flags, m, n, record.N(5));
  const TDxfEntityList& list = *record.Owner;
  if (!builder.SetUp()) {
    steps = PolylineChainLength(list, record.Index);  // the whole chain is passed over
    return false;
  }
  std::optional<TVertex> last;
  std::int32_t walked = 0;
  for (std::int32_t i = record.Index; const TDxfEntity* r = DxfEntityAt(i, list); ++i) {
    if (r->Kind != TDxfEntityKind::PolylineVertex && r->Kind != TDxfEntityKind::PolylineLastVertex) {
      ReportWrongKind();
      steps = std::max(walked, 1);
      return true;
    }
    ++walked;
    last = FromRecord(*r, inheritedColour, inheritedLayer);
    builder.Add(*last);
    if (r->Kind == TDxfEntityKind::PolylineLastVertex) break;
  }
  steps = std::max(walked, 1);
  if (last) builder.Finish(*last, std::min<std::int64_t>(n, builder.StoredFaces()), m);
  compiler.Dxf.DxfLogBlockMemoryWhenTracing();
  return true;
}

}  // namespace

void EmitPolylineSegment(TDxfCompiler& compiler, const TMatrix4& m, const TPoint3D& extrusion, const TPoint3D& p1,
                         const TPoint3D& p2, double bulge, double width, double thickness, bool objectCoordinates,
                         std::int32_t lineType, std::int32_t layer, std::int32_t colour) {
  compiler.Writer.CxfSetLineType(lineType);
  compiler.Writer.CxfSetColour(layer, colour);
  // A bulge beyond 1 is drawn as the large arc over the same chord.
  const bool exchange = bulge > 1 || bulge < -1;
  const double b = exchange ? -1 / bulge : bulge;
  double cx = 0, cy = 0, radius = 0, start = 0, end = 0;
  if (BulgeArc(cx, cy, radius, p1.x, p1.y, p2.x, p2.y, b, start, end)) {
    if (exchange) std::swap(start, end);
    EmitArc(compiler, layer, m, {cx, cy, (p1.z + p2.z) / 2}, radius, start * kRadToDeg, end * kRadToDeg, extrusion,
            objectCoordinates, thickness, width);
    return;
  }
  EmitExtrudedShape(compiler, TShapeKind::Line, layer, m, compiler.PlanView, width, thickness, objectCoordinates,
                    extrusion, p1, p2, {}, {});
}

bool DrawLwPolyline(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer, bool inBlock,
                    std::int32_t& steps, const TDxfEntity* record, const TMatrix4& transform) {
  steps = 1;
  if (!record) return DrawLwPolylineFromFile(compiler, inheritedColour);
  return DrawLwPolylineFromRecords(compiler, inheritedColour, inheritedLayer, steps, *record,
                                   EntityMatrix(compiler, inBlock, transform));
}

bool DrawPolyline(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer, bool inBlock,
                  std::int32_t& steps, const TDxfEntity* record, const TMatrix4& transform) {
  steps = 1;
  if (!record) return DrawPolylineFromFile(compiler, inheritedColour);
  return DrawPolylineFromRecords(compiler, inheritedColour, inheritedLayer, steps, *record,
                                 EntityMatrix(compiler, inBlock, transform));
}

}  // namespace zo
