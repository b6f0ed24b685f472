// libFuzzer target: arbitrary bytes as a rule text.

#include <cstddef>
#include <cstdint>

#include "tests/lisp/fuzz/LispFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zo::fuzz::EvaluateRuleBytes(data, size);
  return 0;
}
