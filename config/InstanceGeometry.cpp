/*
 * Computes where the light sources of a placed luminaire end up and how their photometry must be
 * turned. ComputeInstanceSources does the main work: for a source of an active insert it
 * multiplies the insert's matrix by the instance matrix, moves the source through the product and
 * derives the aim angles from the result. The two Init functions prepare a record for it, and
 * their order matters: placement, attributes and angles are set before the sources are computed,
 * because the insert matrices read the record's own angles.
 */
#include "config/InstanceGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/EngineLog.h"
#include "app/geometry/Angles.h"
#include "config/InstanceAngles.h"
#include "config/LdsInserts.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

// In degrees; a smaller turn is skipped, which spares a matrix product that would add nothing but
// rounding.
constexpr double kNoTurn = 1e-8;
constexpr double kMillimetresToMetres = 0.001;
// In degrees. It gives a vertical direction a horizontal part of sin 2° = 0.035, far above the
// 1e-8 below which AnglesFromDirection calls a direction vertical.
constexpr double kTiltForAzimuth = 2.0;
constexpr double kRollTolerance = 0.001;

bool IsAllZero(const TMatrix4& m) {
  return std::all_of(m.begin(), m.end(), [](const auto& row) {
    return std::all_of(row.begin(), row.end(), [](double v) { return v == 0.0; });
  });
}

// The rotations of the aggregate, given apart so that the tilted copy of a
// vertical source needs no copy of the whole record.
struct TPlacement {
  TPoint3D InsertionPoint;
  double RotationX = 0.0;
  double RotationY = 0.0;
  double RotationZ = 0.0;
};

TPlacement PlacementOf(const TInstanceRecord& instance) {
  return {instance.InsertionPoint, instance.RotationX, instance.RotationY, instance.RotationZ};
}

TMatrix4 InstanceMatrix(const TLdsTables& tables, const TMatrix4& view, const TPlacement& placement, double sx,
                        double sy, double sz) {
  // A matrix of zeros would wipe out every factor multiplied after it and send all points to the
  // origin.
  TMatrix4 result = IsAllZero(view) ? IdentityMatrix4 : view;
  TMatrix4 step;
  InverseTranslationMatrix(tables.Header.Center, step);
  // With row vectors a factor on the right acts later, so the order here is centre, scale, turn,
  // move. Centring has to come before the turns, or the luminaire would swing about the
  // descriptor's origin instead of its centre. These calls also rely on MatrixMultiply accepting
  // its left operand as the output.
  MatrixMultiply(result, step, result);
  ScaleMatrix(step, sx, sy, sz);
  MatrixMultiply(result, step, result);
  const std::array<std::pair<double, void (*)(TMatrix4&, double)>, 3> turns = {
      {{placement.RotationX, RotationMatrixX}, {placement.RotationY, RotationMatrixY},
       {placement.RotationZ, RotationMatrixZ}}};
  for (const auto& [angle, build] : turns) {
    if (std::fabs(angle) <= kNoTurn) continue;
    build(step, angle);
    MatrixMultiply(result, step, result);
  }
  // Coming after the scale, the insertion point is not scaled itself: with factors of 0.001 it has
  // to be in metres, although Center is in millimetres.
  TranslationMatrix(placement.InsertionPoint, step);
  MatrixMultiply(result, step, result);
  return result;
}

TPoint3D Through(const TPoint3D& p, const TMatrix4& m) {
  TPoint3D result;
  TransformPoint(p, m, result);
  return result;
}

// Location and unit direction of source s under m; a direction of no length stays zero.
void PlaceSource(const TLdsSource& source, const TMatrix4& m, TPoint3D& location, TPoint3D& direction) {
  location = Through(source.Position, m);
  // The matrix holds a translation, so the flux vector cannot go through it alone. A second point
  // one flux vector away is moved as well, and the direction is taken between the two moved
  // points, which also removes the scale.
  TPoint3D target = source.Position;
  AddVector(target, source.FluxDirection);
  target = Through(target, m);
  direction = {};
  DirectionCosines(location.x, location.y, location.z, target.x, target.y, target.z, direction.x, direction.y,
                   direction.z);
}

std::array<float, 3> Singles(const TPoint3D& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// Rounding comes before the wrap: 359.6 becomes 360 and then 0. The other way round, 360 could
// leave the range.
int WholeDegrees(double degrees) {
  int whole = static_cast<int>(RoundHalfEven(degrees));
  NormalizeAngleInt(whole);
  return whole;
}

TPoint3D UnitBetween(const TPoint3D& from, const TPoint3D& to) {
  TPoint3D unit;
  DirectionCosines(from.x, from.y, from.z, to.x, to.y, to.z, unit.x, unit.y, unit.z);
  return unit;
}

}  // namespace

