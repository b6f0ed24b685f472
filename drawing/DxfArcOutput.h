#pragma once
// Arcs, circles and ellipses as chords: three-segment records for plain arcs,
// rings of faces for wide ones and walls of faces for thick ones. The number
// of chords follows the arc's length in the drawing's size, and shrinks as
// the compiled file grows.

#include <cstdint>

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"
#include "drawing/DxfCompiler.h"
#include "drawing/DxfEntity.h"

namespace zo {

// end - start when end > start, else end + 360 - start (degrees).
double SweepAngle(double start, double end);

// The number of chords of an arc of `radius` and `sweep` degrees under `m`.
std::int32_t ArcSegmentCount(const TDxfCompiler& compiler, const TMatrix4& m, double radius, double sweep);

// Start and end in degrees, counter-clockwise; `m` is the entity's matrix.
void EmitArc(TDxfCompiler& compiler, std::int32_t layer, const TMatrix4& m, const TPoint3D& centre, double radius,
             double start, double end, TPoint3D extrusion, bool objectCoordinates, double thickness, double width);

// `majorAxisEnd` relative to the centre; start and end parameters in radians.
void EmitEllipse(TDxfCompiler& compiler, std::int32_t layer, const TMatrix4& m, const TPoint3D& centre,
                 const TPoint3D& majorAxisEnd, double ratio, double start, double end, TPoint3D extrusion,
                 bool objectCoordinates, double thickness, double width);

void DISEGNO_ARCO(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer, bool inBlock,
                  const TDxfEntity* record, const TMatrix4& transform);
void DISEGNO_CERCHIO(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                     bool inBlock, const TDxfEntity* record, const TMatrix4& transform);
void DISEGNO_ELLISSE(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                     bool inBlock, const TDxfEntity* record, const TMatrix4& transform);

}  // namespace zo
