#pragma once
// Polygon meshes (M rows of N vertices) and polyface meshes (vertices and
// faces that index them) of POLYLINE entities: their vertices and faces are
// collected into two fixed tables and written as faces between a mesh-start
// and a mesh-end record.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"
#include "drawing/DxfCompiler.h"

namespace zo {

enum class TDxfMeshKind : std::int32_t { PolygonMesh = 1, Polyface = 2 };

// The vertices and faces of one mesh, positions 1 to 4,000 of each table.
// The tables grow with what is stored; a position no vertex or face filled
// reads as zeros.
class TDxfMeshTables {
 public:
  // MAX_PUNTI_RETE3D
  static constexpr std::int32_t kCapacity = 4000;
  using TFace = std::array<std::int32_t, 4>;  // a negative index: the edge from that vertex is invisible

  // Stores at the position when it lies within the table.
  void StoreVertex(std::int64_t position, const TPoint3D& point);
  void StoreFace(std::int64_t position, const TFace& indices);

  TPoint3D VertexAt(std::int64_t position) const;
  TFace FaceAt(std::int64_t position) const;

 private:
  std::vector<TPoint3D> vertices_;
  std::vector<TFace> faces_;
};

// The tables for a mesh of `count` points (M × N for a polygon mesh, the
// vertex count for a polyface). A count of 4,000 or more writes the three
// error lines and gives nullptr, as does exhausted memory.
std::unique_ptr<TDxfMeshTables> DxfSetUpMesh(const TDxfCompiler& compiler, std::int64_t count);

// Writes the mesh. For a polygon mesh `n` and `m` are N and M; for a polyface
// the face count and the vertex count.
void EmitMesh(TDxfCompiler& compiler, const TMatrix4& matrix, TDxfMeshKind kind, std::int32_t colour,
              std::int32_t layer, std::int32_t lineType, bool closedN, bool closedM, std::int64_t n, std::int64_t m,
              const TDxfMeshTables& tables);

}  // namespace zo
