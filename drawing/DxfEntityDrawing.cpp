/*
 * Draws single entities: it takes the data from a stored record or straight from the DXF file,
 * settles whether the entity is shown and in which colour, and hands its points and matrix on. The
 * data come first, so that without a record the groups of a hidden entity are still consumed and
 * the file stands at the next one. Points, lines, traces and solids go to EmitExtrudedShape and
 * 3-D faces to Emit3DFace. Texts go to the writer with a position, height and angle worked out
 * here.
 */
#include "drawing/DxfEntityDrawing.h"

#include <cmath>
#include <string>

#include "app/geometry/Angles.h"
#include "app/geometry/CompileViewBinding.h"
#include "app/geometry/DxfArc.h"
#include "app/geometry/DxfMatrix.h"
#include "drawing/DxfDrawingCommon.h"
#include "drawing/DxfEntityReaders.h"
#include "drawing/DxfShapeOutput.h"

namespace zo {
namespace {

// Fills the corner arguments that a point or a line does not use.
constexpr TPoint3D kNoPoint{};

// The second point of a text's baseline: one unit along its rotation.
TPoint3D BaselinePoint(const TPoint3D& p, double rotationDegrees) {
  // For a rotation of 90 the result is (x, y + 1, z). As the two points start one unit apart,
  // their distance after a matrix is the scale of that matrix along the baseline.
  const double r = rotationDegrees * kDegToRad;
  return {p.x + std::cos(r), p.y + std::sin(r), p.z};
}

// Moves a centred (1) or right-justified (2) text from its insertion point
// towards its alignment point by what its characters leave free.
TPoint3D TextJustifyOffset(const TPoint3D& insertion, const TPoint3D& alignment, std::int32_t justification,
                           std::size_t characters, double height, double widthFactor) {
  // Other justifications, 0 among them, stay at the insertion point.
  if (justification != 1 && justification != 2) return insertion;
  const double d = Distance3D(insertion.x, insertion.y, insertion.z, alignment.x, alignment.y, alignment.z);
  // Coincident points give no direction and would divide by zero below. The negated form also
  // returns for a distance that is not a number.
  if (!(d >= 1e-8)) return insertion;
  const TPoint3D u{(alignment.x - insertion.x) / d, (alignment.y - insertion.y) / d,
                   (alignment.z - insertion.z) / d};
  // The width is an estimate that takes a character to be height times width factor wide: 4
  // characters of height 2 and factor 1 make 8.
  const double w = static_cast<double>(characters) * height * widthFactor;
  // With a distance of 20 and a width of 8 a centred text moves by 6 and a right-justified one by
  // 12. A right-justified text wider than the distance moves backwards: distance 5 and width 8
  // give -3, so its end still meets the alignment point.
  const double shift = justification == 1 ? std::abs(d - w) / 2 : d - w;
  return OffsetPoint(u, shift, insertion);
}

}  // namespace

void DISEGNO_PUNTO(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                   bool inBlock, const TDxfEntity* record, const TMatrix4& transform) {
  TDxfPointData point =
      EntityData(compiler, record, inheritedLayer, TDxfEntityKind::Point, "DISEGNO_PUNTO", leggi_point);
  // Nothing has reached the writer yet, so a frozen or paper-space point leaves its line type and
  // colour untouched.
  if (!SettleEntity(compiler, point.Common, inheritedColour)) return;
  EmitExtrudedShape(compiler, TShapeKind::Point, point.Common.LayerIndex, EntityMatrix(compiler, inBlock, transform),
                    false, 0, point.Thickness, false, point.Extrusion, point.Point, kNoPoint, kNoPoint, kNoPoint);
}

void DISEGNO_LINEA(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                   bool inBlock, const TDxfEntity* record, const TMatrix4& transform) {
  TDxfLineData line = EntityData(compiler, record, inheritedLayer, TDxfEntityKind::Line, "DISEGNO_LINEA", leggi_line);
  if (!SettleEntity(compiler, line.Common, inheritedColour)) return;
  EmitExtrudedShape(compiler, TShapeKind::Line, line.Common.LayerIndex, EntityMatrix(compiler, inBlock, transform),
                    false, 0, line.Thickness, false, line.Extrusion, line.Start, line.End, kNoPoint, kNoPoint);
}

void DISEGNO_3DLINE(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                    bool inBlock, const TDxfEntity* record, const TMatrix4& transform) {
  TDxf3DLineData line =
      EntityData(compiler, record, inheritedLayer, TDxfEntityKind::Line3D, "DISEGNO_3DLINE", leggi_3dline);
  if (!SettleEntity(compiler, line.Common, inheritedColour)) return;
  // Thickness and extrusion are fixed here because the data of a 3DLINE hold neither; the reader
  // passes over its groups 38 and 39.
  EmitExtrudedShape(compiler, TShapeKind::Line, line.Common.LayerIndex, EntityMatrix(compiler, inBlock, transform),
                    false, 0, 0, false, kDefaultExtrusion, line.Start, line.End, kNoPoint, kNoPoint);
}

void DISEGNO_TRACCIA(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                     bool inBlock, const TDxfEntity* record, const TMatrix4& transform, bool solid) {
  // The kind has to follow the flag, or a stored SOLID would be reported as a record of the wrong
  // kind.
  const TDxfEntityKind kind = solid ? TDxfEntityKind::Solid : TDxfEntityKind::Trace;
  TDxfTraceData trace = EntityData(compiler, record, inheritedLayer, kind, "DISEGNO_TRACCIA", leggi_trace);
  if (!SettleEntity(compiler, trace.Common, inheritedColour)) return;
  const auto& c = trace.Corners;
  EmitExtrudedShape(compiler, TShapeKind::FourCorners, trace.Common.LayerIndex,
                    EntityMatrix(compiler, inBlock, transform), solid || compiler.Dxf.Header.DxfFillMode, 0,
                    trace.Thickness, true, trace.Extrusion, c[0], c[1], c[2], c[3]);
}

void DISEGNO_FACCIA(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                    bool inBlock, const TDxfEntity* record, const TMatrix4& transform) {
  TDxf3DFaceData face =
      EntityData(compiler, record, inheritedLayer, TDxfEntityKind::Face3D, "DISEGNO_FACCIA", leggi_3dface);
  if (!SettleEntity(compiler, face.Common, inheritedColour)) return;
  const auto& c = face.Corners;
  // A face has edge flags but no thickness or extrusion, hence its own output routine.
  Emit3DFace(compiler, face.Common.LayerIndex, EntityMatrix(compiler, inBlock, transform), face.EdgeFlags, c[0],
             c[1], c[2], c[3]);
}

void DISEGNO_TESTO(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                   bool inBlock, const TDxfEntity* record, const TMatrix4& transform) {
  TDxfTextData text = EntityData(compiler, record, inheritedLayer, TDxfEntityKind::Text, "DISEGNO_TESTO", leggi_text);
  // The empty test comes first, so such a text does not change the writer's colour. An ATTRIB
  // whose text leggi_text cleared as invisible also ends here.
  if (text.Text.empty() || !SettleEntity(compiler, text.Common, inheritedColour, false)) return;

  TMatrix4 m = EntityMatrix(compiler, inBlock, transform);
  double scale = 1;
  double angle = 0;
  if (IsDefaultExtrusion(text.Extrusion)) {
    TPoint3D p = text.Insertion;
    TPoint3D q = BaselinePoint(p, text.Rotation);
    // Outside a block the baseline stays untransformed: the angle comes from the text's own
    // rotation and the scale remains 1.
    if (inBlock) {
      p = ThroughMatrix(m, p);
      q = ThroughMatrix(m, q);
      // In a block inserted at scale 2 the unit baseline becomes 2 long, so a height of 2.5 is
      // written as 5.
      scale = DxfDistance3D(p.x, p.y, p.z, q.x, q.y, q.z);
    }
    angle = DirectionAngle(p.x, p.y, q.x, q.y);
  } else {
    m = WithObjectCoordinates(m, text.Extrusion);
  }
  // Insertion and alignment both go through the final matrix before the shift, so the direction
  // between them is measured in drawing coordinates.
  const TPoint3D insertion = ThroughMatrix(m, text.Insertion);
  const TPoint3D position =
      TextJustifyOffset(insertion, ThroughMatrix(m, text.Alignment), text.HorizontalJustification, text.Text.size(),
                        text.Height, text.WidthFactor);
  compiler.Writer.CxfAddText(text.Common.LayerIndex, position, text.Text, scale * text.Height, angle);
}

void DrawAttributeText(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                       bool inBlock, const TDxfAttDef* record, const TMatrix4& transform) {
  TDxfAttDefData attDef;
  if (record) {
    DxfFromRecord(*record, inheritedLayer, attDef);
  } else {
    leggi_attdef(compiler.Dxf.Reader, compiler.Dxf.Tables, attDef);
  }
  // The entity has been read by now, so returning here does not leave its groups in the file.
  if (attDef.DefaultValue.empty() || attDef.Flags == 1 || !CurrentViewIsPlan() || attDef.Common.Frozen ||
      attDef.Common.Space == 1 || !IsDefaultExtrusion(attDef.Extrusion)) {
    return;
  }
  const TMatrix4 m = EntityMatrix(compiler, inBlock, transform);
  TPoint3D p = attDef.Insertion;
  TPoint3D q = BaselinePoint(p, attDef.Rotation);
  double scale = 1;
  if (inBlock) {
    // Both ends are moved, so that angle and scale include the rotation and scale of the
    // insertion.
    p = ThroughMatrix(m, p);
    q = ThroughMatrix(m, q);
    if (std::abs(p.z - q.z) > 1e-5) return;  // the baseline leaves the drawing plane
    scale = DxfDistance3D(p.x, p.y, p.z, q.x, q.y, q.z);
  }
  const double angle = DirectionAngle(p.x, p.y, q.x, q.y);
  // Frozen and paper-space attributes were turned away above, so the result is true and can be
  // dropped. The call is needed for the inherited colour and for setting the writer's colour.
  SettleEntity(compiler, attDef.Common, inheritedColour, false);
  compiler.Writer.CxfAddText(attDef.Common.LayerIndex, ThroughMatrix(m, attDef.Insertion), attDef.DefaultValue,
                             scale * attDef.Height, angle);
}

}  // namespace zo