TMatrix4 BuildInstanceMatrix(const TLdsTables& tables, const TInstanceRecord& instance, double sx, double sy,
                             double sz) {
  return InstanceMatrix(tables, instance.Matrix, PlacementOf(instance), sx, sy, sz);
}

// Combines scale, fixed rotations, the instance's angle turns and the insert's position, in that
// order. Fixed rotations are built against the scale alone (s), angle turns against scale and
// fixed rotations together (b), so the two stages cannot be merged or swapped.
TMatrix4 BuildInstanceInsertMatrix(const TLdsTables& tables, const TInstanceRecord& instance, int i) {
  const TLdsInsert& insert = tables.Insert(i);
  TMatrix4 b;
  ScaleMatrix(b, insert.Scale.x, insert.Scale.y, insert.Scale.z);
  const TMatrix4 s = b;
  TMatrix4 r = IdentityMatrix4;
  bool turned = false;
  // RotationCount is one more than the entries in use: 3 means rotations 1 and 2. The minimum
  // keeps the loop inside the array.
  for (int t = 1; t <= std::min(insert.RotationCount - 1, kLdsMaxRotations); ++t) {
    const TLdsRotation& rotation = insert.Rotations[static_cast<std::size_t>(t - 1)];
    if (std::fabs(rotation.Angle) <= kNoTurn) continue;
    TMatrix4 turn;
    BuildAxisRotation(rotation, s, turn, true, 1.0);
    MatrixMultiply(r, turn, r);
    turned = true;
  }
  if (turned) MatrixMultiply(s, r, b);
  TMatrix4 g = IdentityMatrix4;
  turned = false;
  for (int a = 1; a < tables.Counts.NextAngle && a <= kLdsMaxAngles; ++a) {
    const double x = InstGetAngolo(tables, a, instance);
    if (std::fabs(x) <= kNoTurn) continue;
    const TLdsAngle& angle = tables.Angle(a);
    for (int j = 1; j <= std::min(angle.ActonCount - 1, kLdsMaxActons); ++j) {
      const auto at = static_cast<std::size_t>(j - 1);
      // One angle can drive several inserts, each entry with its own target and factor; only those
      // aimed at this insert count.
      if (angle.Targets[at] != i) continue;
      TLdsActon acton = angle.Actons[at];
      // The table's entry carries the live angle. A copy takes the value frozen in the instance,
      // so the descriptor stays as it is.
      acton.Angle = x;
      TMatrix4 turn;
      BuildAxisRotation(acton, b, turn, true, angle.Factors[at]);
      MatrixMultiply(g, turn, g);
      turned = true;
    }
  }
  // The turns are gathered in g and joined to b only here, so that each of them was built from the
  // same b. Joining inside the loop would change the matrix the later turns are built from.
  if (turned) MatrixMultiply(b, g, b);
  TMatrix4 position;
  TranslationMatrix(insert.Position, position);
  MatrixMultiply(b, position, b);
  return b;
}

bool AnglesFromDirection(const TPoint3D& direction, int& azimuth, int& elevation) {
  const double x = direction.x;
  const double y = direction.y;
  double az = 0.0;
  if (std::fabs(x) < 1e-8) {
    // A vertical direction ends here too and gets 90 as a mere placeholder; the false result tells
    // the caller not to use it.
    az = y >= 0.0 ? 90.0 : 270.0;
  } else {
    // The arc tangent covers only -90 to 90, so a negative x needs the half turn: (-1, 1) gives
    // -45 + 180 = 135. (1, -1) gives -45, which WholeDegrees wraps to 315.
    az = std::atan(y / x) * kRadToDeg + (x < 0.0 ? 180.0 : 0.0);
  }
  azimuth = WholeDegrees(az);
  // With z = -1 the arc cosine is 180 and the elevation 0; a horizontal direction gives 90.
  elevation = WholeDegrees(180.0 - MATH_arcos(direction.z) * kRadToDeg);
  return !(std::fabs(x) < 1e-8 && std::fabs(y) < 1e-8);
}

bool PointsClose(const TPoint3D& a, const TPoint3D& b, double& distance) {
  distance = std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
  return distance < 0.1;
}

