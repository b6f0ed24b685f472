// libFuzzer target: arbitrary bytes as the stored data block of a curve section.

#include <cstddef>
#include <cstdint>

#include "tests/photometry/fuzz/CurveBlobFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zo::fuzz::DecodeCurveBlobBytes(data, size);
  return 0;
}
