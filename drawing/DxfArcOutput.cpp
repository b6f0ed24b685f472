/*
 * Draws arcs, circles and ellipses as chords, ring segments or walls sent to the writer. Each
 * DISEGNO routine reads its entity, lets SettleEntity decide whether to go on, and passes the
 * geometry to EmitArc or EmitEllipse. Those take their number of steps from ArcSegmentCount, walk
 * the outline step by step and map each point through the world matrix as it is emitted. A width
 * gives a ring, a thickness without width gives walls, and neither gives plain chords. In matrix
 * products the left factor acts first, and row 3 holds the translation.
 */
#include "drawing/DxfArcOutput.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/geometry/Angles.h"
#include "app/geometry/DxfMatrix.h"
#include "drawing/DxfDrawingCommon.h"
#include "drawing/DxfEntityReaders.h"
#include "drawing/DxfShapeOutput.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

// Records in a compiled file of 20,000,000 and of 10,000,000 bytes.
constexpr std::int32_t kVeryLargeFile = 156250;
constexpr std::int32_t kLargeFile = 78125;

std::int64_t Trunc(double value) { return TruncToInt64(value); }

// The rotation by `degrees` about the Z axis through `centre`.
TMatrix4 RotationAbout(const TPoint3D& centre, double degrees) {
  // The order matters: centre to origin, turn, then back. With the translations swapped, points
  // would not turn about the centre.
  TMatrix4 toOrigin, rotation, back, partial, result;
  DxfInverseTranslationMatrix(centre, toOrigin);
  DxfRotationMatrixZ(rotation, degrees);
  DxfTranslationMatrix(centre, back);
  DxfMatrixMultiply(toOrigin, rotation, partial);
  DxfMatrixMultiply(partial, back, result);
  return result;
}

// One step of a wide arc between the inner and outer points before (i, o)
// and after (i2, o2) it: a ring segment, or with a thickness its two caps,
// two walls and top (no bottom).
void EmitRingStep(TDxfCompiler& compiler, std::int32_t layer, const TMatrix4& world, const TPoint3D& i,
                  const TPoint3D& o, const TPoint3D& i2, const TPoint3D& o2, double thickness,
                  const TPoint3D& extrusion, bool filled) {
  TCxfWriter& writer = compiler.Writer;
  const auto w = [&](const TPoint3D& p) { return ThroughMatrix(world, p); };
  if (!(std::abs(thickness) > 1e-5)) {
    writer.CxfAddFace(layer, w(i), w(o), w(o2), w(i2), -1, filled);
    return;
  }
  // The offset is applied before the world matrix, so a scaled insert scales the thickness too.
  const auto top = [&](const TPoint3D& p) { return w(OffsetPoint(extrusion, thickness, p)); };
  // The faces are, in order, the start cap, inner wall, top, outer wall and end cap. Neighbouring
  // steps both emit the cap they share, so a ring of 24 steps gives 120 faces.
  writer.CxfAddFace(layer, w(i), w(o), top(o), top(i), -1, filled);
  writer.CxfAddFace(layer, w(i), w(i2), top(i2), top(i), -1, filled);
  writer.CxfAddFace(layer, top(i), top(i2), top(o2), top(o), -1, filled);
  writer.CxfAddFace(layer, w(o), w(o2), top(o2), top(o), -1, filled);
  writer.CxfAddFace(layer, w(i2), top(i2), top(o2), w(o2), -1, filled);
}

// One chord of a narrow arc from `point` to `next`: a line, or as a wall a
// face up to the chord moved by `thickness` along the extrusion.
void EmitChord(TCxfWriter& writer, std::int32_t layer, const TMatrix4& world, const TPoint3D& point,
               const TPoint3D& next, bool wall, double thickness, const TPoint3D& extrusion) {
  if (wall) {
    writer.CxfAddFace(layer, ThroughMatrix(world, point), ThroughMatrix(world, next),
                      ThroughMatrix(world, OffsetPoint(extrusion, thickness, next)),
                      ThroughMatrix(world, OffsetPoint(extrusion, thickness, point)), -1, false);
  } else {
    writer.CxfAddLine(layer, ThroughMatrix(world, point), ThroughMatrix(world, next));
  }
}

}  // namespace

// Works in degrees: 350 to 10 gives 10 + 360 - 350 = 20. Equal angles give a full 360, so a caller
// that wants nothing drawn for them must test first, as EmitArc does.
double SweepAngle(double start, double end) { return end > start ? end - start : end + 360 - start; }

