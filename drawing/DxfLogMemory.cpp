#include "drawing/DxfLogMemory.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "app/EngineLog.h"

namespace zo {
namespace {

// The process's virtual address space, the figure the report shows for both
// columns, kept within the 32-bit range the report was made for.
std::int64_t AddressSpace() {
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    return std::min<std::int64_t>(static_cast<std::int64_t>(limit.rlim_cur), kLimit);
  }
  return kLimit;
}

std::string RightAligned(std::int64_t value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*lld", width, static_cast<long long>(value));
  return text;
}

}  // namespace

void DxfLogMemory() {
  const std::int64_t figure = AddressSpace();
  LogProc({"--- Memoria --------Blocco massimo --------Complessiva--------------",
           " DOS:            " + RightAligned(figure, 14) + " b      " + RightAligned(figure, 14) + " b         ",
           std::string(68, '-')});
}

}  // namespace zo
