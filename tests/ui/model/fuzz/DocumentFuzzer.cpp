// libFuzzer target: arbitrary bytes as a configuration document.

#include <cstddef>
#include <cstdint>

#include "tests/ui/model/fuzz/DocumentFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zo::fuzz::ReadDocumentBytes(data, size);
  return 0;
}
