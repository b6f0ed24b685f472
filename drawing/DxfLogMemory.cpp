/*
 * Logs the largest memory block and the total free memory as a small table.
 */
#include "drawing/DxfLogMemory.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/EngineLog.h"
#include "app/MemoryFigures.h"

namespace zo {
namespace {

std::string RightAligned(std::int64_t value, int width) {
  char text[32];
  // The width is a minimum: longer numbers are not cut, and any 64-bit value fits the buffer.
  std::snprintf(text, sizeof text, "%*lld", width, static_cast<long long>(value));
  return text;
}

}  // namespace

void DxfLogMemory() {
  LogProc({"--- Memoria --------Blocco massimo --------Complessiva--------------",
           " DOS:            " + RightAligned(LargestMemoryBlock(), 14) + " b      " +
               RightAligned(TotalFreeMemory(), 14) + " b         ",
           std::string(68, '-')});
}

}  // namespace zo
