#pragma once
// CRC-32 as zlib's crc32 computes it (the polynomial of gzip and PNG), the
// checksum of the cache streams: the same values, on processors with
// carry-less multiplication some ten times as fast, folding 64 bytes a step.

#include <cstdint>
#include <string_view>

namespace zo {

// The CRC-32 of `bytes` continuing `crc` (0 to start), as crc32(crc, ...).
std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes);

}  // namespace zo
