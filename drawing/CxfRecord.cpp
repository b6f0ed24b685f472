#include "drawing/CxfRecord.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zo {
namespace {

// The file is little-endian whatever the machine; the swap is its own inverse.
std::uint64_t LittleEndian(std::uint64_t bits) {
  if constexpr (std::endian::native == std::endian::little) {
    return bits;
  } else {
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i) swapped |= ((bits >> (8 * i)) & 0xFF) << (8 * (7 - i));
    return swapped;
  }
}

}  // namespace

TCxfRecord::TCxfRecord(TCxfRecordType type, std::int32_t layer) {
  PutInt32(cxf::kMarker, -1);
  PutInt32(cxf::kLayer, layer);
  PutInt32(cxf::kType, static_cast<std::int32_t>(type));
}

void TCxfRecord::PutInt32(std::size_t offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t TCxfRecord::GetInt32(std::size_t offset) const {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes_[offset + i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

void TCxfRecord::PutDouble(std::size_t offset, double value) {
  const std::uint64_t bits = LittleEndian(std::bit_cast<std::uint64_t>(value));
  std::memcpy(bytes_.data() + offset, &bits, sizeof bits);
}

double TCxfRecord::GetDouble(std::size_t offset) const {
  std::uint64_t bits = 0;
  std::memcpy(&bits, bytes_.data() + offset, sizeof bits);
  return std::bit_cast<double>(LittleEndian(bits));
}

void TCxfRecord::PutPoint(std::size_t offset, const TPoint3D& point) {
  PutDouble(offset, point.x);
  PutDouble(offset + 8, point.y);
  PutDouble(offset + 16, point.z);
}

TPoint3D TCxfRecord::GetPoint(std::size_t offset) const {
  return {GetDouble(offset), GetDouble(offset + 8), GetDouble(offset + 16)};
}

void TCxfRecord::PutShortString(std::size_t offset, std::size_t maxLength, std::string_view bytes) {
  const std::size_t length = std::min(bytes.size(), maxLength);
  bytes_[offset] = static_cast<std::uint8_t>(length);
  std::copy_n(bytes.begin(), length, bytes_.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

std::string TCxfRecord::GetShortString(std::size_t offset, std::size_t maxLength) const {
  const std::size_t length = std::min<std::size_t>(bytes_[offset], maxLength);
  const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(offset + 1);
  return std::string(first, first + static_cast<std::ptrdiff_t>(length));
}

}  // namespace zo
