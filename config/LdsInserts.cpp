/*
 * Decides which inserts apply, which sources they carry and how each is placed. Activity comes
 * from hooks or from matching current attribute values against the insert's condition set, and the
 * answer is kept in the insert. Placement is a product of matrices whose turns all come from
 * BuildAxisRotation. Angle values must be in the ACTON entries before a matrix is built, since the
 * global turns are read from there. Counters hold the next free number, so records in use run from
 * 1 to the counter minus 1.
 */
#include "config/LdsInserts.h"

#include <algorithm>
#include <cmath>

#include "app/geometry/Angles.h"
#include "config/LdsLookups.h"
#include "config/MatchCodeList.h"

namespace zo {
namespace {

constexpr double kNoInsertTurn = 1e-5;

void CheckRange(int k, int capacity, const char* what) {
  if (k < 1 || k > capacity)
    throw ELdsRangeError(std::string(what) + " " + std::to_string(k) + " outside 1.." + std::to_string(capacity));
}

// With NextInsert at 4, inserts 1 to 3 are in use.
bool InsertInUse(const TLdsTables& tables, int i) {
  return i > 0 && i < tables.Counts.NextInsert && i <= kLdsMaxInserts;
}

bool AngleInUse(const TLdsTables& tables, int a) { return a > 0 && a < tables.Counts.NextAngle && a <= kLdsMaxAngles; }

// ACTON entries in use: 1 .. ActonCount - 1, never beyond the table.
int ActonsInUse(const TLdsAngle& angle) { return std::min(angle.ActonCount - 1, kLdsMaxActons); }

// Own rotations (step 2 of the placement): R := R · rotation k for every
// entry that turns. True when at least one did.
bool OwnRotations(const TLdsInsert& insert, const TMatrix4& frame, TMatrix4& r) {
  r = IdentityMatrix4;
  bool turned = false;
  const int count = std::min(insert.RotationCount - 1, kLdsMaxRotations);
  for (int k = 1; k <= count; ++k) {
    const TLdsRotation& rotation = insert.Rotations[static_cast<std::size_t>(k - 1)];
    if (std::fabs(rotation.Angle) <= kNoInsertTurn) continue;
    TMatrix4 turn;
    BuildAxisRotation(rotation, frame, turn, true, 1.0);
    // The product is written over its own left operand, so MatrixMultiply has to allow that.
    MatrixMultiply(r, turn, r);
    turned = true;
  }
  return turned;
}

// Global rotations of every angle entry that targets insert i.
bool GlobalRotations(const TLdsTables& tables, int i, const TMatrix4& frame, TMatrix4& g) {
  g = IdentityMatrix4;
  bool turned = false;
  for (int a = 1; AngleInUse(tables, a); ++a) {
    const TLdsAngle& angle = tables.Angle(a);
    for (int j = 1; j <= ActonsInUse(angle); ++j) {
      const std::size_t at = static_cast<std::size_t>(j - 1);
      // The angle is tested before its factor is applied. One angle may target the same insert
      // through several entries, and each of them turns it.
      if (angle.Targets[at] != i || std::fabs(angle.Actons[at].Angle) <= kNoInsertTurn) continue;
      TMatrix4 turn;
      BuildAxisRotation(angle.Actons[at], frame, turn, true, angle.Factors[at]);
      MatrixMultiply(g, turn, g);
      turned = true;
    }
  }
  return turned;
}

}  // namespace

bool GetInsertCondition(const TLdsTables& tables, int i, int k, std::int32_t& attrib, std::string& values) {
  CheckRange(k, kLdsMaxInsertCondCount, "insert condition");
  const TLdsInsertCondition& condition =
      tables.InsertCond(tables.Insert(i).CondSet).Conds[static_cast<std::size_t>(k - 1)];
  attrib = condition.Attrib;
  values = condition.Values;
  return true;
}

// A bound hook replaces the ONLYIF conditions, and the draw hook runs only when the first hook
// agrees. An insert with neither hook nor conditions is active.
bool IsInsertActive(TConfigEngine& engine, int i) {
  TLdsTables& tables = engine.Tables();
  if (!InsertInUse(tables, i)) return false;
  TLdsInsert& insert = tables.Insert(i);
  bool active = true;
  if (insert.HookBound == 1) {
    active = engine.Hooks().RunInsertOnlyIfHook(engine, i);
    if (active) active = engine.Hooks().RunInsertDrawHook(engine, i);
  } else if (insert.CondCount > 0) {
    const bool all = insert.CondLogic == 1;
    bool any = false;
    bool every = true;
    // CondCount must bound the loop: the set may be shared and hold further conditions that are
    // not this insert's, or slots with attribute -1.
    for (int k = 1; k <= std::min(insert.CondCount, kLdsMaxInsertCondCount); ++k) {
      std::int32_t attrib = 0;
      std::string values;
      GetInsertCondition(tables, i, k, attrib, values);
      std::string current = CutLdsText(tables.Attrib(attrib).CurrentValue, 20);
      // An empty value goes by the name N_A when the list mentions it, so a condition can ask for
      // an attribute that has no value.
      if (current.empty() && values.find("N_A") != std::string::npos) current = "N_A";
      const bool match = MatchCodeList(current, values);
      any = any || match;
      every = every && match;
    }
    active = all ? every : any;
  }
  insert.Active = active ? 1 : 0;
  return active;
}

bool SourceBelongsToInsert(TConfigEngine& engine, int s, int i) {
  const TLdsSource& source = engine.Tables().Source(s);
  // A hook-bound source is judged by its own hook, without asking whether the insert is active.
  // The other path also refreshes the insert's Active, but only when the insert number fits.
  if (source.HookBound == 1) {
    if (i != source.InsertIndex) return false;
    return engine.Hooks().RunSourceCalcHook(engine, s);
  }
  return i == source.InsertIndex && IsInsertActive(engine, i);
}

bool ConnectSourceToInsert(TLdsTables& tables, int s, std::string_view insertName) {
  const int insert = FindInsert(tables, insertName);
  if (insert <= 0) return false;
  tables.Source(s).InsertIndex = insert;
  return true;
}

void BuildAxisRotation(const TLdsRotation& entry, const TMatrix4& frame, TMatrix4& m, bool pivot, double factor) {
  m = IdentityMatrix4;
  const double radians = entry.Angle * factor * kPi / 180.0;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  // With row vectors, 90 degrees about Z makes row 0 (0, 1, 0), so X turns to Y; axis 0 likewise
  // takes Y to Z and axis 1 takes Z to X. Another axis number leaves the identity.
  switch (entry.Axis) {
    case 0:
      m[1][1] = c, m[1][2] = s, m[2][1] = -s, m[2][2] = c;
      break;
    case 1:
      m[0][0] = c, m[0][2] = -s, m[2][0] = s, m[2][2] = c;
      break;
    case 2:
      m[0][0] = c, m[0][1] = s, m[1][0] = -s, m[1][1] = c;
      break;
    default:
      break;
  }
  const TPoint3D& p = entry.Point;
  // The squared distance is compared, so a point within about 0.003 of the origin counts as the
  // origin.
  if (pivot && p.x * p.x + p.y * p.y + p.z * p.z > 1e-5) {
    TPoint3D centre;
    TransformPoint(p, frame, centre);
    TMatrix4 to;
    TMatrix4 back;
    InverseTranslationMatrix(centre, to);
    TranslationMatrix(centre, back);
    // Moves the centre to the origin, turns, then moves back, so the centre itself stays fixed.
    MatrixMultiply(to, m, m);
    MatrixMultiply(m, back, m);
  }
}

void BuildInsertMatrix(const TLdsTables& tables, int i, TMatrix4& m) {
  if (!InsertInUse(tables, i)) return;
  const TLdsInsert& insert = tables.Insert(i);
  TMatrix4 sr;
  ScaleMatrix(sr, insert.Scale.x, insert.Scale.y, insert.Scale.z);
  TMatrix4 r;
  // Own pivots are only scaled: with a scale of 2, a point at x = 10 turns about x = 20. Global
  // pivots below also follow the own rotations, which sr holds by then.
  if (OwnRotations(insert, sr, r)) MatrixMultiply(sr, r, sr);
  TMatrix4 g;
  TMatrix4 t;
  TranslationMatrix(insert.Position, t);
  if (GlobalRotations(tables, i, sr, g)) MatrixMultiply(sr, g, sr);
  // Position is applied last, so the turns do not swing it.
  MatrixMultiply(sr, t, m);
}

void BuildInsertRotationMatrix(const TLdsTables& tables, int i, TMatrix4& m) {
  if (!InsertInUse(tables, i)) return;
  TMatrix4 r;
  // Pivots are not scaled here, and a turn about one still brings a translation into row 3.
  OwnRotations(tables.Insert(i), IdentityMatrix4, r);
  TMatrix4 g;
  if (GlobalRotations(tables, i, r, g)) MatrixMultiply(r, g, r);
  m = r;
}

bool AngleActsOnInsert(const TLdsTables& tables, int a, int i) {
  int position = 0;
  return FindAngleActon(tables, a, i, position);
}

bool FindAngleActon(const TLdsTables& tables, int a, int i, int& position) {
  const TLdsAngle& angle = tables.Angle(a);
  for (int j = 1; j <= ActonsInUse(angle); ++j) {
    if (angle.Targets[static_cast<std::size_t>(j - 1)] == i) {
      // The position counts from 1, while Targets is indexed from 0.
      position = j;
      return true;
    }
  }
  position = -1;
  return false;
}

// The value is stored as given; each entry's factor is applied only when a matrix is built.
void SetAngleValue(TLdsTables& tables, int a, double value) {
  if (!AngleInUse(tables, a)) return;
  TLdsAngle& angle = tables.Angle(a);
  for (int j = 1; j <= ActonsInUse(angle); ++j) angle.Actons[static_cast<std::size_t>(j - 1)].Angle = value;
}

void ResetAngleValues(TLdsTables& tables) {
  for (int a = 1; AngleInUse(tables, a); ++a) SetAngleValue(tables, a, tables.Angle(a).Default);
}

double MapAngleValue(const TLdsTables& tables, int a, double x) {
  if (!AngleInUse(tables, a)) return x;
  const TLdsAngle& angle = tables.Angle(a);
  // This also keeps the division below from a zero width.
  if (angle.RangeMax == angle.RangeMin) return angle.MapMin;
  double y = x;
  WrapAngleIntoRange(y, angle.RangeMin, angle.RangeMax);
  // With a range of -180 to 180, a second range of 0 to 100 and x = 90, this gives 0 + 270 / 360 *
  // 100 = 75.
  return angle.MapMin + (y - angle.RangeMin) / (angle.RangeMax - angle.RangeMin) * (angle.MapMax - angle.MapMin);
}

}  // namespace zo
