#pragma once
// The 6-byte real of the stored curve data and the curve cache files: byte 0
// the exponent biased by 129 (0 means the value 0), bytes 1..5 a 39-bit
// fraction, least significant byte first, and the sign in bit 7 of byte 5.

#include <array>
#include <cstdint>
#include <span>

namespace zo {

using TSixByteReal = std::array<std::uint8_t, 6>;

// Rounds the fraction to 39 bits, a half away from zero. Values too small for
// the format (zero included) become six zero bytes. Throws std::range_error
// for values of about 1.7e38 and more in magnitude and for NaN.
TSixByteReal EncodeSixByteReal(double value);

double DecodeSixByteReal(std::span<const std::uint8_t, 6> bytes);

}  // namespace zo
