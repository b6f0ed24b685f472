// libFuzzer target: arbitrary bytes as a compiled descriptor.

#include <cstddef>
#include <cstdint>

#include "tests/config/fuzz/CdFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zo::fuzz::ReadCdBytes(data, size);
  return 0;
}
