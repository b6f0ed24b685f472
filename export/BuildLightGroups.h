#pragma once
// The light groups of a DIALux export: for each insert that carries a light,
// the inserts that the descriptor's angles turn together with it. A group's
// first-level entries become one level of the object tree and its
// second-level entries the level below, so that DIALux turns them together;
// a light moved by single angles only gets a single-angle list.

#include <string>
#include <vector>

#include "app/geometry/Point3D.h"
#include "config/LdsTables.h"
#include "export/DialuxBuildState.h"

namespace zo {

// An insert, the angle that moves it and its place among the angle's
// targets (from 1); angle and place 0 for an insert that no angle moves.
struct TAngleEntry {
  int Insert = 0;
  int Angle = 0;
  int Target = 0;

  friend bool operator==(const TAngleEntry&, const TAngleEntry&) = default;
};

struct TLightGroup {
  std::vector<TAngleEntry> First;
  std::vector<TAngleEntry> Second;
  std::vector<TAngleEntry> Single;
  TPoint3D FirstPivot;
  TPoint3D SecondPivot;
  char FirstAxis = 0;
  char SecondAxis = 0;
  bool SameEntries = false;
};

// An insert carrying a light, with its first light source.
struct TLightInsert {
  int Insert = 0;
  int Source = 0;
};

struct TLightGroupInputs {
  const TLdsTables& Tables;
  const TInsertPlacementFn& PlacementTransform;
  std::vector<int> ActiveInserts;
  std::vector<TLightInsert> LightInserts;
  // Angle a acts on an active insert in the last rebuild: entry a.
  std::vector<bool> AngleActive;
  // Upper-cased "NAME ANGLE" texts of angles that make no group.
  std::vector<std::string> KeywordsA;
};

bool IsAngleKeywordFree(const TLightGroupInputs& inputs, int angle);

// One group per light insert, in order. `swapped` is set when a group's
// second list was the longer and became its first.
std::vector<TLightGroup> BuildLightGroups(const TLightGroupInputs& inputs, bool& swapped);
// The single-angle lists of the light inserts whose first-level list is empty.
void BuildSecondLevelGroups(const TLightGroupInputs& inputs, std::vector<TLightGroup>& groups);

// By angle, then by place among its targets.
void SortAngleEntries(std::vector<TAngleEntry>& entries);

// The object kind of a group's single-angle list (2, 3 or 4) and of its
// first-level list (5 or 6, 7 or 8 with the kind shift). Both may move the
// list's last "DUMMY" part to its end.
int ChooseSingleAngleKind(const TLdsTables& tables, std::vector<TAngleEntry>& single);
int ChooseDoubleAngleKind(const TLdsTables& tables, std::vector<TAngleEntry>& first, bool kindShift);

// Whether the insert's drawing is named DUMMY, in any case.
bool IsDummyModel(const TLdsTables& tables, int insert);

}  // namespace zo
