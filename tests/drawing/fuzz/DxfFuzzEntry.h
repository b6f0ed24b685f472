#pragma once
// The entry the fuzzer and its replay share: compiles arbitrary bytes as a
// DXF drawing with one compiler kept for the whole process, as the scene
// keeps it, and reads the result back.

#include <cstddef>
#include <cstdint>

namespace zo::fuzz {

void CompileDxfBytes(const std::uint8_t* data, std::size_t size);

}  // namespace zo::fuzz
