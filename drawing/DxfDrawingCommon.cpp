/*
 * Prepares an entity for output. SettleEntity decides whether it is drawn and leaves its line type
 * and colour set in the writer, so it must run before the geometry goes out.
 */
#include "drawing/DxfDrawingCommon.h"

#include "app/geometry/DxfMatrix.h"

namespace zo {

void CheckStoredKind(const TDxfCompiler& compiler, const TDxfEntity& record, TDxfEntityKind kind,
                     const char* routine) {
  if (record.Kind != kind) compiler.Dxf.Reader.DxfReportError(routine, -1, 0);
}

bool SettleEntity(TDxfCompiler& compiler, TDxfCommonProps& common, std::int32_t inheritedColour,
                  bool withLineType) {
  if (common.Frozen || common.Space == 1) return false;
  // With an inherited colour of 3, colour 0 becomes 3, while colour 5 stays 5.
  if (common.Colour == 0) common.Colour = inheritedColour;
  if (withLineType) compiler.Writer.CxfSetLineType(common.LineType);
  compiler.Writer.CxfSetColour(common.LayerIndex, common.Colour);
  return true;
}

TMatrix4 EntityMatrix(const TDxfCompiler& compiler, bool inBlock, const TMatrix4& transform) {
  if (!inBlock) return compiler.CurrentTransform;
  TMatrix4 m;
  DxfMatrixMultiply(transform, compiler.CurrentTransform, m);
  return m;
}

TMatrix4 WithObjectCoordinates(const TMatrix4& m, const TPoint3D& extrusion) {
  // The default extrusion's system is the identity: nothing to multiply.
  if (extrusion == TPoint3D{0.0, 0.0, 1.0}) return m;
  TMatrix4 ocs, result;
  OcsMatrix(extrusion, ocs);
  // The left factor acts first: points leave object coordinates before M places them.
  DxfMatrixMultiply(ocs, m, result);
  return result;
}

}  // namespace zo
