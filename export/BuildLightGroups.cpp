/*
 * Finds, for each insert that carries a light, which active inserts turn with it, by scanning the
 * targets of the descriptor's angles. A light moved by one angle and by a further one that
 * qualifies gets a first and a second list; a second pass gives the lights left without a first
 * list a single list instead. That pass matches groups to lights by index, so the groups must keep
 * the order of the light inserts. Pivots come from the front entry of a list while it is built,
 * whereas choosing a kind afterwards may reorder the list.
 */
#include "export/BuildLightGroups.h"

#include <algorithm>

#include "app/data/TextCase.h"
#include "config/LdsInserts.h"
#include "export/InsertPlacement.h"

namespace zo {

namespace {

// NextAngle is one past the last angle in use: with NextAngle 4 the loops below visit angles 1 to
// 3.
bool AngleInTable(const TLdsTables& tables, int a) { return a >= 1 && a < tables.Counts.NextAngle && a <= kLdsMaxAngles; }

// ActonCount is one more than the number of targets: 3 means two targets, 0 or 1 means none.
int TargetCount(const TLdsAngle& angle) { return std::clamp(angle.ActonCount - 1, 0, kLdsMaxActons); }

bool Contains(const std::vector<int>& list, int value) { return std::ranges::find(list, value) != list.end(); }

bool HasInsert(const std::vector<TAngleEntry>& entries, int insert) {
  return std::ranges::any_of(entries, [&](const TAngleEntry& e) { return e.Insert == insert; });
}

// Compares whole entries, not just inserts, so one insert may stand in a list several times under
// different angles.
void AddOnce(std::vector<TAngleEntry>& entries, const TAngleEntry& entry) {
  if (std::ranges::find(entries, entry) == entries.end()) entries.push_back(entry);
}

bool IsLightInsert(const TLightGroupInputs& inputs, int insert) {
  return std::ranges::any_of(inputs.LightInserts, [&](const TLightInsert& l) { return l.Insert == insert; });
}

// Where the entry's insert stands, and the axis its angle turns it about.
void Pivot(const TLightGroupInputs& inputs, const TAngleEntry& entry, TPoint3D& pivot, char& axis) {
  TransformPoint(TPoint3D{}, inputs.PlacementTransform(entry.Insert, true, true, true), pivot);
  // An entry that no angle moves still gets its pivot, but the axis stays as the caller had it, as
  // it does for an axis byte above 2.
  if (!AngleInTable(inputs.Tables, entry.Angle) || entry.Target < 1 || entry.Target > kLdsMaxActons) return;
  const std::uint8_t byte = inputs.Tables.Angle(entry.Angle).Actons[static_cast<std::size_t>(entry.Target - 1)].Axis;
  axis = byte == 0 ? 'x' : byte == 1 ? 'y' : byte == 2 ? 'z' : axis;
}

// The angle's targets that are active inserts, each once, as entries.
void AddActiveTargets(const TLightGroupInputs& inputs, int a, std::vector<TAngleEntry>& entries) {
  const TLdsAngle& angle = inputs.Tables.Angle(a);
  std::vector<int> seen;
  for (int j = 1; j <= TargetCount(angle); ++j) {
    const int insert = angle.Targets[static_cast<std::size_t>(j - 1)];
    if (!Contains(inputs.ActiveInserts, insert) || Contains(seen, insert) || HasInsert(entries, insert)) continue;
    seen.push_back(insert);
    // The entry keeps j, the place among all of the angle's targets, even when earlier targets
    // were skipped.
    entries.push_back({insert, a, j});
  }
}

bool HasActiveTarget(const TLightGroupInputs& inputs, int a, int insert) {
  int position = -1;
  return Contains(inputs.ActiveInserts, insert) && FindAngleActon(inputs.Tables, a, insert, position);
}

// Angles that keep their flag: active, keyword-free, and moving at most one light.
std::vector<bool> GroupingAngles(const TLightGroupInputs& inputs) {
  const TLdsTables& tables = inputs.Tables;
  // Indexed by angle number, so entry 0 exists but is never set.
  std::vector<bool> flags(static_cast<std::size_t>(std::max(tables.Counts.NextAngle, 1)), false);
  for (int a = 1; AngleInTable(tables, a); ++a) {
    const auto at = static_cast<std::size_t>(a);
    bool flag = at < inputs.AngleActive.size() && inputs.AngleActive[at];
    const TLdsAngle& angle = tables.Angle(a);
    int lights = 0;
    for (int j = 1; j <= TargetCount(angle); ++j)
      if (IsLightInsert(inputs, angle.Targets[static_cast<std::size_t>(j - 1)])) ++lights;
    if (lights > 1 || !IsAngleKeywordFree(inputs, a)) flag = false;
    flags[at] = flag;
  }
  return flags;
}

// Takes the first keyword-free angle that moves the light as list a, and gathers in b the targets
// of the flagged angles that move it too. If angle 1 moves light 7 and insert 9, and angle 2 moves
// 7 alone, a holds 7 and 9 and b holds 7; removing the shared insert leaves 9 in First and 7 in
// Second.
TLightGroup GroupOf(const TLightGroupInputs& inputs, const std::vector<bool>& flags, int light, bool& swapped) {
  const TLdsTables& tables = inputs.Tables;
  std::vector<TAngleEntry> a;
  std::vector<TAngleEntry> b;
  for (int angle = 1; AngleInTable(tables, angle); ++angle) {
    int position = -1;
    // The flag is not asked of this angle, only of its partners below, so an angle that moves
    // several lights can still supply list a.
    if (!IsAngleKeywordFree(inputs, angle) || !FindAngleActon(tables, angle, light, position)) continue;
    a = {{light, angle, position}};
    AddActiveTargets(inputs, angle, a);
    for (int p = 1; AngleInTable(tables, p); ++p) {
      if (p == angle || !IsAngleKeywordFree(inputs, p) || !flags[static_cast<std::size_t>(p)]) continue;
      if (!HasActiveTarget(inputs, p, light)) continue;
      std::vector<TAngleEntry> more;
      AddActiveTargets(inputs, p, more);
      for (const TAngleEntry& entry : more) AddOnce(b, entry);
    }
    if (!b.empty()) break;
    // Without a partner the angle makes no group. If no later angle finds one either, both lists
    // stay empty and the light is left to BuildSecondLevelGroups.
    a.clear();
  }
  TLightGroup group;
  if (b.size() > a.size()) {
    group.First = std::move(b);
    group.Second = std::move(a);
    // Only ever set, never reset, so it tells the caller whether this happened for at least one
    // light.
    swapped = true;
  } else {
    group.First = std::move(a);
    group.Second = std::move(b);
  }
  // Compares inserts and ignores angles, since the two lists come from different angles. Two empty
  // lists also count as the same.
  const bool same = group.First.size() == group.Second.size() &&
                    std::ranges::all_of(group.First, [&](const TAngleEntry& e) { return HasInsert(group.Second, e.Insert); }) &&
                    std::ranges::all_of(group.Second, [&](const TAngleEntry& e) { return HasInsert(group.First, e.Insert); });
  if (same) {
    group.SameEntries = true;
  } else {
    // An insert must not stand on both levels, so the second list keeps it. After a swap this can
    // empty First, when its extra length came only from inserts repeated under several angles.
    std::erase_if(group.First, [&](const TAngleEntry& e) { return HasInsert(group.Second, e.Insert); });
  }
  if (!group.First.empty()) Pivot(inputs, group.First.front(), group.FirstPivot, group.FirstAxis);
  // Sorted before its pivot is taken, so the second pivot belongs to the lowest angle; First keeps
  // the order in which it was gathered.
  SortAngleEntries(group.Second);
  if (!group.Second.empty()) Pivot(inputs, group.Second.front(), group.SecondPivot, group.SecondAxis);
  return group;
}

// Moves the last entry whose part is a "DUMMY" to the end; whether the list
// is two entries of which one is such a part.
bool DummyPair(const TLdsTables& tables, std::vector<TAngleEntry>& entries) {
  const auto last = std::ranges::find_if(entries.rbegin(), entries.rend(),
                                         [&](const TAngleEntry& e) { return IsDummyModel(tables, e.Insert); });
  if (last == entries.rend()) return false;
  const TAngleEntry dummy = *last;
  // Converts the reverse iterator to the forward one for the same element; the entry was copied
  // first because erasing invalidates it.
  entries.erase(std::next(last).base());
  entries.push_back(dummy);
  return entries.size() == 2;
}

}  // namespace

bool IsAngleKeywordFree(const TLightGroupInputs& inputs, int angle) {
  // Angle 0, used for inserts that no angle moves, is outside the table and so counts as free.
  if (!AngleInTable(inputs.Tables, angle)) return true;
  const std::string key = UpperCase(inputs.Tables.Header.Name + " " + inputs.Tables.Angle(angle).Name);
  return std::ranges::find(inputs.KeywordsA, key) == inputs.KeywordsA.end();
}

bool IsDummyModel(const TLdsTables& tables, int insert) {
  std::string drawing;
  return InsertDrawingName(tables, insert, drawing) && UpperCase(drawing) == "DUMMY";
}

std::vector<TLightGroup> BuildLightGroups(const TLightGroupInputs& inputs, bool& swapped) {
  // Worked out once, as the flags depend on the angles and not on the light being grouped.
  const std::vector<bool> flags = GroupingAngles(inputs);
  std::vector<TLightGroup> groups;
  groups.reserve(inputs.LightInserts.size());
  for (const TLightInsert& light : inputs.LightInserts) groups.push_back(GroupOf(inputs, flags, light.Insert, swapped));
  return groups;
}

// Here every keyword-free angle that moves the light contributes, whether or not it kept its
// grouping flag.
void BuildSecondLevelGroups(const TLightGroupInputs& inputs, std::vector<TLightGroup>& groups) {
  const TLdsTables& tables = inputs.Tables;
  if (std::ranges::none_of(groups, [](const TLightGroup& g) { return g.First.empty(); })) return;
  for (std::size_t k = 0; k < groups.size() && k < inputs.LightInserts.size(); ++k) {
    TLightGroup& group = groups[k];
    if (!group.First.empty()) continue;
    const int light = inputs.LightInserts[k].Insert;
    for (int a = 1; AngleInTable(tables, a); ++a) {
      int position = -1;
      if (!IsAngleKeywordFree(inputs, a) || !FindAngleActon(tables, a, light, position)) continue;
      AddOnce(group.Single, {light, a, position});
      std::vector<TAngleEntry> targets;
      AddActiveTargets(inputs, a, targets);
      for (const TAngleEntry& entry : targets) AddOnce(group.Single, entry);
    }
    // With several lights, one that no angle moves still gets an entry of its own; a sole light
    // keeps an empty list, which becomes kind 2.
    if (group.Single.empty() && inputs.LightInserts.size() > 1) group.Single.push_back({light, 0, 0});
    SortAngleEntries(group.Single);
    if (group.Single.empty()) continue;
    const TAngleEntry& first = group.Single.front();
    char axis = 0;
    Pivot(inputs, first, group.SecondPivot, axis);
    // The pivot is stored even for an unmoved light, the axis only where an angle really turns it.
    if (first.Angle > 0 && first.Target > 0) group.SecondAxis = axis;
  }
}

void SortAngleEntries(std::vector<TAngleEntry>& entries) {
  // Angle 2, place 3 gives 2003. The order holds as long as places stay below 1000.
  std::ranges::stable_sort(entries, {}, [](const TAngleEntry& e) { return e.Angle * 1000 + e.Target; });
}

int ChooseSingleAngleKind(const TLdsTables& tables, std::vector<TAngleEntry>& single) {
  if (single.empty()) return 2;
  if (single.size() == 1) return 3;
  // A dummy part does not count as a second object, so a pair with one is treated like a single
  // entry. In a longer list the dummy still moves to the end, but the kind is 4.
  return DummyPair(tables, single) ? 3 : 4;
}

int ChooseDoubleAngleKind(const TLdsTables& tables, std::vector<TAngleEntry>& first, bool kindShift) {
  // A list of at most one entry gives 5 without the dummy test; the shift turns 5 into 7 and 6
  // into 8.
  const int kind = first.size() <= 1 || DummyPair(tables, first) ? 5 : 6;
  return kindShift ? kind + 2 : kind;
}

}  // namespace zo
