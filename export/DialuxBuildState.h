#pragma once
// What the placement of the DIALux objects works on during one export: the
// descriptor, the level table, the two object lists, the deepest level of the
// structure parts, the export's placement transform of an insert, and the
// working instance with the store that holds its lamp data. The export owns
// every part; this only refers to them.

#include <functional>

#include "app/geometry/Matrix4.h"
#include "config/LdsTables.h"
#include "config/ProjectStore.h"
#include "export/DlxLevels.h"
#include "export/ExportObjectLists.h"

namespace zo {

// The placement of an insert in the composition, in millimetres: with or
// without its drawing extents, its own turns and its scale.
using TInsertPlacementFn =
    std::function<TMatrix4(int insert, bool withExtents, bool withRotations, bool withScale)>;

struct TDialuxBuildState {
  const TLdsTables& Tables;
  TDlxLevels& Levels;
  TDataItemList& DataItems;
  TLeoList& Leos;
  TInsertPlacementFn PlacementTransform;
  // The working instance -1000 and its store; without them no light counts
  // as aimed backwards.
  const TInstanceRecord* WorkInstance = nullptr;
  const TProjectStore* Store = nullptr;
  // 1 at the start; then the deepest level the structure parts used.
  int BaseLevel = 1;
};

}  // namespace zo
