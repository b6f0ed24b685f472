#pragma once

#include <cstdint>
#include <string>

namespace zo {

struct TExportContext;

// The emergency coefficient of the current article for the export source
// `value` and the lamp code `keyText`: factor 1 unless the emergency table
// gives a value of magnitude at least 1e-5, which becomes the factor (true).
bool InsertCompositionFactor(TExportContext& context, std::int32_t value, const std::string& keyText,
                             double& factor);

}  // namespace zo
