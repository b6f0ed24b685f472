#pragma once
// The two memory figures of the memory reports. Both give the virtual address
// space open to the process, clamped to the int32 maximum: on a 64-bit
// machine that space is far larger and must not wrap to a negative figure.

#include <cstdint>

namespace zo {

std::int32_t LargestMemoryBlock();
std::int32_t TotalFreeMemory();

}  // namespace zo
