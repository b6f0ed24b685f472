#include "export/PlaceLightEmittingObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "export/DlxWrappers.h"
#include "export/InsertPlacement.h"

namespace zo {

namespace {

constexpr double kOnAxis = 1e-5;
constexpr double kMetresPerMm = 0.001;

struct TDirectionTurn {
  TPoint3D Direction;
  TUldVector Turn;
};

// A light points down unless turned; each axis direction turns it thus.
constexpr std::array<TDirectionTurn, 5> kDirectionTurns{{
    {{0, 0, 1}, {0, 180, 0}},
    {{1, 0, 0}, {0, -90, 0}},
    {{-1, 0, 0}, {0, 90, 0}},
    {{0, 1, 0}, {90, 0, 0}},
    {{0, -1, 0}, {-90, 0, 0}},
}};

bool Along(const TPoint3D& a, const TPoint3D& b) { return Distance3D(a.x, a.y, a.z, b.x, b.y, b.z) <= kOnAxis; }

// The second value of the source's photometric tuple: the turn of its light.
double SourceTupleTurn(const TLdsTables& tables, const TLdsSource& source) {
  if (source.FotomIndex < 1 || source.FotomIndex >= tables.Counts.NextFotom || source.FotomIndex > kLdsMaxFotoms)
    return 0;
  const TLdsFotom& fotom = tables.Fotom(source.FotomIndex);
  if (source.TupleNumber < 1 || source.TupleNumber > std::min(fotom.TupleCount, kLdsMaxTuples)) return 0;
  return fotom.Tuples[static_cast<std::size_t>(source.TupleNumber - 1)].Factor2;
}

// Whether the upward source is aimed backwards: its first aiming entry in the
// working instance points up and turns a quarter or three quarters from its
// lamp data's reference. nullopt when that lamp data is missing.
std::optional<bool> AimedBackwards(const TDialuxBuildState& state, int source) {
  if (!state.WorkInstance || !state.Store) return false;
  const TInstanceRecord& instance = *state.WorkInstance;
  const int count = std::clamp(instance.SourceCount, 0, kMaxInstanceSources);
  for (int k = 0; k < count; ++k) {
    const TInstanceSource& aim = instance.Sources[static_cast<std::size_t>(k)];
    if (aim.SourceIndex != source) continue;
    const TLampDataEntry* lamp = state.Store->GetLampDataEntry(aim.LampDataIndex);
    if (!lamp) return std::nullopt;
    const double turn = static_cast<double>(aim.Aim[2]) - lamp->Factor2;
    return aim.Direction[2] >= 1e-8 && (turn == 90.0 || turn == 270.0);
  }
  return false;
}


// The source's position carried from its insert's frame into the frame of
// the insert that made the level's item.
TPoint3D IntoLevelFrame(const TDialuxBuildState& state, int insert, int levelInsert, const TPoint3D& p) {
  TMatrix4 own = state.PlacementTransform(insert, false, true, true);
  TMatrix4 level = state.PlacementTransform(levelInsert, false, true, false);
  InvertMatrix(level);
  MatrixMultiply(own, level, own);
  TPoint3D result;
  TransformPoint(p, own, result);
  return result;
}

// Stops early when the lamp data of an upward source's aiming entry is
// missing: the object then keeps the tuple's turn only.
void PlaceOne(TDialuxBuildState& state, int level, int insert, const TLdsSource& source, int descriptorSource,
              const std::shared_ptr<IUldLightEmittingObject>& light, bool shared) {
  const TLdsTables& tables = state.Tables;
  TPoint3D p = source.Position;
  double a = SourceTupleTurn(tables, source);
  if (tables.Header.RuleBased && std::fabs(a) == 90.0 && source.Position.y != 0) {
    std::string drawing;
    if (InsertDrawingName(tables, insert, drawing) && drawing.find("ANG") != std::string::npos) a *= 2;
  }
  DLX_SetRotationLEO(light, 0, 0, 0, state.Leos);
  if (std::fabs(a) > 0) DLX_SetRotationLEO(light, 0, 0, a, state.Leos);

  TUldVector turn{};
  if (DirectionTurn(source.FluxDirection, turn)) {
    if (Along(source.FluxDirection, {0, 0, 1})) {
      const std::optional<bool> backwards = AimedBackwards(state, descriptorSource);
      if (!backwards) return;
      if (*backwards) DLX_AddRotationLEO(light, 0, 0, 180, state.Leos);
    }
    DLX_AddRotationLEO(light, turn[0], turn[1], turn[2], state.Leos);
  }

  const bool framed = tables.Header.RuleBased || shared;
  if (framed && level >= 1 && level <= kDlxLevelCount && state.Levels.At(level).Item)
    p = IntoLevelFrame(state, insert, state.Levels.At(level).Value, p);
  ApplyInsertRotationsToLeo(tables, insert, light, state.Leos);
  DLX_AddPositionLEO(light, p.x, p.y, p.z, kMetresPerMm, kMetresPerMm, kMetresPerMm);
}

}  // namespace

bool DirectionTurn(const TPoint3D& direction, TUldVector& turn) {
  for (const TDirectionTurn& entry : kDirectionTurns) {
    if (!Along(direction, entry.Direction)) continue;
    turn = entry.Turn;
    return true;
  }
  return false;
}

void PlaceLightEmittingObject(TDialuxBuildState& state, int level, int insert, int descriptorSource,
                              const std::shared_ptr<IUldLightEmittingObject>& light, bool shared) {
  const TLdsTables& tables = state.Tables;
  if (descriptorSource <= 0 || descriptorSource >= tables.Counts.NextSource || descriptorSource > kLdsMaxSources)
    return;
  const TLeoEntry* entry = FindLeoEntry(state.Leos, light.get());
  if (!entry || entry->Value1 != level || entry->Value2 != descriptorSource) return;
  PlaceOne(state, level, insert, tables.Source(descriptorSource), descriptorSource, light, shared);
}

}  // namespace zo
