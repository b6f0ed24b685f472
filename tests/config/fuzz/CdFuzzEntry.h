#pragma once
// The entry the fuzzer and its replay share: reads arbitrary bytes as a
// compiled descriptor into one engine kept for the whole process, then runs
// the engine's tests over whatever was loaded. A file the reader lets through
// must never take an engine routine outside its tables.

#include <cstddef>
#include <cstdint>

namespace zo::fuzz {

void ReadCdBytes(const std::uint8_t* data, std::size_t size);

}  // namespace zo::fuzz