// The count is proportional to the arc's length over the drawing's larger side, kept between least
// and most. A full circle of radius 100 in a drawing 1000 wide, under an identity matrix, has
// length 628 and gets 50 * 628 / 1000 = 31 steps. A quarter of it would get 7 and is raised to 10.
std::int32_t ArcSegmentCount(const TDxfCompiler& compiler, const TMatrix4& m, double radius, double sweep) {
  TMatrix4 linear = m;
  // A radius is a length, so the translation row is cleared; otherwise an insert far from the
  // origin would pass for a huge radius.
  linear[3] = {0.0, 0.0, 0.0, 1.0};
  const TPoint3D r = ThroughMatrix(linear, {radius, radius, radius});
  // Averages the three axes: a scale of 2, 1, 1 turns a radius of 3 into (6 + 3 + 3) / 3 = 4.
  const double transformedRadius = (std::abs(r.x) + std::abs(r.y) + std::abs(r.z)) / 3;
  const double length = sweep * kPi / 180 * transformedRadius;

  std::int64_t most = 50;
  std::int64_t least = std::clamp<std::int64_t>(Trunc(sweep / 15), 10, 24);
  const TCxfWriter& writer = compiler.Writer;
  // The test uses the last record position, so the same arc may get fewer steps late in a compile
  // than early. Past the second threshold a full circle gets exactly 8, as 360 / 45 = 8 is then
  // both most and least.
  if (writer.CompileMode && writer.CurrentRecordNumber > kLargeFile) {
    // Large files get coarser arcs.
    if (writer.CurrentRecordNumber > kVeryLargeFile) {
      most = std::clamp<std::int64_t>(Trunc(sweep / 45), 3, 8);
    } else {
      most = std::clamp<std::int64_t>(Trunc(sweep / 15), 3, 24);
    }
    least = 3;
    if (sweep > 170) least = 6;
    if (std::abs(sweep - 360) < 1e-5) least = 8;
    // std::clamp below needs least <= most. A sweep of 180 in a very large file gives 180 / 45 = 4
    // for most but 6 for least, so most rises to 6.
    most = std::max(most, least);
  }
  const TDxfHeader& header = compiler.Dxf.Header;
  const double size = std::max(std::abs(header.DxfHeaderExtMax.x - header.DxfHeaderExtMin.x),
                               std::abs(header.DxfHeaderExtMax.y - header.DxfHeaderExtMin.y));
  // Without a size to measure against, arcs get the finest count.
  if (!header.HasExtMin || !header.HasExtMax || !std::isfinite(size) || !(size > 0)) {
    return static_cast<std::int32_t>(most);
  }
  return static_cast<std::int32_t>(std::clamp(Trunc(static_cast<double>(most) * length / size), least, most));
}

