#pragma once
// The variant tabs of the hidden catalogue page: the configuration's own
// tab, then one tab per value that names a priced part of the configuration.

#include <string>
#include <vector>

namespace zo {

class TConfigEngine;

// The current value texts of the available price-list and light-source
// attributes whose value counts as a chosen part, sorted, each once,
// without "COLOR". Empty when no descriptor is loaded.
std::vector<std::string> VariantTabTexts(TConfigEngine& engine);

}  // namespace zo
