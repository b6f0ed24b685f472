#pragma once
// The calculation surfaces of a room, by number: -1 none, 0 work plane, 1 to
// 4 the north, south, east and west walls, 5 floor, 6 ceiling, and from 7 on
// the user surfaces of the calculation area (surface 7 + k is wall k of its
// wall list). Names are fixed keys; labels are translated texts read through
// the project store's hook (ProjectSurfaces.h).

#include <cstdint>
#include <string>

#include "photometry/data/ProjectSurfaces.h"

namespace zo {

// The area's fields, or false and 0 for a null area.
bool AreaHasSurfaceList(const TSurfaceArea* area);
std::int32_t AreaSurfaceSplit(const TSurfaceArea* area);
std::int32_t AreaSurfaceCount(const TSurfaceArea* area);

// " " for -1, "PIANOLAV", "NORD", "SUD", "EST", "OVEST", "PAVIMENT",
// "SOFFITTO" for 0 to 6, a user surface's wall name from 7 on, else empty.
std::string SurfaceName(int surface, const TSurfaceArea* area);

// The translated label of a surface of the current room (texts 3301..3307 for
// rooms of kinds 1 and 2, 9000..9006 for kinds 3 and 4, a label of the wall
// for user surfaces). Without a current room the label is left as it is.
void SurfaceLabel(int surface, std::string& label);

// Moves to the next surface (past the four walls in an area with user
// surfaces); true while that surface has a name.
bool NextSurface(int& surface, const TSurfaceArea* area);

}  // namespace zo
