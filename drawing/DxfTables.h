#pragma once
// The line-type and layer tables of the drawing being compiled, and the
// lookups by name through which every entity takes its layer's colour, line
// type and frozen state. Names are the DXF file's bytes, cut to 30 characters,
// and compared exactly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

inline constexpr std::size_t kDxfNameLength = 30;

struct TDxfLineType {
  std::string Name;
  std::int32_t Pattern = 1;  // the line-type number written to the compiled drawing: 1, 2 or 3
};

struct TDxfLayer {
  std::string Name;
  std::int32_t Colour = 7;  // as read; negative when the layer is off
  std::int32_t LineType = 1;
  bool Frozen = false;
};

// What an entity on a layer takes from it.
struct TDxfLayerProps {
  std::int32_t Colour = 7;
  std::int32_t LineType = 1;
  std::int32_t LayerIndex = -1;
  bool Frozen = false;
};

class TDxfTables {
 public:
  static constexpr std::size_t kMaxLineTypes = 101;
  static constexpr std::size_t kMaxLayers = 301;

  // Empties both tables and frees their memory.
  void Clear();
  // Allocates room for full tables; throws std::bad_alloc.
  void Reserve();

  // A new entry at the next free index with its defaults; nullptr when the
  // table is full.
  TDxfLineType* AddLineType();
  TDxfLayer* AddLayer();

  std::int32_t DxfLineTypeCount() const { return static_cast<std::int32_t>(lineTypes_.size()); }
  std::int32_t DxfLayerCount() const { return static_cast<std::int32_t>(layers_.size()); }
  const std::vector<TDxfLineType>& DxfLineTypes() const { return lineTypes_; }
  const std::vector<TDxfLayer>& DxfLayers() const { return layers_; }

  // Lookups; the first exact match counts.
  std::int32_t DxfLineTypeByName(std::string_view name) const;  // 1 when absent
  std::int32_t DxfLayerColour(std::string_view name) const;     // 0 for "0"; 7 when absent
  std::int32_t DxfLayerLineType(std::string_view name) const;   // 1 when absent
  bool DxfLayerFrozen(std::string_view name) const;             // false when absent
  std::int32_t DxfLayerIndex(std::string_view name) const;      // -1 when absent
  // The four layer lookups above in one search.
  TDxfLayerProps DxfLayerLookup(std::string_view name) const;

 private:
  const TDxfLayer* FindLayer(std::string_view name) const;

  std::vector<TDxfLineType> lineTypes_;
  std::vector<TDxfLayer> layers_;
  // The layer the last search found: entities mostly come in runs on one layer.
  mutable std::size_t lastFound_ = 0;
};

}  // namespace zo
