#pragma once
// The main window's two views of the configured luminaire without the
// window: the run-time fields a global rebuild refreshes (the codes of the
// configuration, the angles acting on it, its summary), the side shown in
// the side-detail view, and when the export commands may be offered.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/model/CompositionScene.h"

namespace zo {

class TConfigEngine;
class TOJO;

class TCompositionViews {
 public:
  // Both folders end with a separator: the workstation's drawings and the
  // descriptors (whose catalogue text files the summary reads).
  TCompositionViews(TConfigEngine& engine, std::string drawingsFolder, std::string descriptorFolder);

  // The global view's scene from the loaded descriptor, then the composition
  // scan, the summary and the codes. A descriptor without a name or without
  // attributes leaves the scene empty and the codes and summary cleared.
  TSceneRebuild RebuildGlobal(TOJO& scene);
  // The side view's scene for CurrentSide, with the sources the last global
  // rebuild left active.
  TSceneRebuild RebuildSide(TOJO& scene);
  // The view preset that shows the side: from above for the sides along
  // y (2 and 4), from the front otherwise.
  static std::int32_t SidePreset(std::int32_t side);
  // The export commands are offered only for the configuration on screen:
  // no redraw pending and no configuration error.
  bool ExportAllowed(bool redrawPending) const;

  TConfigEngine& Engine() const { return engine_; }
  const std::string& DrawingsFolder() const { return drawingsFolder_; }

  std::string MainBodyCode, MainAttribValue, SecondBodyCode, LampCode;
  // Entry a is set when global angle a acts on an active insert (entry 0 unused).
  std::vector<bool> AngleActive;
  std::vector<std::string> Summary;
  // 1..4 the side shown, 0 no side filter, -1 before the first selection.
  std::int32_t CurrentSide = -1;
  std::int32_t CurrentSideElement = -1;
  std::int32_t CurrentBranchIndex = -1;
  // From start-up and after each product search until the deferred redraw runs.
  bool RedrawRequested = false;

 private:
  TConfigEngine& engine_;
  std::string drawingsFolder_;
  std::string descriptorFolder_;
};

}  // namespace zo
