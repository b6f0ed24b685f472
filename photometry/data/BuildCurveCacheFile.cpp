/*
 * Checks the code as a file name, loads its curve and table, and hands both to the cache writer,
 * returning the result of the step that stopped it.
 */
#include "photometry/data/BuildCurveCacheFile.h"

#include "app/EngineLog.h"

namespace zo {

int BuildCurveCacheFile(TDataLayer& layer, const std::optional<TCurveTables>& tables, const std::string& curveCode,
                        const std::filesystem::path& folder, bool rawValues) {
  if (!CurveCacheFileName(folder, curveCode)) {
    LogProc("Curve code refused as a file name: " + curveCode);
    return kCacheFileWriteFailed;
  }
  TCurveLoadOptions options;
  options.KeepUnits = true;
  std::optional<TCurveHeader> curve;
  std::unique_ptr<TIntensityTable> table;
  const int loaded = LoadPhotometryByCurveCode(layer, tables, curveCode, options, curve, table);
  // Curve and table are dereferenced next, so no other load result may pass.
  if (loaded != kCurveLoaded) return loaded;
  return WriteCurveCacheFile(*curve, *table, folder, rawValues);
}

}  // namespace zo
