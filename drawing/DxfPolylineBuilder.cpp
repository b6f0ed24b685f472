/*
 * Turns a stream of polyline vertices into output, with SetUp called first, Add once per vertex
 * and Finish last. A plain polyline needs only its first and previous vertices, since each segment
 * is written as its end point arrives. A mesh is gathered in tables and written by Finish.
 */
#include "drawing/DxfPolylineBuilder.h"

#include "drawing/DxfPolylineSegment.h"

namespace zo {

TDxfPolylineBuilder::TDxfPolylineBuilder(TDxfCompiler& compiler, const TMatrix4& matrix, std::int32_t flags,
                                         std::int32_t m, std::int32_t n, double width)
    : compiler_(compiler), matrix_(matrix), flags_(flags), m_(m), n_(n), width_(width) {
  if (flags & kPolygonMesh) {
    kind_ = TDxfMeshKind::PolygonMesh;
  } else if (flags & kPolyfaceMesh) {
    kind_ = TDxfMeshKind::Polyface;
  }
  objectCoordinates_ = IsPlanePolyline(flags);
}

bool TDxfPolylineBuilder::SetUp() {
  if (!kind_) return true;
  const bool polygon = *kind_ == TDxfMeshKind::PolygonMesh;
  // The tables stay null here, and StoreMeshVertex and Finish then do nothing for the mesh.
  if (polygon && (m_ < 1 || n_ < 1)) return true;
  // In 64 bits the product of two 32-bit counts cannot overflow.
  meshCount_ = polygon ? static_cast<std::int64_t>(m_) * n_ : static_cast<std::int64_t>(m_);
  tables_ = DxfSetUpMesh(compiler_, meshCount_);
  return tables_ != nullptr;
}

void TDxfPolylineBuilder::Add(const TDxfPolylineVertex& vertex) {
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
      // The bulge belongs to the vertex where the segment starts; layer, colour, thickness and
      // extrusion come from the one where it ends.
      Segment(previous_->Point, vertex.Point, previous_->Bulge, vertex);
    }
  }
  // A hidden vertex is remembered too, so the next visible one draws its segment from there.
  previous_ = vertex;
}

void TDxfPolylineBuilder::Finish(const TDxfPolylineVertex& last, std::optional<std::int64_t> faceCount,
                                 std::optional<std::int64_t> vertexCount) {
  if (last.Hidden()) return;
  if (kind_) {
    if (!tables_) return;
    const bool polygon = *kind_ == TDxfMeshKind::PolygonMesh;
    // A polygon mesh keeps its declared N and M and ignores both optional counts.
    const std::int64_t n = polygon ? n_ : faceCount.value_or(faces_);
    const std::int64_t m = polygon ? m_ : vertexCount.value_or(vertices_);
    EmitMesh(compiler_, matrix_, *kind_, last.Common.Colour, last.Common.LayerIndex, last.Common.LineType,
             flags_ & kPolylineClosedN, flags_ & kPolylineClosed, n, m, *tables_);
  } else if ((flags_ & kPolylineClosed) && first_ && previous_) {
    Segment(previous_->Point, first_->Point, previous_->Bulge, last);
  }
}

void TDxfPolylineBuilder::StoreMeshVertex(const TDxfPolylineVertex& vertex) {
  if (!tables_) return;
  if (*kind_ == TDxfMeshKind::PolygonMesh) {
    // Vertices beyond M × N are dropped.
    if (vertices_ < meshCount_) tables_->StoreVertex(++vertices_, vertex.Point);
  } else if (!(vertex.Flags & kPolyfaceVertex) || (vertex.Flags & kMeshVertex)) {
    tables_->StoreVertex(++vertices_, vertex.Point);
  } else {
    tables_->StoreFace(++faces_, vertex.Indices);
  }
}

void TDxfPolylineBuilder::Segment(const TPoint3D& from, const TPoint3D& to, double bulge,
                                  const TDxfPolylineVertex& state) {
  EmitPolylineSegment(compiler_, matrix_, state.Extrusion, from, to, bulge, width_, state.Thickness,
                      objectCoordinates_, state.Common.LineType, state.Common.LayerIndex, state.Common.Colour);
}

}  // namespace zo
