/*
 * Ties the drawings of a scene to the inserts they stand for. PickBlocksInRect turns a rectangle
 * into drawing indices, InsertOfDrawing leads from such an index to its insert, and
 * HighlightInserts uses the same link to test the drawings of the whole scene.
 */
#include "ui/gui/ViewPicking.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "config/LdsRecords.h"
#include "scene/OJO.h"

namespace zo {

std::int32_t PickBlocksInRect(TOJO& scene, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                              std::vector<std::int32_t>& drawings) {
  drawings.clear();
  // The pick pass wants a centre and a size, so the corners may come in any order: x of 30 and 10
  // gives centre 20, width 20.
  const std::int32_t centreX = (x1 + x2) / 2;
  const std::int32_t centreY = (y1 + y2) / 2;
  const std::int32_t width = std::max(std::abs(x1 - x2), 1);
  const std::int32_t height = std::max(std::abs(y2 - y1), 1);
  std::vector<std::int32_t> hits(kHitListSize, -1);
  const std::int32_t count =
      scene.PickPass(centreX, centreY, std::span<std::int32_t, kHitListSize>(hits.data(), kHitListSize), width, height);
  for (std::int32_t i = 0; i < count; ++i) {
    tj_pick pick;
    // `drawings` may already hold some finds at this point, so test the result for -1 before using
    // the list.
    if (!scene.GetPickEntry(hits[static_cast<std::size_t>(i)], pick)) return -1;
    const std::int32_t drawing = scene.DrawingOfPick(pick);
    if (drawing < 0 || scene.GetDrawingKind(drawing) != 2) continue;
    if (std::find(drawings.begin(), drawings.end(), drawing) == drawings.end()) drawings.push_back(drawing);
  }
  return static_cast<std::int32_t>(drawings.size());
}

const TLdsInsert* InsertOfDrawing(const TOJO& scene, std::int32_t drawing) {
  const tj_drawing* record = scene.GetDrawing(drawing);
  // The cast is unchecked: CallerLink has to be null or point to a TLdsInsert.
  return record != nullptr ? static_cast<const TLdsInsert*>(record->CallerLink) : nullptr;
}

bool HighlightInserts(TOJO& scene, const std::function<bool(const TLdsInsert&)>& highlighted) {
  bool changed = false;
  for (std::int32_t d = 0; d < scene.DrawingCount(); ++d) {
    const TLdsInsert* insert = InsertOfDrawing(scene, d);
    if (insert == nullptr) continue;
    // Highlighting goes by tag, not by index.
    if (scene.HighlightDrawingsByTag(scene.GetDrawingTag(d), highlighted(*insert))) changed = true;
  }
  // The picture on screen no longer shows the scene as it is.
  if (changed) scene.MarkDirty(true);
  return changed;
}

}  // namespace zo