TPoint3D ReferenceAxisFor(const TPoint3D& direction) {
  static constexpr std::array<std::pair<TPoint3D, TPoint3D>, 6> kAxes = {{
      {{0, 0, 1}, {1, 0, 0}},
      {{0, 0, -1}, {-1, 0, 0}},
      {{1, 0, 0}, {0, 1, 0}},
      {{-1, 0, 0}, {0, -1, 0}},
      {{0, 1, 0}, {1, 0, 0}},
      {{0, -1, 0}, {-1, 0, 0}},
  }};
  // The tolerance takes in directions about 5 degrees off an axis: 0.087 + 0.004 = 0.091 passes,
  // while 6 degrees gives 0.105 + 0.005 = 0.110 and fails. No direction can be that near to two
  // axes, so the order of the table does not matter; one near to none gets the X axis.
  for (const auto& [axis, reference] : kAxes) {
    double distance = 0.0;
    if (PointsClose(direction, axis, distance)) return reference;
  }
  return {1, 0, 0};
}

// Finds the roll by trial. The photometric frame is built from elevation and azimuth alone, the
// angle theta between its Y axis and the Y axis taken through m is measured, and turns derived
// from theta are tried on the reference axis. Trial is needed because an angle between two vectors
// does not tell the sense of the turn.
void ComputeSourceRoll(double azimuth, double elevation, const TPoint3D& /*direction*/, const TPoint3D& reference,
                       std::int32_t& roll, const TMatrix4& m) {
  TMatrix4 r;
  TMatrix4 z;
  RotationMatrixY(r, elevation);
  RotationMatrixZ(z, azimuth);
  // Elevation acts first, about Y, and azimuth then swings the tilted frame about Z; swapped, the
  // frame would point elsewhere.
  MatrixMultiply(r, z, r);
  TPoint3D uR = Through({0, 1, 0}, r);
  NormalizeVector(uR);
  // Since m moves and scales, directions under it are taken from the moved origin and brought to
  // unit length. The matrix r only rotates, so points go through it directly.
  const TPoint3D origin = Through({0, 0, 0}, m);
  const TPoint3D uM = UnitBetween(origin, Through({0, 1, 0}, m));
  const double theta = AngleBetweenUnitVectors(uR.x, uR.y, uR.z, uM.x, uM.y, uM.z);
  const TPoint3D target = UnitBetween(origin, Through(reference, m));
  const TPoint3D start = Through(reference, r);
  const TPoint3D q = Through({1, 0, 0}, r);
  const TPoint3D p = Through({0, 1, 0}, r);
  const TPoint3D side = Through({1, 1, 1}, r);

  // For theta = 30 degrees the candidates are 30, 330, 210, 150, 120 and -60.
  const std::array<double, 6> candidates = {theta,          kTwoPi - theta,     theta + kPi,
                                            kPi - theta,    theta + kPi / 2.0,  theta - kPi / 2.0};
  std::array<double, 6> residuals{};
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    TMatrix4 turn;
    AxisRotationMatrix(turn, candidates[k], p.x, p.y, p.z, q.x, q.y, q.z, side.x, side.y, side.z);
    const TPoint3D rotated = Through(start, turn);
    residuals[k] = Distance3D(rotated.x, rotated.y, rotated.z, target.x, target.y, target.z);
  }
  std::size_t chosen = 0;
  // Only the first four can be accepted outright, and the earliest that fits wins. Failing that,
  // the smallest residual of all six decides, so a roll is always given even when none fits
  // exactly. Between unit vectors the tolerance is about 0.06 degrees, well below the whole degree
  // the roll is rounded to.
  const auto accepted = std::find_if(residuals.begin(), residuals.begin() + 4,
                                     [](double residual) { return std::fabs(residual) < kRollTolerance; });
  if (accepted != residuals.begin() + 4) {
    chosen = static_cast<std::size_t>(accepted - residuals.begin());
  } else {
    chosen = static_cast<std::size_t>(std::min_element(residuals.begin(), residuals.end()) - residuals.begin());
  }
  double degrees = candidates[chosen] * kRadToDeg;
  NormalizeAngleVar(degrees);
  roll = static_cast<std::int32_t>(RoundHalfEven(degrees));
}

