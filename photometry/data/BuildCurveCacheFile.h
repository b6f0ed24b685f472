#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "photometry/CurveCacheFile.h"
#include "photometry/data/LoadPhotometryByCurveCode.h"

namespace zo {

// Loads the curve of the code (values kept in cd/klm) and writes its cache
// file into the folder, named after the code. Results: 1 written; a load
// result other than 1; otherwise those of WriteCurveCacheFile. A code that
// cannot name a file in the folder gives -2 before anything is loaded.
int BuildCurveCacheFile(TDataLayer& layer, const std::optional<TCurveTables>& tables, const std::string& curveCode,
                        const std::filesystem::path& folder, bool rawValues);

}  // namespace zo
