/*
 * Holds the two tables in vectors with fixed upper limits and answers lookups by name with a
 * linear search. Layer lookups go through FindLayer, which tries the last layer found before it
 * searches, and they fall back to defaults when the name is absent.
 */
#include "drawing/DxfTables.h"

namespace zo {

// lastFound_ needs no reset, because FindLayer checks it against the size and the name before
// using it.
void TDxfTables::Clear() {
  lineTypes_ = {};
  layers_ = {};
}

void TDxfTables::Reserve() {
  lineTypes_.reserve(kMaxLineTypes);
  layers_.reserve(kMaxLayers);
}

TDxfLineType* TDxfTables::AddLineType() {
  if (lineTypes_.size() >= kMaxLineTypes) return nullptr;
  // The pointer holds until the vector reallocates; after Reserve, adding up to the limit does not
  // reallocate.
  return &lineTypes_.emplace_back();
}

TDxfLayer* TDxfTables::AddLayer() {
  if (layers_.size() >= kMaxLayers) return nullptr;
  return &layers_.emplace_back();
}

std::int32_t TDxfTables::DxfLineTypeByName(std::string_view name) const {
  for (const TDxfLineType& lineType : lineTypes_) {
    if (lineType.Name == name) return lineType.Pattern;
  }
  return 1;
}

const TDxfLayer* TDxfTables::FindLayer(std::string_view name) const {
  // A layer is named while it is the last one, so no layer before the one found can have its name since.
  if (lastFound_ < layers_.size() && layers_[lastFound_].Name == name) return &layers_[lastFound_];
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].Name == name) {
      lastFound_ = i;
      return &layers_[i];
    }
  }
  return nullptr;
}

std::int32_t TDxfTables::DxfLayerColour(std::string_view name) const {
  // Layer "0" gives 0 whatever colour its table entry carries.
  if (name == "0") return 0;
  const TDxfLayer* layer = FindLayer(name);
  return layer ? layer->Colour : 7;
}

std::int32_t TDxfTables::DxfLayerLineType(std::string_view name) const {
  const TDxfLayer* layer = FindLayer(name);
  return layer ? layer->LineType : 1;
}

bool TDxfTables::DxfLayerFrozen(std::string_view name) const {
  const TDxfLayer* layer = FindLayer(name);
  return layer && layer->Frozen;
}

std::int32_t TDxfTables::DxfLayerIndex(std::string_view name) const {
  const TDxfLayer* layer = FindLayer(name);
  // The layer points into layers_, so the pointer difference is its index.
  return layer ? static_cast<std::int32_t>(layer - layers_.data()) : -1;
}

TDxfLayerProps TDxfTables::DxfLayerLookup(std::string_view name) const {
  TDxfLayerProps props;
  if (const TDxfLayer* layer = FindLayer(name)) {
    props = {layer->Colour, layer->LineType, static_cast<std::int32_t>(layer - layers_.data()), layer->Frozen};
  }
  // Overrides the colour after the search, so layer "0" keeps its own line type, index and frozen
  // state, and gets 0 even when absent.
  if (name == "0") props.Colour = 0;
  return props;
}

}  // namespace zo
