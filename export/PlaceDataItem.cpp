/*
 * Turns, makes adjustable and positions one data item for an insert of the descriptor.
 * PlaceDataItem first has TurnItem apply the insert's own rotations; the matrix this yields tells
 * MakeAnglesAdjustable which axes the descriptor's angles now act on, and the shift it yields
 * enters the final position. That position comes from the insert's placement transform, converted
 * from millimetres to metres, so the turns must be done before the other two steps.
 */
#include "export/PlaceDataItem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/geometry/Angles.h"
#include "app/geometry/Point3D.h"
#include "config/LdsInserts.h"
#include "export/DlxWrappers.h"
#include "export/RotationAngles.h"

namespace zo {

namespace {

constexpr double kNoItemTurn = 1e-5;
constexpr double kMetresPerMillimetre = 0.001;

// Inserts count from 1 and NextInsert is one past the last, so 0 and NextInsert itself are both
// refused.
bool IsInsertInTable(const TLdsTables& tables, int insert) {
  return insert >= 1 && insert < tables.Counts.NextInsert && insert <= kLdsMaxInserts;
}

// The insert's own turns: the item's rotation, and the turn M they make
// together. A turn about a point of its own also moves the item: `shift`
// takes that move, in metres.
void TurnItem(const TLdsInsert& insert, const std::shared_ptr<IUldDataItem>& item, TMatrix4& m, TPoint3D& shift) {
  TMatrix4 scale;
  ScaleMatrix(scale, insert.Scale.x, insert.Scale.y, insert.Scale.z);
  m = IdentityMatrix4;
  bool pivot = false;
  int direct = 0;
  // RotationCount is one more than the number of turns: 3 means two. The clamp keeps the loop
  // inside the array and makes a count of 0 harmless.
  const int count = std::clamp(insert.RotationCount - 1, 0, kLdsMaxRotations);
  for (int k = 0; k < count; ++k) {
    const TLdsRotation& rotation = insert.Rotations[static_cast<std::size_t>(k)];
    if (std::fabs(rotation.Angle) <= kNoItemTurn) continue;
    TMatrix4 turn;
    // A turn about a distant point goes only into the matrix and marks the item for angles taken
    // from M; a turn about the origin is also added to the item at once.
    if (VectorLength(rotation.Point) > kNoItemTurn) {
      BuildAxisRotation(rotation, scale, turn, true, 1.0);
      pivot = true;
    } else {
      BuildAxisRotation(rotation, IdentityMatrix4, turn, false, 1.0);
      const double a = rotation.Angle;
      DLX_AddRotationDataItem(item, rotation.Axis == 0 ? a : 0, rotation.Axis == 1 ? a : 0,
                              rotation.Axis == 2 ? a : 0);
      ++direct;
    }
    MatrixMultiply(m, turn, m);
  }
  // Added angles only compose for a single turn about one axis.
  if (direct > 1 || pivot) {
    double ax = 0;
    double ay = 0;
    double az = 0;
    MatrixToEuler(m, ax, ay, az);
    DLX_SetRotationDataItem(item, ax, ay, az);
  }
  shift = {};
  if (pivot) {
    // Where M sends the origin is the move caused by the turns: an unscaled half turn about a z
    // axis through x = 100 takes it to x = 200, a shift of 0.2 m.
    TransformPoint(TPoint3D{}, m, shift);
    shift = {shift.x * kMetresPerMillimetre, shift.y * kMetresPerMillimetre, shift.z * kMetresPerMillimetre};
  }
}

// With base level 3, level 4 qualifies for every kind, level 5 and above only for kinds 3 to 8.
bool MakesAdjustable(const TDialuxBuildState& state, std::uint8_t kind, int level) {
  if (level == state.BaseLevel + 1) return true;
  return kind >= 3 && kind <= 8 && level >= state.BaseLevel + 2;
}

// The descriptor's angles acting on the insert, not yet adjustable on a level
// above, become adjustable turns of the item about the axis M gives them.
void MakeAnglesAdjustable(TDialuxBuildState& state, std::uint8_t kind, int insert,
                          const std::shared_ptr<IUldDataItem>& item, int level, const TMatrix4& m) {
  const TLdsTables& tables = state.Tables;
  if (level < 1 || level > kDlxLevelCount || !MakesAdjustable(state, kind, level)) return;
  for (int a = 1; a < tables.Counts.NextAngle && a <= kLdsMaxAngles; ++a) {
    const TLdsAngle& angle = tables.Angle(a);
    // ActonCount is also one past the number of targets, and the upper bound keeps the index
    // inside the arrays.
    const int targets = std::min(angle.ActonCount - 1, kLdsMaxActons);
    for (int j = 0; j < targets; ++j) {
      const auto at = static_cast<std::size_t>(j);
      if (angle.Targets[at] != insert || IsAngleInLevels(state.Levels, a, level)) continue;
      std::vector<std::string>& listed = state.Levels.At(level).Angles;
      // An angle may act on the same insert through several targets; its number is listed once per
      // level.
      if (std::ranges::find(listed, std::to_string(a)) == listed.end()) listed.push_back(std::to_string(a));
      double value = angle.Actons[at].Angle;
      double minimum = angle.RangeMin;
      double maximum = angle.RangeMax;
      WrapAngleIntoRange(value, minimum, maximum);
      int axis = angle.Actons[at].Axis;
      double factor = angle.Factors[at];
      MapRotationAxis(m, axis, factor);
      // If the mapping changed the factor, for instance from 1 to -1, the value and both limits
      // are converted together so that they still belong to each other.
      if (std::fabs(factor - angle.Factors[at]) > 0.001) ConvertRotationAngles(value, minimum, maximum);
      DLX_ParametriRotazioneDataItem(item, axis, value, minimum, maximum);
    }
  }
}

}  // namespace

void PlaceDataItem(TDialuxBuildState& state, std::uint8_t kind, bool belowBase, int insert,
                   const std::shared_ptr<IUldDataItem>& item, int level) {
  if (!IsInsertInTable(state.Tables, insert)) return;
  TMatrix4 m;
  TPoint3D shift;
  TurnItem(state.Tables.Insert(insert), item, m, shift);
  MakeAnglesAdjustable(state, kind, insert, item, level, m);

  TMatrix4 p = state.PlacementTransform(insert, true, true, true);
  // Below the base level the parents' offset is taken out again through its inverse, which leaves
  // the position relative to them.
  if (belowBase) {
    TMatrix4 parents;
    LevelOffsetTransform(state.Levels, level, parents);
    InvertMatrix(parents);
    MatrixMultiply(p, parents, p);
  }
  TMatrix4 toMetres;
  ScaleMatrix(toMetres, kMetresPerMillimetre, kMetresPerMillimetre, kMetresPerMillimetre);
  // Scaling comes last, so that the translation is converted as well: 1500 mm becomes 1.5, the
  // same unit as the shift added below.
  MatrixMultiply(p, toMetres, p);
  TPoint3D origin;
  TransformPoint(TPoint3D{}, p, origin);
  DLX_SetPositionDataItem(item, origin.x + shift.x, origin.y + shift.y, origin.z + shift.z, 1, 1, 1, state.Levels);
}

}  // namespace zo
