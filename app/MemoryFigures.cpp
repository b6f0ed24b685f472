#include "app/MemoryFigures.h"

#include <sys/resource.h>

#include <algorithm>
#include <limits>

namespace zo {
namespace {

// The user address space of the process: its address-space limit, or the
// 47-bit space of a 64-bit Linux process when there is none.
std::uint64_t AddressSpace() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return limit.rlim_cur;
  return sizeof(void*) >= 8 ? (std::uint64_t{1} << 47) : (std::uint64_t{1} << 32);
}

std::int32_t ClampedAddressSpace() {
  return static_cast<std::int32_t>(
      std::min<std::uint64_t>(AddressSpace(), static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())));
}

}  // namespace

std::int32_t LargestMemoryBlock() { return ClampedAddressSpace(); }
std::int32_t TotalFreeMemory() { return ClampedAddressSpace(); }

}  // namespace zo
