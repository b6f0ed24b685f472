/*
 * Turns an insert of the descriptor tables into what the export hands on: a matrix, turns for a
 * light, a quarter-turn flag, names and a sort key. An insert number is checked with InsertInTable
 * before its record is read. OwnTurns is the common source of the rotations, so the matrix, the
 * light and the quarter-turn test work from the same turns in the same order.
 */
#include "export/InsertPlacement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "app/FileUtilities.h"
#include "config/LdsInserts.h"
#include "config/NumberPattern.h"
#include "export/DlxWrappers.h"

namespace zo {

namespace {

constexpr double kNoTurn = 1e-5;

// NextInsert is one past the last number in use: with 4, the inserts 1 to 3 are valid. The second
// bound holds whatever the count says.
bool InsertInTable(const TLdsTables& tables, int insert) {
  return insert >= 1 && insert < tables.Counts.NextInsert && insert <= kLdsMaxInserts;
}

// The own turns in use: entries 1 .. RotationCount-1.
std::vector<TLdsRotation> OwnTurns(const TLdsInsert& insert) {
  // RotationCount is one more than the turns in use: 3 means two turns, at indexes 0 and 1. The
  // clamp makes a count of 0 mean none and keeps the loop inside the array.
  const int count = std::clamp(insert.RotationCount - 1, 0, kLdsMaxRotations);
  std::vector<TLdsRotation> turns;
  for (int k = 0; k < count; ++k) {
    const TLdsRotation& rotation = insert.Rotations[static_cast<std::size_t>(k)];
    if (std::fabs(rotation.Angle) > kNoTurn) turns.push_back(rotation);
  }
  return turns;
}

// The second value of the source's photometric tuple, when it has one.
std::optional<double> TupleTurn(const TLdsTables& tables, int source) {
  if (source < 1 || source >= tables.Counts.NextSource || source > kLdsMaxSources) return std::nullopt;
  const TLdsSource& record = tables.Source(source);
  if (record.FotomIndex < 1 || record.FotomIndex >= tables.Counts.NextFotom || record.FotomIndex > kLdsMaxFotoms)
    return std::nullopt;
  const TLdsFotom& fotom = tables.Fotom(record.FotomIndex);
  // Tuple numbers start at 1, so number 2 reads Tuples[1]; a number beyond the tuples in use gives
  // nullopt.
  if (record.TupleNumber < 1 || record.TupleNumber > std::min(fotom.TupleCount, kLdsMaxTuples)) return std::nullopt;
  return fotom.Tuples[static_cast<std::size_t>(record.TupleNumber - 1)].Factor2;
}

// The comparison is exact, so neither 89.999 nor 270 counts.
bool IsQuarterTurn(double angle) { return angle == 90.0 || angle == -90.0; }

std::string Thousandths(double scale) { return FormatNumberPattern("0000", scale * 1000, '.', ','); }

int InsertLevel(const TLdsTables& tables, const std::vector<std::string>& list, int position) {
  if (position < 0 || position >= static_cast<int>(list.size())) return 0;
  const std::string& text = list[static_cast<std::size_t>(position)];
  int insert = 0;
  // The text has to be a number from end to end: "12a" stops early and counts as level 0, like an
  // empty text.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), insert);
  if (error != std::errc() || end != text.data() + text.size() || !InsertInTable(tables, insert)) return 0;
  return tables.Insert(insert).Level;
}

}  // namespace

bool InsertRotationTransform(const TLdsTables& tables, int insert, bool withRotations, bool withScale,
                             TMatrix4& transform) {
  transform = IdentityMatrix4;
  if (!InsertInTable(tables, insert)) return false;
  const TLdsInsert& record = tables.Insert(insert);
  if (withScale) ScaleMatrix(transform, record.Scale.x, record.Scale.y, record.Scale.z);
  if (withRotations) {
    for (const TLdsRotation& rotation : OwnTurns(record)) {
      TMatrix4 turn;
      BuildAxisRotation(rotation, IdentityMatrix4, turn, false, 1.0);
      MatrixMultiply(transform, turn, transform);
    }
  }
  // The move is multiplied in last, so neither the scale nor the turns alter the insert's
  // position.
  TMatrix4 move;
  TranslationMatrix(record.Position, move);
  MatrixMultiply(transform, move, transform);
  return true;
}

bool ApplyInsertRotationsToLeo(const TLdsTables& tables, int insert,
                               const std::shared_ptr<IUldLightEmittingObject>& object, TLeoList& leos) {
  // Nothing to add counts as success.
  if (!InsertInTable(tables, insert)) return true;
  bool ok = true;
  for (const TLdsRotation& rotation : OwnTurns(tables.Insert(insert))) {
    const double a = rotation.Angle;
    // The call stands before "&& ok", so the remaining turns are still added after one has failed.
    // An axis other than 0, 1 or 2 adds nothing.
    if (rotation.Axis == 0) ok = DLX_AddRotationLEO(object, a, 0, 0, leos) && ok;
    if (rotation.Axis == 1) ok = DLX_AddRotationLEO(object, 0, a, 0, leos) && ok;
    if (rotation.Axis == 2) ok = DLX_AddRotationLEO(object, 0, 0, a, leos) && ok;
  }
  return ok;
}

bool TestQuarterTurn(const TLdsTables& tables, int insert, int source, bool& quarterTurned) {
  quarterTurned = false;
  if (tables.Header.RuleBased || !InsertInTable(tables, insert)) return false;
  const std::vector<TLdsRotation> turns = OwnTurns(tables.Insert(insert));
  const bool byInsert =
      std::ranges::any_of(turns, [](const TLdsRotation& r) { return r.Axis == 2 && IsQuarterTurn(r.Angle); });
  const std::optional<double> tuple = TupleTurn(tables, source);
  // One quarter turn is enough, and two do not cancel out: 90 on the insert and -90 in the tuple
  // still give true.
  quarterTurned = byInsert || (tuple && IsQuarterTurn(*tuple));
  return quarterTurned;
}

bool InsertDrawingName(const TLdsTables& tables, int insert, std::string& name) {
  name.clear();
  if (!InsertInTable(tables, insert)) return false;
  name = SplitFileName(tables.Insert(insert).FileName).Name;
  return true;
}

bool InsertModelName(const TLdsTables& tables, int insert, std::string& name) {
  if (!InsertDrawingName(tables, insert, name)) return false;
  const TPoint3D& scale = tables.Insert(insert).Scale;
  // A scale of 1.25 enters the name as 1250, so the same drawing at different scales gets
  // different model names, down to thousandths.
  name += "_" + Thousandths(scale.x) + "_" + Thousandths(scale.y) + "_" + Thousandths(scale.z);
  return true;
}

int CompareInsertOrder(const TLdsTables& tables, const std::vector<std::string>& list, int i, int j) {
  return InsertLevel(tables, list, i) - InsertLevel(tables, list, j);
}

}  // namespace zo
