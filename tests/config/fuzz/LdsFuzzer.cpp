// libFuzzer target: arbitrary bytes as a descriptor source.

#include <cstddef>
#include <cstdint>

#include "tests/config/fuzz/LdsFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zo::fuzz::CompileLdsBytes(data, size);
  return 0;
}
