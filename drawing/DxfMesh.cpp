/*
 * Keeps the vertices and faces of one mesh under 1-based positions and writes them out as
 * four-cornered faces. DxfSetUpMesh turns down a mesh with too many points before anything is
 * stored; the filled tables then go to EmitMesh, which puts each corner through the matrix as it
 * writes. A polygon mesh derives its faces from the row and column counts, while a polyface looks
 * them up in the face table.
 */
#include "drawing/DxfMesh.h"

#include <cstdlib>
#include <new>
#include <string>

#include "app/EngineLog.h"
#include "drawing/DxfDrawingCommon.h"

namespace zo {

namespace {

// The position is the index itself, so slot 0 stays unused and storing at 3 grows an empty table
// to 4 entries. Positions outside 1 to kCapacity are dropped, which bounds the growth.
template <typename Table, typename Value>
void StoreAt(Table& table, std::int64_t position, const Value& value) {
  if (position < 1 || position > TDxfMeshTables::kCapacity) return;
  const auto index = static_cast<std::size_t>(position);
  if (table.size() <= index) table.resize(index + 1);
  table[index] = value;
}

template <typename Table>
typename Table::value_type ReadAt(const Table& table, std::int64_t position) {
  if (position < 1 || static_cast<std::uint64_t>(position) >= table.size()) return {};
  return table[static_cast<std::size_t>(position)];
}

}  // namespace

void TDxfMeshTables::StoreVertex(std::int64_t position, const TPoint3D& point) { StoreAt(vertices_, position, point); }
void TDxfMeshTables::StoreFace(std::int64_t position, const TFace& indices) { StoreAt(faces_, position, indices); }
TPoint3D TDxfMeshTables::VertexAt(std::int64_t position) const { return ReadAt(vertices_, position); }
TDxfMeshTables::TFace TDxfMeshTables::FaceAt(std::int64_t position) const { return ReadAt(faces_, position); }

std::unique_ptr<TDxfMeshTables> DxfSetUpMesh(const TDxfCompiler& compiler, std::int64_t count) {
  if (count >= TDxfMeshTables::kCapacity) {
    LogProc({"                  ERRORE !!!",
             "  Numero di punti nø " + std::to_string(count) +
                 " di Rete 3D eccessivo Max = " + std::to_string(TDxfMeshTables::kCapacity),
             "  Ricompilare dopo aver aumentato il valore di MAX_PUNTI_RETE3D..."});
    return nullptr;
  }
  try {
    auto tables = std::make_unique<TDxfMeshTables>();
    compiler.Dxf.DxfLogBlockMemoryWhenTracing();
    return tables;
  } catch (const std::bad_alloc&) {
    DxfOutOfMemory();
    return nullptr;
  }
}

void EmitMesh(TDxfCompiler& compiler, const TMatrix4& matrix, TDxfMeshKind kind, std::int32_t colour,
              std::int32_t layer, std::int32_t lineType, bool closedN, bool closedM, std::int64_t n, std::int64_t m,
              const TDxfMeshTables& tables) {
  TCxfWriter& writer = compiler.Writer;
  writer.CxfBeginMesh(layer);
  writer.CxfSetLineType(lineType);
  writer.CxfSetColour(layer, colour);
  const auto world = [&](std::int64_t position) { return ThroughMatrix(matrix, tables.VertexAt(position)); };
  if (kind == TDxfMeshKind::PolygonMesh) {
    // Vertex (row i, column j) is at (i - 1) × N + j; each vertex starts the
    // face towards its right and lower neighbours.
    const std::int64_t total = m * n;
    // With n = 3 and m = 2, a = 1 gives b = 2, c = 4 and d = 5. The test on n keeps out two
    // negative counts, whose product is positive.
    for (std::int64_t a = 1; a <= total && n >= 1 && writer.CountWork(); ++a) {
      const bool rowEnd = a % n == 0;
      const std::int64_t b = rowEnd ? (closedN ? a + 1 - n : a) : a + 1;
      std::int64_t c = a + n;
      if (c > total && closedM) c -= total;
      std::int64_t d = 0;
      // Without a row below, the face folds onto the edge from a to b.
      if (c > total) {
        c = a;
        d = b;
      } else if (c % n == 0) {
        // Here a and c both end their rows. When closed, d wraps to the start of c's row (a = 3
        // gives b = 1, c = 6, d = 4); when open, the face folds onto the edge from a to c.
        d = closedN ? c + 1 - n : (c == total ? b : c);
      } else {
        d = c + 1;
      }
      // The corners go round the quad, hence d before c.
      writer.CxfAddFace(layer, world(a), world(b), world(d), world(c), 0, false);
    }
  } else {
    // Faces that index no vertex are visited, and counted, all the same.
    for (std::int64_t f = 1; f <= n && f <= TDxfMeshTables::kCapacity && writer.CountWork(); ++f) {
      TDxfMeshTables::TFace indices = tables.FaceAt(f);
      // A triangle has no fourth index: its fourth corner repeats the third,
      // as in a 3DFACE, and the closing edge keeps the third edge's visibility.
      if (indices[3] == 0) indices[3] = indices[2];
      std::int64_t vertex[4];
      std::int32_t edgeFlags = 0;
      bool valid = true;
      for (int i = 0; i < 4; ++i) {
        vertex[i] = std::llabs(static_cast<long long>(indices[static_cast<std::size_t>(i)]));
        // A single index of 0 or beyond the vertex count drops the whole face.
        valid = valid && vertex[i] >= 1 && vertex[i] <= m && vertex[i] <= TDxfMeshTables::kCapacity;
        // Indices {1, 2, -3, 0} have become {1, 2, -3, -3} and set bits 2 and 3, so edgeFlags is
        // 12.
        if (indices[static_cast<std::size_t>(i)] < 0) edgeFlags |= 1 << i;
      }
      if (valid) {
        writer.CxfAddFace(layer, world(vertex[0]), world(vertex[1]), world(vertex[2]), world(vertex[3]), edgeFlags,
                          false);
      }
    }
  }
  // Also reached when CountWork stops a loop early, so a mesh once begun is ended.
  writer.CxfEndMesh();
}

}  // namespace zo