void EmitArc(TDxfCompiler& compiler, std::int32_t layer, const TMatrix4& m, const TPoint3D& centre, double radius,
             double start, double end, TPoint3D extrusion, bool objectCoordinates, double thickness, double width) {
  // Equal angles, or an end a hair past the start, leave nothing to draw; an
  // end a hair before the start is a near-full turn and is drawn.
  if (!(end - start >= 1e-5 || end < start)) return;
  const double sweep = SweepAngle(start, end);
  const std::int32_t steps = ArcSegmentCount(compiler, m, radius, sweep);
  if (steps <= 1) return;
  const double step = sweep / steps;
  const TMatrix4 world = objectCoordinates ? WithObjectCoordinates(m, extrusion) : m;
  // With object coordinates the world matrix already carries the extrusion's system, so the offset
  // direction becomes the default one; keeping the original would apply the extrusion twice.
  extrusion = objectCoordinates ? kDefaultExtrusion : UnitExtrusion(extrusion);
  // Each point is the previous one turned by one step, so a single matrix serves the whole arc,
  // and after all steps the end angle is reached, up to rounding.
  const TMatrix4 rotation = RotationAbout(centre, step);
  const double startRadians = start * kDegToRad;
  const auto onStart = [&](double r) {
    return TPoint3D{centre.x + r * std::cos(startRadians), centre.y + r * std::sin(startRadians), centre.z};
  };
  TCxfWriter& writer = compiler.Writer;

  if (width > 1e-5) {
    const bool filled = compiler.Dxf.Header.DxfFillMode && compiler.PlanView;
    TPoint3D inner = onStart(radius - width / 2);
    TPoint3D outer = onStart(radius + width / 2);
    for (std::int32_t k = 1; k <= steps; ++k) {
      const TPoint3D nextInner = ThroughMatrix(rotation, inner);
      const TPoint3D nextOuter = ThroughMatrix(rotation, outer);
      EmitRingStep(compiler, layer, world, inner, outer, nextInner, nextOuter, thickness, extrusion, filled);
      inner = nextInner;
      outer = nextOuter;
    }
    return;
  }

  TPoint3D point = onStart(radius);
  if (std::abs(thickness) < 1e-5) {
    // Chains of three chords, each record starting where the last one ended.
    TPoint3D from = ThroughMatrix(world, point);
    std::array<TPoint3D, 3> group;
    std::size_t grouped = 0;
    for (std::int32_t k = 1; k <= steps; ++k) {
      point = ThroughMatrix(rotation, point);
      group[grouped++] = ThroughMatrix(world, point);
      if (grouped == group.size()) {
        writer.CxfAddPolyline3(layer, from, group[0], group[1], group[2]);
        from = group[2];
        grouped = 0;
      }
    }
    // A leftover chord or two still fills a whole record by repeating the last point. Ten steps
    // give three full records and one padded one, 4 instead of 10 line records.
    if (grouped == 1) writer.CxfAddPolyline3(layer, from, group[0], group[0], group[0]);
    if (grouped == 2) writer.CxfAddPolyline3(layer, from, group[0], group[1], group[1]);
    return;
  }

  const bool wall = std::abs(thickness) != 1e-5;
  for (std::int32_t k = 1; k <= steps; ++k) {
    const TPoint3D next = ThroughMatrix(rotation, point);
    EmitChord(writer, layer, world, point, next, wall, thickness, extrusion);
    point = next;
  }
}

void EmitEllipse(TDxfCompiler& compiler, std::int32_t layer, const TMatrix4& m, const TPoint3D& centre,
                 const TPoint3D& majorAxisEnd, double ratio, double start, double end, TPoint3D extrusion,
                 bool objectCoordinates, double thickness, double width) {
  const double a = Distance3D(0, 0, 0, majorAxisEnd.x, majorAxisEnd.y, majorAxisEnd.z);
  const double b = ratio * a;
  TMatrix4 ocs;
  OcsMatrix(extrusion, ocs);
  // The major axis is a world vector: its direction within the plane comes
  // from the world-to-object map, the transpose of the OCS matrix.
  const TPoint3D axis{VectorDot(majorAxisEnd, {ocs[0][0], ocs[0][1], ocs[0][2]}),
                      VectorDot(majorAxisEnd, {ocs[1][0], ocs[1][1], ocs[1][2]}),
                      VectorDot(majorAxisEnd, {ocs[2][0], ocs[2][1], ocs[2][2]})};
  TPoint3D u;
  if (!DirectionCosines(0, 0, 0, axis.x, axis.y, axis.z, u.x, u.y, u.z)) return;
  const double axisAngle = OrientedAngle(u.x, u.y, u.z, 1, 0, 0, u.x, u.y, u.z, 0, 1, 0, 0);

  // The parameters are radians, while SweepAngle and ArcSegmentCount work in degrees; step is
  // turned back below. Equal parameters give 360, a full ellipse, and the count treats the curve
  // as a circle of radius a.
  const double sweep = SweepAngle(start * kRadToDeg, end * kRadToDeg);
  const std::int32_t steps = ArcSegmentCount(compiler, m, a, sweep);
  if (steps <= 1) return;
  const double step = sweep / steps * kDegToRad;
  TMatrix4 world = m;
  if (objectCoordinates) DxfMatrixMultiply(ocs, m, world);
  extrusion = objectCoordinates ? kDefaultExtrusion : UnitExtrusion(extrusion);
  // The ellipse is drawn about its centre, turned to its major axis and
  // taken through the extrusion's coordinate system.
  TMatrix4 toOrigin, rotation, back, shape;
  DxfInverseTranslationMatrix(centre, toOrigin);
  DxfRotationMatrixZ(rotation, axisAngle * kRadToDeg);
  DxfTranslationMatrix(centre, back);
  DxfMatrixMultiply(toOrigin, rotation, shape);
  DxfMatrixMultiply(shape, ocs, shape);
  DxfMatrixMultiply(shape, back, shape);

  const auto onEllipse = [&](double phi, double p, double q) {
    // phi is the ellipse parameter, not the angle seen from the centre, because p and q scale the
    // cosine and sine separately.
    return ThroughMatrix(shape, {centre.x + p * std::cos(phi), centre.y + q * std::sin(phi), centre.z});
  };
  TCxfWriter& writer = compiler.Writer;
  if (width > 1e-5) {
    const bool filled = compiler.Dxf.Header.DxfFillMode && compiler.PlanView;
    const double half = width / 2;
    // Half the width comes off or goes onto both semi-axes: 10 and 5 with a width of 2 give 9 by 4
    // inside and 11 by 6 outside.
    TPoint3D inner = onEllipse(start, a - half, b - half);
    TPoint3D outer = onEllipse(start, a + half, b + half);
    for (std::int32_t k = 1; k <= steps; ++k) {
      // Computed from start each time: turning the previous point by a fixed angle, as EmitArc
      // does, would leave the ellipse.
      const double phi = start + k * step;
      const TPoint3D nextInner = onEllipse(phi, a - half, b - half);
      const TPoint3D nextOuter = onEllipse(phi, a + half, b + half);
      EmitRingStep(compiler, layer, world, inner, outer, nextInner, nextOuter, thickness, extrusion, filled);
      inner = nextInner;
      outer = nextOuter;
    }
    return;
  }
  // Without thickness each chord becomes its own line record; EmitArc's chains of three are not
  // formed here.
  const bool thick = std::abs(thickness) > 1e-5;
  TPoint3D point = onEllipse(start, a, b);
  for (std::int32_t k = 1; k <= steps; ++k) {
    const TPoint3D next = onEllipse(start + k * step, a, b);
    EmitChord(writer, layer, world, point, next, thick, thickness, extrusion);
    point = next;
  }
}

