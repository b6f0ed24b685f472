/*
 * Commits the composition on screen ahead of an export. CommitComposition writes the product entry
 * first, then the placement matrix, then fills the two working instances and clears the angles
 * that do not act. Engine and store are changed in place.
 */
#include "ui/gui/CommitComposition.h"

#include "config/ArticleCode.h"
#include "config/LdsLookups.h"
#include "config/LdsRecords.h"

namespace zo {

bool CommitCurrentProductRecord(TConfigEngine& engine, TProjectStore& store) {
  int index = 0;
  if (!store.GetProductEntry(index)) index = store.NewProductEntry();
  if (TProductEntry* entry = store.GetProductEntry(index)) {
    const TLdsTables& tables = engine.Tables();
    TValueIndexSet set{};
    GetCurrentValueIndexes(tables, set);
    const std::string code = GetArticleCode(engine, set);
    entry->AggregateName = CutLdsText(tables.Header.Name, 80);
    entry->AggregateDate = tables.Header.Date;
    entry->Reserved = 0;
    entry->ArticleCode = CutLdsText(code, 80);
    store.CurrentProductIndex = index;
  }
  return true;
}

TMatrix4 ExportOriginMatrix(const TOJO& scene, bool marked) {
  TMatrix4 origin = IdentityMatrix4;
  tj_marker marker;
  if (scene.GetSelectedMarker() > 0 && scene.GetMarker(scene.GetSelectedMarker(), marker)) {
    TPoint3D at = marker.Position;
    if (marked) at.x = at.y = 0;
    InverseTranslationMatrix(at, origin);
  }
  // Comes second so that a selected element with geometry replaces the marker's matrix. With
  // neither, the identity stays.
  TPoint3D first, second, axis1, axis2;
  std::int32_t face = 0;
  if (scene.GetSelectedElement() >= 0 &&
      scene.GetPlacedElementGeometry(scene.GetSelectedElement(), first, second, axis1, axis2, face))
    InverseTranslationMatrix(first, origin);
  return origin;
}

bool CommitComposition(TConfigEngine& engine, TProjectStore& store, const TOJO& globalScene, bool marked,
                       const std::vector<bool>& angleActive, const TSourcePhotometry& photometry,
                       TSceneExtents& extents) {
  TLdsTables& tables = engine.Tables();
  // The article code is built while the header holds the identity; the picked origin is set only
  // afterwards.
  tables.Header.ViewMatrix = IdentityMatrix4;
  CommitCurrentProductRecord(engine, store);
  tables.Header.ViewMatrix = ExportOriginMatrix(globalScene, marked);
  InitWorkInstance(engine, store, kWorkInstance, photometry);
  InitWorkInstance(engine, store, kSideWorkInstance, photometry);
  TInstanceRecord* work = store.GetInstance(kWorkInstance);
  TInstanceRecord* side = store.GetInstance(kSideWorkInstance);
  if (work && side) {
    // Runs after both instances are filled, or the zeros would be overwritten. Angles count from
    // 1: angle 2 is angleActive[2] but AngleValues[1]. With NextAngle at 4, angles 1 to 3 can act
    // and those from 4 on become 0.
    for (int a = 1; a <= kMaxInstanceAngles; ++a) {
      const auto at = static_cast<std::size_t>(a);
      const bool acting = a <= tables.Counts.NextAngle - 1 && at < angleActive.size() && angleActive[at];
      if (acting) continue;
      work->AngleValues[at - 1] = 0;
      side->AngleValues[at - 1] = 0;
    }
  }
  extents = {};
  // A false result speaks only of the extents: the commit above has already taken place.
  return globalScene.GetSceneExtents(extents);
}

}  // namespace zo
