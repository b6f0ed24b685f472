#pragma once
// One block of the BLOCKS section with its stored entities and attribute
// definitions, and the table of all blocks of the drawing being compiled.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/geometry/Point3D.h"
#include "drawing/DxfEntity.h"

namespace zo {

struct TDxfBlock {
  std::string Name;  // at most 30 characters
  TDxfEntityList Entities;
  TDxfAttDefList AttDefs;
  TPoint3D Base;
  std::int32_t LayerIndex = 0;
  std::int32_t Colour = 0;
  std::int32_t LineType = 1;
  bool Frozen = false;
  std::int32_t Flags = 0;
  std::uint8_t Space = 0;
};

class TDxfBlockTable {
 public:
  // The section fails when the count reaches this: at most 9,999 blocks.
  static constexpr std::int32_t MAX_BLOCCHI = 10000;

  std::int32_t DxfBlockCount() const { return count_; }

  // A new empty block in the slot after the counted ones; it counts once
  // accepted. Throws std::bad_alloc when memory runs out.
  TDxfBlock& NewPendingBlock();
  // Counts the pending block and makes it findable by name.
  void AcceptPendingBlock();

  // The first counted block of exactly that name, or nullptr.
  const TDxfBlock* DxfFindBlock(std::string_view name) const;

  // Every block, the pending one included.
  const std::vector<std::unique_ptr<TDxfBlock>>& Slots() const { return slots_; }

  // Frees every block, the pending one included.
  void Clear();
  // Allocates room for the references of a full table; throws std::bad_alloc.
  void Reserve() { slots_.reserve(MAX_BLOCCHI + 1); }
  // Clear, and frees the room of the references too.
  void Free();

 private:
  struct TNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  std::vector<std::unique_ptr<TDxfBlock>> slots_;
  std::int32_t count_ = 0;
  std::unordered_map<std::string, const TDxfBlock*, TNameHash, std::equal_to<>> byName_;
};

}  // namespace zo
