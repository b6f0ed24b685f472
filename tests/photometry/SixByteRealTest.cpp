/*
 * Checks the conversion between double and a six-byte real, first against fixed bytes in each
 * direction, then by random round trips and by values that must be refused. The first byte holds
 * the exponent plus 129, and zero there means the value zero. The other five hold 39 fraction
 * bits, lowest byte first, with the sign in the top bit of the last and the leading one left out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "photometry/SixByteReal.h"

namespace zo {
namespace {

// 100 is 1.5625 · 2^6: the exponent byte is 6 + 129 = 0x87 and the last byte 0.5625 · 128 = 0x48,
// or 0xC8 with the sign. Values too small for the lowest exponent become zero, and negative zero
// loses its sign.
TEST(SixByteReal, EncodesByteForByte) {
  const struct {
    double value;
    TSixByteReal bytes;
  } cases[] = {
      {1.0, {0x81, 0, 0, 0, 0, 0}},
      {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
      {3.0, {0x82, 0, 0, 0, 0, 0x40}},
      {100.0, {0x87, 0, 0, 0, 0, 0x48}},
      {-100.0, {0x87, 0, 0, 0, 0, 0xC8}},
      {0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
      {1.0 + std::ldexp(1.0, -39), {0x81, 0x01, 0, 0, 0, 0}},
      // A half of the last fraction bit rounds away from zero, for either sign.
      {1.0 + std::ldexp(1.0, -40), {0x81, 0x01, 0, 0, 0, 0}},
      {-(1.0 + std::ldexp(1.0, -40)), {0x81, 0x01, 0, 0, 0, 0x80}},
      {1.0 + std::ldexp(1.0, -41), {0x81, 0, 0, 0, 0, 0}},
      // Rounding up the all-ones fraction carries into the exponent.
      {2.0 - std::ldexp(1.0, -41), {0x82, 0, 0, 0, 0, 0}},
      {std::ldexp(2.0 - std::ldexp(1.0, -39), 126), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0}},
      {std::ldexp(1.0, -129), {0, 0, 0, 0, 0, 0}},
      {std::numeric_limits<double>::denorm_min(), {0, 0, 0, 0, 0, 0}},
      {0.0, {0, 0, 0, 0, 0, 0}},
      {-0.0, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeSixByteReal(c.value), c.bytes) << c.value;
  }
}

// The bytes of 0.1 were rounded up by a fifth of the last fraction bit, which is worth 2^-43 at
// that exponent, hence the added term.
TEST(SixByteReal, DecodesByteForByte) {
  const struct {
    TSixByteReal bytes;
    double value;
  } cases[] = {
      {{0x81, 0, 0, 0, 0, 0}, 1.0},
      {{0x87, 0, 0, 0, 0, 0xC8}, -100.0},
      {{0x82, 0, 0, 0, 0, 0x40}, 3.0},
      {{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}, 0.1 + 0.2 * std::ldexp(1.0, -43)},
      {{0x01, 0, 0, 0, 0, 0}, std::ldexp(1.0, -128)},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, std::ldexp(2.0 - std::ldexp(1.0, -39), 126)},
      // A zero exponent is zero whatever the other bytes hold.
      {{0, 0x12, 0x34, 0x56, 0x78, 0x9A}, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(DecodeSixByteReal(c.bytes), c.value);
  }
}

TEST(SixByteReal, RoundTripsWithinHalfTheLastFractionBit) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-100, 100);
  for (int i = 0; i < 10000; ++i) {
    const double value = std::ldexp(mantissa(random), exponent(random));
    const double back = DecodeSixByteReal(EncodeSixByteReal(value));
    // Half the last bit is 2^-40 of the value's power of two, so it never exceeds 2^-40 of the
    // value itself.
    EXPECT_LE(std::fabs(back - value), std::fabs(value) * std::ldexp(1.0, -40)) << value;
    EXPECT_EQ(EncodeSixByteReal(back), EncodeSixByteReal(value));
  }
}

// The third value lies below 2^127, but rounding carries it there, past the largest exponent byte.
TEST(SixByteReal, RefusesWhatItCannotHold) {
  for (const double value : {std::ldexp(1.0, 127), -1.8e38, std::ldexp(2.0 - std::ldexp(1.0, -41), 126),
                             std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_THROW(EncodeSixByteReal(value), std::range_error) << value;
  }
}

}  // namespace
}  // namespace zo
