/*
 * Builds the tree of data items and lights of a luminaire from its active inserts and sources. The
 * builder lists them, groups the lights, places the structure parts, then places one source after
 * another and finally builds whatever insert is still pending. That order matters: the structure
 * parts fix state_.BaseLevel, the level from which the sources hang. Every placement passes
 * through Build and AddObjectByKind, which create the objects and then position them. Two lists
 * shrink on the way: pending_ loses each insert that has been dealt with, and lights_ loses each
 * light entry that has been used.
 */
#include "export/BuildDialuxObjects.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/data/TextCase.h"
#include "config/LdsInserts.h"
#include "export/BuildLightGroups.h"
#include "export/DlxWrappers.h"
#include "export/DoAddDialuxObject.h"
#include "export/ExportLog.h"
#include "export/InsertPlacement.h"
#include "export/PlaceDataItem.h"
#include "export/PlaceLightEmittingObject.h"

namespace zo {

namespace {

constexpr double kNoOffset = 1e-5;

// Pairs an active source with the active insert it belongs to.
struct TSourceInsert {
  int Source = 0;
  int Insert = 0;
};

// The light insert entry of an insert: its first source and its place in the
// list; -1 and -1 for an insert without a light.
struct TLightIndex {
  int Source = -1;
  int Index = -1;
};

// What one build needs. A negative DescriptorSource makes Build look up the insert's light itself;
// a negative LightIndex means the insert has no light.
struct TBuildCall {
  int Kind = 0;
  int ExportSource = -1;
  int Insert = 0;
  bool Additional = false;
  bool GroupFlag = false;
  TPoint3D Offset{};
  int Level = 1;
  int DescriptorSource = -1;
  int LightIndex = -1;
};

double Length(const TPoint3D& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

// Serves for one run: the lists are appended to and never cleared, and the state and inputs are
// held by reference, so they must outlive it.
class TTreeBuilder {
 public:
  TTreeBuilder(TDialuxBuildState& state, const TDialuxTreeInputs& inputs)
      : state_(state), inputs_(inputs), tables_(state.Tables) {}

  TDialuxTreeResult Build() {
    FillLists();
    TLightGroupInputs groupInputs{tables_, state_.PlacementTransform, active_, lights_, inputs_.AngleActive,
                                  inputs_.KeywordsA};
    groups_ = BuildLightGroups(groupInputs, result_.SecondPlacement);
    BuildSecondLevelGroups(groupInputs, groups_);
    // Taken before anything is built, because Alone needs the starting number while lights_
    // shrinks with each release.
    lightCount_ = lights_.size();
    PlaceStructureParts();
    const int sourceCount = static_cast<int>(state_.Sources.size());
    result_.PlacedAs.assign(state_.Sources.size(), 0);
    for (int k = 0; k < sourceCount; ++k) PlaceSource(k);
    // What no step built, from the last to the first.
    while (!pending_.empty()) {
      const int insert = pending_.back();
      Build({.Kind = 9, .ExportSource = -1, .Insert = insert, .Level = state_.BaseLevel}, true);
      // Done whether or not the insert could be built; otherwise this loop would not end.
      Leave(insert);
    }
    return result_;
  }

 private:
  void FillLists() {
    TConfigEngine& engine = inputs_.Engine;
    // Inserts count from 1, and NextInsert is one past the last one in use.
    for (int i = 1; i < tables_.Counts.NextInsert && i <= kLdsMaxInserts; ++i)
      if (IsInsertActive(engine, i)) active_.push_back(i);
    pending_ = active_;
    const int sources = std::min(tables_.Counts.NextSource - 1, kLdsMaxSources);
    for (int i : active_) {
      for (int s = 1; s <= sources; ++s) {
        if (!tables_.Source(s).Active || !SourceBelongsToInsert(engine, s, i)) continue;
        lights_.push_back({i, s});
        // One entry per insert, with its first active source. If sources 1 and 2 both belong to
        // insert 3, lights_ gets only {3, 1}, while sourceInserts_ below gets {1, 3} and {2, 3}.
        break;
      }
    }
    for (int s = 1; s <= sources; ++s) {
      const int insert = tables_.Source(s).InsertIndex;
      if (!tables_.Source(s).Active || std::ranges::find(active_, insert) == active_.end()) continue;
      if (SourceBelongsToInsert(engine, s, insert)) sourceInserts_.push_back({s, insert});
    }
  }

  const TLightGroup& Group(int k) const {
    static const TLightGroup kEmpty;
    // There may be fewer groups than sources; a source without one is treated as having an empty
    // group.
    return k < static_cast<int>(groups_.size()) ? groups_[static_cast<std::size_t>(k)] : kEmpty;
  }

  // True when a single insert carried light at the start, every exported source has its pair and
  // this group has no angle entries.
  bool Alone(const TLightGroup& group) const {
    return lightCount_ == 1 && sourceInserts_.size() == state_.Sources.size() && group.First.empty() &&
           group.Single.empty();
  }

  bool IsProductKeyword() const {
    // The name is upper-cased but the keywords are not, so a keyword matches only if it is stored
    // in upper case.
    return std::ranges::find(inputs_.KeywordsB, UpperCase(tables_.Header.Name)) != inputs_.KeywordsB.end();
  }

  // Finds the structure parts by elimination: it starts from all pending inserts, removes those
  // the sources will place themselves, and builds the rest level by level.
  void PlaceStructureParts() {
    kindShift_ = false;
    state_.BaseLevel = 1;
    std::vector<int> structure = pending_;
    const auto remove = [&](int insert) { std::erase(structure, insert); };
    for (int g = 0; g < static_cast<int>(state_.Sources.size()); ++g) {
      const TLightGroup& group = Group(g);
      if (Alone(group)) {
        // With only one lit insert every pair names the same insert, so removing the first is
        // enough.
        if (g == 0 && !sourceInserts_.empty()) remove(sourceInserts_.front().Insert);
      } else if (group.First.empty()) {
        for (const TAngleEntry& e : group.Single) remove(e.Insert);
      } else {
        // With SameEntries the First inserts are not removed on their own account; only those also
        // listed in Second are held back.
        if (!group.SameEntries)
          for (const TAngleEntry& e : group.First) remove(e.Insert);
        for (const TAngleEntry& e : group.Second) remove(e.Insert);
      }
    }
    kindShift_ = !structure.empty() && (IsProductKeyword() || result_.SecondPlacement);
    // Shallower parts are built before deeper ones, and parts of equal level keep their order.
    std::ranges::stable_sort(structure, {}, [&](int insert) { return tables_.Insert(insert).Level; });
    int deepest = 1;
    for (int insert : structure) {
      int level = tables_.Insert(insert).Level;
      // A level outside 1 to kDlxLevelCount is treated as 1.
      if (level < 1 || level > kDlxLevelCount) level = 1;
      deepest = std::max(deepest, level);
      // A part skipped here stays pending, and its level has already counted towards the deepest.
      if (IsDummyModel(tables_, insert) && tables_.Header.RuleBased) continue;
      Build({.Kind = 9, .ExportSource = -1, .Insert = insert, .Level = level}, true);
      Leave(insert);
    }
    // The sources hang from the deepest structure level: parts on levels 1, 1 and 2 give a base of
    // 2.
    state_.BaseLevel = deepest;
  }

  void PlaceSource(int k) {
    // Empties the levels below the base, so that this source's parts cannot attach to those of the
    // source before.
    for (int level = state_.BaseLevel + 1; level <= kDlxLevelCount; ++level) state_.Levels.At(level) = {};
    TLightGroup group = Group(k);
    // 4 means that no step here places the source; its insert, if still pending, is built at the
    // end of Build. The order of the tests matters, as a rule-based luminaire is placed alone even
    // when it has angle groups.
    std::uint8_t placement = 4;
    if (Alone(group) || tables_.Header.RuleBased) {
      placement = 1;
    } else if (group.First.empty() && !group.Single.empty()) {
      placement = 2;
    } else if (!group.First.empty()) {
      placement = 3;
    }
    result_.PlacedAs[static_cast<std::size_t>(k)] = placement;
    if (placement == 1) PlaceAlone(k);
    if (placement == 2) PlaceSingleAngle(k, group);
    if (placement == 3) PlaceDoubleAngle(k, group);
  }

  void PlaceAlone(int k) {
    if (k >= static_cast<int>(sourceInserts_.size())) return;
    // The position in the pair list is not the source's number: if source 1 is inactive and source
    // 2 is the first pair, k = 0 exports as source 1 but takes its descriptor from source 2.
    const auto [source, insert] = sourceInserts_[static_cast<std::size_t>(k)];
    const bool first = k == 0;
    // A rule-based luminaire cut into modules has a board per source: a board
    // not built yet gets its own part beside the others, and a further source
    // of a board hangs from that board's part.
    const bool ownPart = first || (tables_.Header.RuleBased && Pending(insert));
    const auto board = boards_.find(insert);
    // Puts the board's own entry back at the base level, where another board may have replaced it
    // since.
    if (!ownPart && board != boards_.end()) state_.Levels.At(state_.BaseLevel) = board->second;
    // LightIndex receives the insert number here, not a place in lights_; later steps test only
    // its sign. The light entry is not released by Build but below.
    Build({.Kind = first ? 0 : 1,
           .ExportSource = k + 1,
           .Insert = insert,
           .Additional = !ownPart,
           .Level = state_.BaseLevel,
           .DescriptorSource = source,
           .LightIndex = insert},
          false);
    // The entry is remembered only if it carries this insert's number, so a part that was not made
    // is not taken for the board.
    if (ownPart && state_.Levels.At(state_.BaseLevel).Value == insert)
      boards_[insert] = state_.Levels.At(state_.BaseLevel);
    if (first) {
      RemoveLightInsert(0);
      Leave(insert);
    } else if (tables_.Header.RuleBased) {
      Leave(insert);
      // The index is looked up again because earlier removals shift the entries.
      RemoveLightInsert(LightIndexOf(insert).Index);
    }
  }

  void PlaceSingleAngle(int k, TLightGroup& group) {
    const int kind = ChooseSingleAngleKind(tables_, group.Single);
    for (const TAngleEntry& entry : group.Single) {
      // Asked anew for each entry, since the one before may have filled level 1. With a base of 1,
      // the entry goes to level 1 while that has no item, and to level 2 once it has.
      const int level = state_.Levels.At(1).Item ? state_.BaseLevel + 1 : state_.BaseLevel;
      Build({.Kind = kind, .ExportSource = k + 1, .Insert = entry.Insert, .Offset = group.SecondPivot, .Level = level},
            true);
      Leave(entry.Insert);
    }
  }

  // Builds the First entries at the base level and hangs the Second entries one level below. With
  // SameEntries one group node stands for the whole First list; its insert stays pending and keeps
  // its light, so that the Second list can still build it.
  void PlaceDoubleAngle(int k, TLightGroup& group) {
    const int kind = ChooseDoubleAngleKind(tables_, group.First, kindShift_);
    const bool same = group.SameEntries;
    for (std::size_t m = 0; m < group.First.size(); ++m) {
      const int insert = group.First[m].Insert;
      bool built = false;
      if ((!same && Pending(insert)) || (same && m == 0)) {
        built = Build({.Kind = kind,
                       .ExportSource = k + 1,
                       .Insert = insert,
                       .GroupFlag = same,
                       .Offset = group.FirstPivot,
                       .Level = state_.BaseLevel},
                      !same);
      }
      if (!same) Leave(insert);
      // Without a parent the Second entries are not tried; those still pending are left for a
      // later step.
      if (!built) continue;
      for (const TAngleEntry& entry : group.Second) {
        // Each Second insert is built once, so the list hangs from the first First entry that
        // could be built.
        if (!Pending(entry.Insert)) continue;
        Build({.Kind = kind,
               .ExportSource = k + 1,
               .Insert = entry.Insert,
               .Offset = group.SecondPivot,
               .Level = state_.BaseLevel + 1},
              true);
        Leave(entry.Insert);
      }
    }
  }

  // Prepares and builds the insert with the light found for it (unless the
  // call names its own); `release` takes the light insert entry out after.
  // The answer is whether the insert's model may be built.
  bool Build(TBuildCall call, bool release) {
    const TLightIndex light = LightIndexOf(call.Insert);
    if (call.DescriptorSource < 0) {
      call.DescriptorSource = light.Source;
      call.LightIndex = light.Index;
    }
    const bool prepared = PrepareInsertModel(call);
    AddObjectByKind(call);
    // The index found at the start is still right, as nothing has been removed from lights_ in
    // between; -1 is ignored.
    if (release) RemoveLightInsert(light.Index);
    return prepared;
  }

  bool PrepareInsertModel(const TBuildCall& call) const {
    // A lit insert outside a group node always passes. Any other must ask for its own item and
    // have a real model, unless it is a group node.
    if (!call.GroupFlag && call.LightIndex >= 0) return true;
    return !call.Additional && (!IsDummyModel(tables_, call.Insert) || call.GroupFlag);
  }

  bool AddObjectByKind(TBuildCall call) {
    if (call.Kind < 0 || call.Kind > 9) return false;
    const bool dummyModel = IsDummyModel(tables_, call.Insert);
    // Kinds 3 to 8 belong to angle groups, and the even ones among them reach one level deeper.
    const bool grouped = call.Kind >= 3 && call.Kind <= 8;
    const bool deep = call.Kind == 4 || call.Kind == 6 || call.Kind == 8;
    bool makeItem = !call.Additional;
    bool shared = false;
    // Below level 1 these kinds need an item on level 1, so without it nothing is made.
    if (call.Kind >= 5 && call.Kind <= 8 && call.Level >= 2 && !state_.Levels.At(1).Item) {
      AddExportLogLine("DLX_DataItem:  level 1 data item not found");
      return false;
    }
    if (grouped) {
      // With a base of 1 this is level 3 for the even kinds and level 2 for the odd ones.
      const int sharedLevel = state_.BaseLevel + (deep ? 2 : 1);
      if (!call.GroupFlag && call.LightIndex >= 0 && dummyModel && sharedLevel <= kDlxLevelCount &&
          state_.Levels.At(sharedLevel).Item) {
        // A lit insert with a dummy model gets no item of its own: its light joins the item
        // already on the shared level.
        makeItem = false;
        shared = true;
        call.Level = sharedLevel;
      } else {
        if (call.Additional || (dummyModel && !call.GroupFlag)) return false;
        // An unlit part moves one level down when its place is taken: with a base of 1 and an item
        // on level 2, it goes to level 3.
        if (deep && call.LightIndex < 0 && call.Level == state_.BaseLevel + 1 && call.Level < kDlxLevelCount &&
            state_.Levels.At(call.Level).Item)
          ++call.Level;
      }
    }
    const bool dummy = call.GroupFlag;
    // A group node never carries a light, even if its insert has one.
    const bool makeLight = call.DescriptorSource >= 1 && !dummy;
    if (makeLight) {
      bool quarterTurned = false;
      // The turned files are written before the light is added; the callback may be unset.
      if (TestQuarterTurn(tables_, call.Insert, call.DescriptorSource, quarterTurned) && inputs_.WriteTurnedFiles)
        inputs_.WriteTurnedFiles(call.DescriptorSource);
    }
    TDialuxObjects objects;
    const bool added = DoAddDialuxObject(state_,
                                         {makeItem, makeLight, makeLight, dummy, call.Level, call.Insert,
                                          call.ExportSource, call.DescriptorSource},
                                         objects);
    // A node that stopped before its light was made has lost that light.
    if (!added && makeLight) {
      // Marks the whole export as failed, but what was made before the stop is still placed below.
      state_.ExportFailed = true;
      AddExportLogLine("BuildDialuxObjects: the light of source " + std::to_string(call.ExportSource) +
                       " was not added");
    }
    if (makeLight) {
      for (const auto& light : objects.Lights)
        PlaceLightEmittingObject(state_, call.Level, call.Insert, call.DescriptorSource, light, shared);
      if (objects.EmergencyLight)
        PlaceLightEmittingObject(state_, call.Level, call.Insert, call.DescriptorSource, objects.EmergencyLight,
                                 shared);
    }
    if (objects.ItemMade) {
      PlaceDataItem(state_, static_cast<std::uint8_t>(call.Kind), call.Level > 1, call.Insert, objects.Item,
                    call.Level);
      // The move must follow PlaceDataItem, as it is added to the position set there.
      if (MovesBack(call) && Length(call.Offset) > kNoOffset)
        DLX_AddPositionDataItem(objects.Item, -call.Offset.x, -call.Offset.y, -call.Offset.z, 0.001, 0.001, 0.001,
                                state_.Levels);
    }
    return objects.ItemMade || !objects.Lights.empty() || objects.EmergencyLight;
  }

  // Whether the item is moved back by the group's pivot after placing.
  bool MovesBack(const TBuildCall& call) const {
    switch (call.Kind) {
      case 0:
      case 1:
      case 9:
        return call.Level == 1;
      case 5:
      case 6: {
        const int base = state_.BaseLevel;
        if (call.Level == base) return true;
        // One level below the base, the item moves only if the base entry's Flag is not set.
        return call.Level == base + 1 && base >= 1 && base <= kDlxLevelCount && !state_.Levels.At(base).Flag;
      }
      default:
        return false;
    }
  }

  TLightIndex LightIndexOf(int insert) const {
    for (std::size_t j = 0; j < lights_.size(); ++j)
      if (lights_[j].Insert == insert) return {lights_[j].Source, static_cast<int>(j)};
    return {};
  }

  void RemoveLightInsert(int index) {
    // Erasing shifts the later entries down, so an index must not be kept across a removal.
    if (index >= 0 && index < static_cast<int>(lights_.size())) lights_.erase(lights_.begin() + index);
  }

  bool Pending(int insert) const { return std::ranges::find(pending_, insert) != pending_.end(); }

  void Leave(int insert) {
    const auto at = std::ranges::find(pending_, insert);
    // Leaving an insert twice does no harm.
    if (at != pending_.end()) pending_.erase(at);
  }

  TDialuxBuildState& state_;
  const TDialuxTreeInputs& inputs_;
  const TLdsTables& tables_;
  std::vector<int> active_;
  // Inserts not yet dealt with, in ascending order.
  std::vector<int> pending_;
  std::vector<TLightInsert> lights_;
  std::vector<TSourceInsert> sourceInserts_;
  std::vector<TLightGroup> groups_;
  // The level entry each board placed alone heads, for its further sources.
  std::map<int, dlx_livello> boards_;
  std::size_t lightCount_ = 0;
  bool kindShift_ = false;
  TDialuxTreeResult result_;
};

}  // namespace

TDialuxTreeResult BuildDialuxObjects(TDialuxBuildState& state, const TDialuxTreeInputs& inputs) {
  return TTreeBuilder(state, inputs).Build();
}

}  // namespace zo