void ComputeInstanceSources(TConfigEngine& engine, TInstanceRecord& instance, const TSourcePhotometry& photometry) {
  TLdsTables& tables = engine.Tables();
  instance.SourceCount = 0;
  const TMatrix4 m0 = BuildInstanceMatrix(tables, instance, kMillimetresToMetres, kMillimetresToMetres,
                                          kMillimetresToMetres);
  bool overflowLogged = false;
  for (int i = 1; i < tables.Counts.NextInsert && i <= kLdsMaxInserts; ++i) {
    if (!IsInsertActive(engine, i)) continue;
    for (int s = 1; s < tables.Counts.NextSource && s <= kLdsMaxSources; ++s) {
      if (!SourceBelongsToInsert(engine, s, i)) continue;
      // Tested before the count grows, so no entry is written past the array. The log gets one
      // line per call, naming the first source left out.
      if (instance.SourceCount >= kMaxInstanceSources) {
        if (!overflowLogged)
          LogProc("ComputeInstanceSources: oltre " + std::to_string(kMaxInstanceSources) +
                  " sorgenti, ignorata la sorgente " + std::to_string(s));
        overflowLogged = true;
        continue;
      }
      const int n = ++instance.SourceCount;
      TInstanceSource& entry = instance.Sources[static_cast<std::size_t>(n - 1)];
      const TLdsSource& source = tables.Source(s);
      entry.SourceIndex = s;
      TMatrix4 m;
      // The insert's matrix acts first, in millimetres; m0 then places the whole aggregate and
      // converts to metres.
      MatrixMultiply(BuildInstanceInsertMatrix(tables, instance, i), m0, m);
      TPoint3D location;
      TPoint3D direction;
      PlaceSource(source, m, location, direction);
      entry.Location = location;
      entry.Computed = 1;
      entry.Direction = Singles(direction);
      entry.RawDirection = Singles(source.FluxDirection);

      const TPoint3D reference = ReferenceAxisFor(direction);
      int azimuth = 0;
      int elevation = 0;
      if (!AnglesFromDirection(direction, azimuth, elevation)) {
        // A vertical source has no azimuth of its own: take it from the
        // aggregate tilted a little about Y, toward the side it points to.
        TPlacement tilted = PlacementOf(instance);
        // Elevation 0 is a source pointing down, 180 one pointing up. A direction of no length
        // gives 90, so neither line tilts it and it keeps the placeholder azimuth. The tilt acts
        // before the rotation about Z, so the azimuth found follows RotationZ.
        if (elevation == 0) tilted.RotationY += kTiltForAzimuth;
        if (elevation == 180) tilted.RotationY -= kTiltForAzimuth;
        const TMatrix4 m0Tilted = InstanceMatrix(tables, instance.Matrix, tilted, kMillimetresToMetres,
                                                 kMillimetresToMetres, kMillimetresToMetres);
        TMatrix4 mTilted;
        MatrixMultiply(BuildInstanceInsertMatrix(tables, instance, i), m0Tilted, mTilted);
        TPoint3D tiltedDirection;
        // This overwrites location, but the entry already holds the untilted position.
        PlaceSource(source, mTilted, location, tiltedDirection);
        int ignored = 0;
        // The tilted elevation, 2 or 178, is dropped; the true one found above stays.
        AnglesFromDirection(tiltedDirection, azimuth, ignored);
      }
      std::int32_t roll = 0;
      ComputeSourceRoll(azimuth, elevation, direction, reference, roll, m);
      entry.Aim = {static_cast<float>(azimuth), static_cast<float>(elevation), static_cast<float>(roll)};
      // Called last because the callback works on the filled entry n. Its result is not used: a
      // source whose photometry fails stays placed.
      if (photometry) photometry(instance, n);
    }
  }
}

void InitPreviewInstance(TConfigEngine& engine, TInstanceRecord& record) {
  const TLdsTables& tables = engine.Tables();
  record.ProductIndex = 0;
  record.InsertionPoint = {};
  record.RotationZ = record.RotationY = record.RotationX = 0.0;
  record.Matrix = IsAllZero(tables.Header.ViewMatrix) ? IdentityMatrix4 : tables.Header.ViewMatrix;
  SnapshotAttributeValues(tables, record);
  // The attributes are the current ones but the angles are the defaults, so a preview does not
  // follow angles changed in the live descriptor.
  SetInstanceAnglesFromDefault(tables, record);
  ComputeInstanceSources(engine, record, {});
}

void InitWorkInstance(TConfigEngine& engine, TProjectStore& store, int index, const TSourcePhotometry& photometry) {
  TInstanceRecord* instance = store.GetInstance(index);
  if (!instance || !store.GetProductEntry(store.CurrentProductIndex)) return;
  const TLdsTables& tables = engine.Tables();
  instance->ProductIndex = store.CurrentProductIndex;
  instance->InsertionPoint = {};
  instance->RotationZ = instance->RotationY = instance->RotationX = 0.0;
  instance->Matrix = IsAllZero(tables.Header.ViewMatrix) ? IdentityMatrix4 : tables.Header.ViewMatrix;
  SnapshotAttributeValues(tables, *instance);
  SetInstanceAnglesFromCurrent(tables, *instance);
  ComputeInstanceSources(engine, *instance, photometry);
}

}  // namespace zo
