/*
 * Keeps the fields shown beside the two scenes in step with the configuration. RebuildGlobal
 * builds the scene, runs the composition scan, then reads one set of value indexes from which both
 * the summary and the codes are made. RebuildSide adds no fields of its own and depends on the
 * source marks of the last global rebuild.
 */
#include "ui/model/CompositionViews.h"

#include <utility>

#include "config/ArticleCode.h"
#include "config/CompositionScan.h"
#include "config/ConfigEngine.h"
#include "config/ConfigurationSummary.h"
#include "config/LdsLookups.h"
#include "scene/OJO.h"

namespace zo {

TCompositionViews::TCompositionViews(TConfigEngine& engine, std::string drawingsFolder, std::string descriptorFolder)
    : engine_(engine), drawingsFolder_(std::move(drawingsFolder)), descriptorFolder_(std::move(descriptorFolder)) {}

TSceneRebuild TCompositionViews::RebuildGlobal(TOJO& scene) {
  // Cleared ahead of the early returns, so nothing of the previous configuration remains.
  MainBodyCode.clear();
  MainAttribValue.clear();
  SecondBodyCode.clear();
  LampCode.clear();
  Summary.clear();
  if (!engine_.HasTables()) {
    scene.ClearScene();
    return {};
  }
  const TLdsTables& tables = engine_.Tables();
  if (tables.Header.Name.empty() || tables.Counts.NextAttrib <= 1) {
    scene.ClearScene();
    // Entry 0 is kept although unused, as in a full rebuild.
    AngleActive.assign(1, false);
    return {};
  }
  TSceneRebuild built = RebuildGlobalScene(engine_, scene, drawingsFolder_, AngleActive);
  ScanCompositionAttributes(engine_);
  TValueIndexSet set;
  GetCurrentValueIndexes(tables, set);
  ShowAggregateSummary(engine_, descriptorFolder_, set, Summary);
  const TMainBodyLamp codes = GetMainBodyLampCodes(tables, set);
  MainBodyCode = codes.Main;
  SecondBodyCode = codes.Body;
  LampCode = codes.Lamp;
  GetMainAttribValue(tables, MainAttribValue);
  return built;
}

TSceneRebuild TCompositionViews::RebuildSide(TOJO& scene) {
  if (!engine_.HasTables()) {
    scene.ClearScene();
    return {};
  }
  return RebuildSideScene(engine_, scene, drawingsFolder_, CurrentSide);
}

std::int32_t TCompositionViews::SidePreset(std::int32_t side) { return side == 2 || side == 4 ? 21 : 0; }

bool TCompositionViews::ExportAllowed(bool redrawPending) const {
  // HasTables is tested before Tables is called.
  return !redrawPending && !engine_.ConfErrorFlag && engine_.HasTables() && !engine_.Tables().Header.Name.empty();
}

}  // namespace zo
