#pragma once
// The entry the fuzzer and its replay share: the first byte chooses the
// stored form (even: a row of a build before compression, odd: a compressed
// row), the rest is the "Dati" field of a section row; a decoded block is
// read back entry by entry.

#include <cstddef>
#include <cstdint>

namespace zo::fuzz {

void DecodeCurveBlobBytes(const std::uint8_t* data, std::size_t size);

}  // namespace zo::fuzz
