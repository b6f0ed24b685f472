#pragma once
// What the export commands commit before a DIALux export: the composition
// on screen becomes the product entry of the project store, the descriptor
// header's placement matrix takes the origin the user picked in the global
// view, and both working instances take the committed composition with the
// angles that do not act on it at 0.

#include <vector>

#include "app/geometry/Matrix4.h"
#include "config/ConfigEngine.h"
#include "config/InstanceGeometry.h"
#include "config/ProjectStore.h"
#include "scene/OJO.h"

namespace zo {

// Product entry 0 (made when missing) takes the descriptor's name and date
// and the configuration's article code, and becomes the current one. True.
bool CommitCurrentProductRecord(TConfigEngine& engine, TProjectStore& store);

// The header's placement matrix for the global scene's selection: the move
// that brings a selected placed element's first point to the origin, else a
// selected marker's position (only its height when `marked`), else none.
TMatrix4 ExportOriginMatrix(const TOJO& scene, bool marked);

// The Ok command's commit: the header matrix, the product entry, both
// working instances, then every angle beyond the descriptor's or not acting
// (entry a of `angleActive`) at 0 in both. The scene's extents go to
// `extents`; false when it has none.
bool CommitComposition(TConfigEngine& engine, TProjectStore& store, const TOJO& globalScene, bool marked,
                       const std::vector<bool>& angleActive, const TSourcePhotometry& photometry,
                       TSceneExtents& extents);

}  // namespace zo
