#pragma once
// The shape output shared by the drawing routines: points, lines and
// four-corner shapes with their width and thickness, and 3-D faces, taken
// through the entity's matrix to the compiled drawing.

#include <cstdint>

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"
#include "drawing/DxfCompiler.h"

namespace zo {

enum class TShapeKind { Point, Line, FourCorners };

// (Q - P) / |Q - P|. Logs "Errore nel calcolo dei coseni direttori" and
// leaves `direction` unchanged when the points are closer than sqrt(1e-5).
void DxfUnitDirection(const TPoint3D& p, const TPoint3D& q, TPoint3D& direction);

// P + t·v.
TPoint3D OffsetPoint(const TPoint3D& v, double t, const TPoint3D& p);

// Points, lines (wide ones become four-corner shapes) and four corners given
// in DXF solid order (the fourth opposite the first), each with its thickness
// along the extrusion. With object coordinates, the extrusion's coordinate
// system is applied before `m`.
void EmitExtrudedShape(TDxfCompiler& compiler, TShapeKind kind, std::int32_t layer, const TMatrix4& m, bool filled,
                       double width, double thickness, bool objectCoordinates, TPoint3D extrusion,
                       const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3, const TPoint3D& p4);

// One face, corners in boundary order, with the entity's invisible-edge flags.
void Emit3DFace(TDxfCompiler& compiler, std::int32_t layer, const TMatrix4& m, std::int32_t edgeFlags,
                const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3, const TPoint3D& p4);

}  // namespace zo
