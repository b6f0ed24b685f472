#pragma once
// What every drawing routine does before it outputs geometry: check the kind
// of a stored record, inherit layer and colour, skip frozen and paper-space
// entities, set line type and colour, and find the entity's matrix.

#include <cstdint>

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"
#include "drawing/DxfCompiler.h"
#include "drawing/DxfEntity.h"
#include "drawing/DxfEntityReaders.h"

namespace zo {

// A stored record of another kind than the routine's is reported under the
// routine's name, and drawn all the same.
void CheckStoredKind(const TDxfCompiler& compiler, const TDxfEntity& record, TDxfEntityKind kind,
                     const char* routine);

// An entity's values: from its stored record, whose kind is checked as above,
// or without a record read from the DXF file with `read`.
template <typename TData>
TData EntityData(TDxfCompiler& compiler, const TDxfEntity* record, std::int32_t inheritedLayer, TDxfEntityKind kind,
                 const char* routine, void (*read)(TDxfGroupReader&, const TDxfTables&, TData&)) {
  TData data;
  if (record) {
    CheckStoredKind(compiler, *record, kind, routine);
    DxfFromRecord(*record, inheritedLayer, data);
  } else {
    read(compiler.Dxf.Reader, compiler.Dxf.Tables, data);
  }
  return data;
}

// False for a frozen or paper-space entity, which is not drawn. Otherwise
// replaces colour 0 by the inherited colour and sets the line type (unless
// `withLineType` is off, as for texts) and the colour.
bool SettleEntity(TDxfCompiler& compiler, TDxfCommonProps& common, std::int32_t inheritedColour,
                  bool withLineType = true);

// The matrix of an entity: CurrentTransform, preceded by the entity's own
// transform when it is drawn from a block.
TMatrix4 EntityMatrix(const TDxfCompiler& compiler, bool inBlock, const TMatrix4& transform);

// M preceded by the object coordinate system of the extrusion.
TMatrix4 WithObjectCoordinates(const TMatrix4& m, const TPoint3D& extrusion);

// P taken through M.
inline TPoint3D ThroughMatrix(const TMatrix4& m, const TPoint3D& p) {
  TPoint3D result;
  TransformPoint(p, m, result);
  return result;
}

}  // namespace zo
