/*
 * Converts between double and a 6-byte real by splitting a number into sign, biased exponent and
 * fraction. The leading 1 of the significand is not stored: encoding subtracts it and decoding
 * adds it back.
 */
#include "photometry/SixByteReal.h"

#include <cmath>
#include <stdexcept>

namespace zo {
namespace {

constexpr int kExponentBias = 129;
constexpr int kFractionBits = 39;
constexpr std::uint64_t kFractionLimit = std::uint64_t{1} << kFractionBits;

}  // namespace

TSixByteReal EncodeSixByteReal(double value) {
  TSixByteReal bytes{};
  if (std::isnan(value) || std::isinf(value))
    throw std::range_error("value cannot be stored as a 6-byte real");
  if (value == 0.0) return bytes;

  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
  // frexp gives a mantissa from 0.5 while the format counts from 1, hence the minus one: 1.0 comes
  // as 0.5 with exponent 1 and is stored as 129.
  int biased = exponent - 1 + kExponentBias;
  if (biased <= 0) return bytes;

  // 2·mantissa − 1 is exact and below 1, so the scaled fraction has at most 14
  // bits after the point and adding one half is exact.
  const double scaled = std::ldexp(2.0 * mantissa - 1.0, kFractionBits);
  auto fraction = static_cast<std::uint64_t>(std::floor(scaled + 0.5));
  // Rounding up to a full 1 carries into the exponent, so the range check has to come after this
  // step.
  if (fraction == kFractionLimit) {
    fraction = 0;
    ++biased;
  }
  if (biased > 255) throw std::range_error("value too large for a 6-byte real");

  bytes[0] = static_cast<std::uint8_t>(biased);
  for (int i = 1; i <= 5; ++i) bytes[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
  // The fraction fills just the low seven bits of byte 5, leaving the top one for the sign: -1.5
  // has fraction 2^38, which gives 0x40 there and 0xC0 with the sign.
  if (value < 0) bytes[5] |= 0x80;
  return bytes;
}

double DecodeSixByteReal(std::span<const std::uint8_t, 6> bytes) {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  fraction &= kFractionLimit - 1;
  const double magnitude =
      std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -kFractionBits), bytes[0] - kExponentBias);
  return (bytes[5] & 0x80) ? -magnitude : magnitude;
}

}  // namespace zo
