#pragma once
// The entry the document fuzzer and its replay share: reads arbitrary bytes
// as a configuration document and applies what it holds to the hand-made
// descriptor, kept for the whole process and reset before every input.

#include <cstddef>
#include <cstdint>

namespace zo::fuzz {

void ReadDocumentBytes(const std::uint8_t* data, std::size_t size);

}  // namespace zo::fuzz
