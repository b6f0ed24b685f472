#pragma once
// The work areas of the composition views, held from program start to
// program end: five buffers and a sorted list of cached blocks by name.
// Nothing in the views uses them yet.

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zo {

class TViewWorkAreas {
 public:
  static constexpr std::array<std::size_t, 5> kBufferSizes{500000, 188000, 2354000, 176000, 538944};
  static constexpr std::size_t kBlockSize = 104448;

  // Allocates the buffers through the checked allocator, which tells the
  // user of a failure; the list starts empty.
  TViewWorkAreas();

  // Whether every buffer was obtained.
  bool Allocated() const;
  // The cached block of that name, allocated when the list has none; null
  // when the list is freed or the block cannot be obtained.
  std::byte* CacheBlock(const std::string& name);
  // How many blocks are cached; -1 once the list is freed.
  std::ptrdiff_t CachedBlockCount() const;
  // Releases every cached block and empties the list; with freeList the
  // list itself goes too.
  void ClearBlockCache(bool freeList);

 private:
  std::array<std::unique_ptr<std::byte[]>, kBufferSizes.size()> buffers_;
  std::optional<std::map<std::string, std::unique_ptr<std::byte[]>>> blockCache_{std::in_place};
};

}  // namespace zo
