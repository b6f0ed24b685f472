#pragma once
// The lamp figures of the value list, read from the network lamp table.

#include <functional>
#include <optional>
#include <string_view>

#include "config/CatalogueViews.h"

namespace zo {

class TDataLayer;

// A lookup for TCatalogueViews::LampLookup over the layer (which must
// outlive it): the lamp of that code, or none when it is not found.
std::function<std::optional<TCatalogueLampFigures>(std::string_view)> CatalogueLampLookup(TDataLayer& layer);

}  // namespace zo
