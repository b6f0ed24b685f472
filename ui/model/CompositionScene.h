#pragma once
// The two views of the configured luminaire as scenes: the global view with
// every part that applies, its light sources as nodes and its hooks as
// placed elements, and the side view with the parts of one side. Each
// rebuild starts from an empty scene, so it always shows the configuration
// as it is now.

#include <cstdint>
#include <string>
#include <vector>

namespace zo {

class TConfigEngine;
class TOJO;

struct TSceneRebuild {
  // The scene index of the first drawing added; sources and hooks hang on it.
  std::int32_t FirstDrawing = -1;
  std::int32_t Drawings = 0;
  // Drawings that could not be added (no DXF or compiled drawing, or a
  // failed compile); the rest of the luminaire is built all the same.
  std::vector<std::string> Missing;
};

// Rebuilds the global view's scene from the loaded descriptor. Runs the
// inserts' rules; marks every source and hook of an applying insert active
// and `angleActive[a]` for every angle acting on one (entry 0 unused).
// `drawingsFolder` ends with a separator.
TSceneRebuild RebuildGlobalScene(TConfigEngine& engine, TOJO& scene, const std::string& drawingsFolder,
                                 std::vector<bool>& angleActive);

// Rebuilds the side view's scene: the inserts of `currentSide` (every one
// for 0) and the sources the last global rebuild left active.
TSceneRebuild RebuildSideScene(TConfigEngine& engine, TOJO& scene, const std::string& drawingsFolder,
                               std::int32_t currentSide);

}  // namespace zo
