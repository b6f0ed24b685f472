// libFuzzer target: arbitrary bytes as a DXF drawing.

#include <cstddef>
#include <cstdint>

#include "tests/drawing/fuzz/DxfFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zo::fuzz::CompileDxfBytes(data, size);
  return 0;
}
