/*
 * Translates between the doubles callers use and the packed 6-byte reals of a section's block;
 * reads and writes alike take their byte position from Offset, where the entry index is checked.
 */
#include "photometry/CurveData.h"

#include <algorithm>
#include <stdexcept>

#include "photometry/SixByteReal.h"

namespace zo {
namespace {

constexpr std::size_t kAngleField = 0;
constexpr std::size_t kValueField = 6;

}  // namespace

std::size_t TCurveData::Offset(int k, std::size_t field) {
  if (k < 0 || k >= kEntryCount) throw std::out_of_range("curve data entry out of range");
  // The last value, entry 180, starts at 180 · 12 + 6 = 2166 and ends exactly at the block's 2,172
  // bytes.
  return static_cast<std::size_t>(k) * kEntrySize + field;
}

double TCurveData::Angle(int k) const {
  return DecodeSixByteReal(std::span<const std::uint8_t, 6>(bytes_.data() + Offset(k, kAngleField), 6));
}

double TCurveData::Value(int k) const {
  return DecodeSixByteReal(std::span<const std::uint8_t, 6>(bytes_.data() + Offset(k, kValueField), 6));
}

void TCurveData::SetAngle(int k, double angle) {
  // Encoding comes first, so a value that throws leaves the stored bytes as they were.
  const TSixByteReal encoded = EncodeSixByteReal(angle);
  std::copy(encoded.begin(), encoded.end(), bytes_.begin() + Offset(k, kAngleField));
}

void TCurveData::SetValue(int k, double value) {
  const TSixByteReal encoded = EncodeSixByteReal(value);
  std::copy(encoded.begin(), encoded.end(), bytes_.begin() + Offset(k, kValueField));
}

}  // namespace zo
