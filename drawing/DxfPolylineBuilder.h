#pragma once
// Collects the vertices of one POLYLINE and draws them: the segments between
// consecutive vertices as they come, or the faces of a polygon or polyface
// mesh once all vertices are known.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/geometry/Matrix4.h"
#include "drawing/DxfCompiler.h"
#include "drawing/DxfMesh.h"
#include "drawing/DxfPolylineVertex.h"

namespace zo {

class TDxfPolylineBuilder {
 public:
  // `flags`, `m` and `n` are the polyline's groups 70, 71 and 72; `width`
  // the width of every straight or bulged segment.
  TDxfPolylineBuilder(TDxfCompiler& compiler, const TMatrix4& matrix, std::int32_t flags, std::int32_t m,
                      std::int32_t n, double width);

  // False when a mesh's tables cannot be had (too many points, no memory); a
  // polygon mesh without rows or columns is read and not drawn.
  bool SetUp();

  // The next vertex; a frozen or paper-space vertex draws nothing.
  void Add(const TDxfPolylineVertex& vertex);

  // Draws the mesh, or closes a closed polyline, in the state of the last
  // vertex. The polyface counts default to the vertices and faces stored.
  void Finish(const TDxfPolylineVertex& last, std::optional<std::int64_t> faceCount = {},
              std::optional<std::int64_t> vertexCount = {});

  std::int64_t StoredFaces() const { return faces_; }

 private:
  void StoreMeshVertex(const TDxfPolylineVertex& vertex);
  void Segment(const TPoint3D& from, const TPoint3D& to, double bulge, const TDxfPolylineVertex& state);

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
  std::optional<TDxfPolylineVertex> first_;
  std::optional<TDxfPolylineVertex> previous_;
};

}  // namespace zo