void DISEGNO_ARCO(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer, bool inBlock,
                  const TDxfEntity* record, const TMatrix4& transform) {
  TDxfArcData arc = EntityData(compiler, record, inheritedLayer, TDxfEntityKind::Arc, "DISEGNO_ARCO", leggi_arc);
  if (!SettleEntity(compiler, arc.Common, inheritedColour)) return;
  // The centre and angles are taken as object coordinates, and the width of 0 rules out the ring
  // branch.
  EmitArc(compiler, arc.Common.LayerIndex, EntityMatrix(compiler, inBlock, transform), arc.Centre, arc.Radius,
          arc.StartAngle, arc.EndAngle, arc.Extrusion, true, arc.Thickness, 0);
}

void DISEGNO_CERCHIO(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                     bool inBlock, const TDxfEntity* record, const TMatrix4& transform) {
  TDxfCircleData circle =
      EntityData(compiler, record, inheritedLayer, TDxfEntityKind::Circle, "DISEGNO_CERCHIO", leggi_circle);
  if (!SettleEntity(compiler, circle.Common, inheritedColour)) return;
  // 0 to 360 passes EmitArc's test for equal angles, which 0 to 0 would not, and gives the full
  // sweep.
  EmitArc(compiler, circle.Common.LayerIndex, EntityMatrix(compiler, inBlock, transform), circle.Centre,
          circle.Radius, 0, 360, circle.Extrusion, true, circle.Thickness, 0);
}

void DISEGNO_ELLISSE(TDxfCompiler& compiler, std::int32_t inheritedColour, std::int32_t inheritedLayer,
                     bool inBlock, const TDxfEntity* record, const TMatrix4& transform) {
  TDxfEllipseData ellipse =
      EntityData(compiler, record, inheritedLayer, TDxfEntityKind::Ellipse, "DISEGNO_ELLISSE", leggi_ellipse);
  if (!SettleEntity(compiler, ellipse.Common, inheritedColour)) return;
  // Object coordinates are off because EmitEllipse takes the centre as given and turns the outline
  // through the extrusion's system itself.
  EmitEllipse(compiler, ellipse.Common.LayerIndex, EntityMatrix(compiler, inBlock, transform), ellipse.Centre,
              ellipse.MajorAxisEnd, ellipse.Ratio, ellipse.StartParameter, ellipse.EndParameter, ellipse.Extrusion,
              false, ellipse.Thickness, 0);
}

}  // namespace zo
