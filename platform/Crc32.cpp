#include "platform/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zo {
namespace {

std::uint32_t CrcByZlib(std::uint32_t crc, const char* bytes, std::size_t size) {
  // zlib counts in uInt: a longer run goes in parts.
  constexpr std::size_t kPart = std::size_t{1} << 30;
  while (size > 0) {
    const std::size_t part = std::min(size, kPart);
    crc = static_cast<std::uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(part)));
    bytes += part;
    size -= part;
  }
  return crc;
}

#if defined(__x86_64__)

// Folds a 128-bit remainder forward over 512 or 128 bits of the bit-reflected
// CRC-32: its low half times the low constant, its high half times the high one.
__attribute__((target("pclmul,sse4.1"))) __m128i CrcFold(__m128i remainder, __m128i constants) {
  return _mm_xor_si128(_mm_clmulepi64_si128(remainder, constants, 0x00),
                       _mm_clmulepi64_si128(remainder, constants, 0x11));
}

__attribute__((target("pclmul,sse4.1"))) __m128i CrcLoad(const char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// Folds the bytes down to 16 with carry-less multiplications; zlib finishes
// those and the last bytes that fill no 16. `size` is at least 64.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t FoldedCrc32(std::uint32_t crc, const char* bytes,
                                                                    std::size_t size) {
  const __m128i by512 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i by128 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  // The register zlib starts from (the complement of the CRC so far) enters
  // as the first bytes' own.
  __m128i x0 = _mm_xor_si128(CrcLoad(bytes), _mm_cvtsi32_si128(static_cast<int>(~crc)));
  __m128i x1 = CrcLoad(bytes + 16), x2 = CrcLoad(bytes + 32), x3 = CrcLoad(bytes + 48);
  bytes += 64;
  size -= 64;
  for (; size >= 64; bytes += 64, size -= 64) {
    x0 = _mm_xor_si128(CrcFold(x0, by512), CrcLoad(bytes));
    x1 = _mm_xor_si128(CrcFold(x1, by512), CrcLoad(bytes + 16));
    x2 = _mm_xor_si128(CrcFold(x2, by512), CrcLoad(bytes + 32));
    x3 = _mm_xor_si128(CrcFold(x3, by512), CrcLoad(bytes + 48));
  }
  __m128i x = _mm_xor_si128(CrcFold(x0, by128), x1);
  x = _mm_xor_si128(CrcFold(x, by128), x2);
  x = _mm_xor_si128(CrcFold(x, by128), x3);
  for (; size >= 16; bytes += 16, size -= 16) x = _mm_xor_si128(CrcFold(x, by128), CrcLoad(bytes));
  // The 16 bytes left have the remainder of all before them from a register
  // of 0, which zlib starts from when given the complement of 0.
  alignas(16) char folded[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(folded), x);
  return CrcByZlib(CrcByZlib(0xFFFFFFFFu, folded, sizeof folded), bytes, size);
}

bool CrcCanFold() {
  static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return can;
}

#endif

}  // namespace

std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes) {
#if defined(__x86_64__)
  if (bytes.size() >= 64 && CrcCanFold()) return FoldedCrc32(crc, bytes.data(), bytes.size());
#endif
  return CrcByZlib(crc, bytes.data(), bytes.size());
}

}  // namespace zo
