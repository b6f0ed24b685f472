#pragma once
// The entry the descriptor-source fuzzer and its replay share: compiles
// arbitrary bytes as a .lds through LdsLoad into one engine kept for the
// whole process, then runs the engine's tests over a descriptor that
// compiled. No input may crash the compiler or take it outside its tables.

#include <cstddef>
#include <cstdint>

namespace zo::fuzz {

void CompileLdsBytes(const std::uint8_t* data, std::size_t size);

}  // namespace zo::fuzz
