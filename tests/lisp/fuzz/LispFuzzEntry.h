#pragma once
// The entry the fuzzer and its replay share: evaluates arbitrary bytes as a
// rule text on one interpreter core kept for the whole process, as the
// configuration keeps it, and prints the result. After each evaluation it
// stops the process when a variable holds a cell already let go of.

#include <cstddef>
#include <cstdint>

namespace zo::fuzz {

void EvaluateRuleBytes(const std::uint8_t* data, std::size_t size);

}  // namespace zo::fuzz
