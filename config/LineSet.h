#pragma once
// A set of lines of modules, each line written as one small number per
// module (an entry number, or the number of a length text). A search keeps
// tens of thousands of them: they are stored one after another and found by
// their hash in one open table, with no node or text of their own.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zo::conf_builtins {

class TLineSet {
 public:
  // Adds the line; false when it is there already.
  bool Insert(std::span<const std::uint8_t> line);

 private:
  struct TSlot {
    std::uint64_t hash = 0;
    std::uint32_t start = 0;
    std::uint32_t size = kFree;
  };
  static constexpr std::uint32_t kFree = UINT32_MAX;

  std::span<const std::uint8_t> Line(const TSlot& slot) const {
    return std::span(lines_).subspan(slot.start, slot.size);
  }
  // The slot that holds the line, or the free slot where it belongs.
  TSlot& Find(std::uint64_t hash, std::span<const std::uint8_t> line);
  void Grow();

  std::vector<std::uint8_t> lines_;
  std::vector<TSlot> slots_;  // a power of two of them, at most half in use
  std::size_t count_ = 0;
};

}  // namespace zo::conf_builtins
