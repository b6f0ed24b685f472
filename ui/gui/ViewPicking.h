#pragma once
// Picking parts in the main window's views: the part drawings under a
// rectangle of the view, and the highlight of the parts of one side (global
// view) or of one element of the side (side-detail view).

#include <cstdint>
#include <functional>
#include <vector>

namespace zo {

class TOJO;
struct TLdsInsert;

// The part drawings (kind 2) under the rectangle between the two points
// (window pixels, y from the top; a click is a 1 x 1 rectangle), each once,
// nearest first as the pick pass reports them. -1 when a pick entry cannot be read.
std::int32_t PickBlocksInRect(TOJO& scene, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                              std::vector<std::int32_t>& drawings);

// The insert a drawing of the views was added for; null for another drawing.
const TLdsInsert* InsertOfDrawing(const TOJO& scene, std::int32_t drawing);

// Highlights the drawings whose insert passes the test and clears the
// others; true when any highlight changed.
bool HighlightInserts(TOJO& scene, const std::function<bool(const TLdsInsert&)>& highlighted);

}  // namespace zo
