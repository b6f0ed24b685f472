#pragma once
// The data block of one curve section, byte for byte as stored in the section
// row: 181 entries of 12 bytes, each a gamma angle and a value as 6-byte reals.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zo {

class TCurveData {
 public:
  static constexpr int kEntryCount = 181;
  static constexpr std::size_t kEntrySize = 12;
  static constexpr std::size_t kSize = kEntryCount * kEntrySize;  // 2,172 bytes

  // Entry k runs from 0 to 180; other indexes throw std::out_of_range.
  double Angle(int k) const;
  double Value(int k) const;
  // Throw std::range_error for values the 6-byte real cannot hold.
  void SetAngle(int k, double angle);
  void SetValue(int k, double value);

  void Clear() { bytes_.fill(0); }

  std::span<const std::uint8_t, kSize> Bytes() const { return bytes_; }
  std::span<std::uint8_t, kSize> Bytes() { return bytes_; }

  bool operator==(const TCurveData&) const = default;

 private:
  static std::size_t Offset(int k, std::size_t field);

  std::array<std::uint8_t, kSize> bytes_{};
};

}  // namespace zo
