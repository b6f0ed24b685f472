#pragma once
// The memory a rule text may take (rule R11 of MEMORY.md): the storage of
// the cells its managers hold, the temporaries a call has let go of but not
// yet given back included, every byte of the texts its cells hold, copies
// included, and the slot lists of the pools, which a deep recursion keeps a
// level of each. Past the budget the rule stops at its next step with one error
// that names the budget and the setting that raises it, as when an
// allocation fails (TLvMemoryReserve). No single text may pass kLongestText:
// a string doubled at each call of a runaway would pass any budget in a few
// steps, so it is refused before it is made.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace zo {

class TLvCellMemoryManager;

class TLvMemoryBudget {
 public:
  // Enough for a list of millions of elements, or the copy of an answer of
  // tens of thousands of candidates, beside the host's own memory.
  static constexpr std::size_t kDefaultMegabytes = 1024;
  // The environment variable that sets the budget in megabytes.
  static constexpr std::string_view kSetting = "ZO_LISP_MEMORY_MB";
  static constexpr std::size_t kLongestText = std::size_t{16} << 20;

  // The budget in bytes: the setting when it holds a positive whole number
  // of megabytes, else the default.
  static std::size_t Bytes();
  // In place of the setting, for a host or a test; 0 returns to the setting.
  static void SetBytes(std::size_t bytes);

  // The outermost evaluation entry begins and ends the budget of its text,
  // counted from what the manager's cells and all texts held when it began.
  static void Begin(const TLvCellMemoryManager& manager);
  static void End();
  // The manager's cells now take cellBytes: past the budget, the rule stops.
  static void CheckCells(const TLvCellMemoryManager& manager, std::size_t cellBytes);
  // A cell's text, or a pool's slot list, went from before to after bytes
  // of storage.
  static void NoteHeldBytes(std::size_t before, std::size_t after) {
    heldBytes_ += static_cast<std::int64_t>(after) - static_cast<std::int64_t>(before);
    if (heldBytes_ > nextHeldCheck_) [[unlikely]]
      CheckHeld();
  }
  // The storage a text of cells takes beyond the cell itself.
  static std::size_t StorageOf(const std::string& text) {
    return text.capacity() > kShortTextCapacity ? text.capacity() + 1 : 0;
  }
  // Whether a text of that many bytes is refused: within an evaluation, past
  // kLongestText, the rule stops and the text is not made.
  [[nodiscard]] static bool RefusesText(std::size_t bytes) {
    if (bytes <= kLongestText) [[likely]]
      return false;
    return RefuseLongText();
  }
  // The error of a rule that ran out of memory, in the user's language:
  // past the budget, past the longest text, or "Errore di eccezione" when an
  // allocation failed.
  static std::string StopMessage();

 private:
  // A text this short lives inside its string object.
  static constexpr std::size_t kShortTextCapacity = std::string().capacity();
  static void CheckHeld();
  static bool RefuseLongText();
  static inline std::int64_t heldBytes_ = 0;
  static inline std::int64_t nextHeldCheck_ = std::numeric_limits<std::int64_t>::max();
};

// The allocator of the pools' slot lists, which counts what they take.
template <class T>
struct TLvBudgetedAllocator {
  using value_type = T;
  TLvBudgetedAllocator() = default;
  template <class U>
  explicit TLvBudgetedAllocator(const TLvBudgetedAllocator<U>&) {}
  T* allocate(std::size_t count) {
    T* items = std::allocator<T>().allocate(count);
    TLvMemoryBudget::NoteHeldBytes(0, count * sizeof(T));
    return items;
  }
  void deallocate(T* items, std::size_t count) {
    std::allocator<T>().deallocate(items, count);
    TLvMemoryBudget::NoteHeldBytes(count * sizeof(T), 0);
  }
  friend bool operator==(const TLvBudgetedAllocator&, const TLvBudgetedAllocator&) = default;
};

}  // namespace zo
