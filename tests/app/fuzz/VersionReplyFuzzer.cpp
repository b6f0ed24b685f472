// libFuzzer target: arbitrary bytes as a reply of the version service.

#include <cstddef>
#include <cstdint>

#include "tests/app/fuzz/VersionReplyFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zo::fuzz::ReadVersionReplyBytes(data, size);
  return 0;
}
