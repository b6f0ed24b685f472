#pragma once
// One record of a compiled drawing (.cxf): 128 bytes, little-endian, read and
// written field by field. Every record starts with the marker -1, the layer
// index and the record type; the payload layout depends on the type.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "app/geometry/Point3D.h"

namespace zo {

inline constexpr std::size_t kCxfRecordSize = 128;

enum class TCxfRecordType : std::int32_t {
  Line = 1,
  Colour = 2,
  LineType = 3,
  Face = 4,
  FilledFace = 5,
  TextHead = 6,
  TextCount = 7,
  TextChunk = 8,
  MeshStart = 9,
  MeshEnd = 10,
  Extents = 11,
  Layer = 12,
  Point = 15,
  Polyline3 = 25,
};

// Byte offsets of the fields.
namespace cxf {
inline constexpr std::size_t kMarker = 0;
inline constexpr std::size_t kLayer = 4;
inline constexpr std::size_t kType = 8;
inline constexpr std::size_t kPayload = 12;
// Points of lines, faces, three-segment lines and extents, 24 bytes apart.
inline constexpr std::size_t kPoint1 = 12;
inline constexpr std::size_t kPoint2 = 36;
inline constexpr std::size_t kPoint3 = 60;
inline constexpr std::size_t kPoint4 = 84;
inline constexpr std::size_t kFaceEdgeFlags = 108;
inline constexpr std::size_t kFaceEnd = 112;
inline constexpr std::size_t kTextHeight = 36;
inline constexpr std::size_t kTextAngle = 44;
inline constexpr std::size_t kTextColour = 12;
inline constexpr std::size_t kTextChunkCount = 16;
inline constexpr std::size_t kTextChunk = 12;
inline constexpr std::size_t kTextChunkLength = 37;
inline constexpr std::size_t kLayerColour = 12;
inline constexpr std::size_t kLayerLineType = 16;
inline constexpr std::size_t kLayerFrozen = 20;
inline constexpr std::size_t kLayerName = 21;
inline constexpr std::size_t kLayerNameLength = 32;
inline constexpr std::size_t kLayerUsage = 107;
inline constexpr std::size_t kLayerTableColour = 108;
inline constexpr std::size_t kValue = 12;  // colour and line-type numbers
}  // namespace cxf

class TCxfRecord {
 public:
  using TBytes = std::array<std::uint8_t, kCxfRecordSize>;

  // All 128 bytes zero.
  TCxfRecord() = default;
  // Zero payload under the marker, the layer index and the type.
  TCxfRecord(TCxfRecordType type, std::int32_t layer) {
    PutInt32(cxf::kMarker, -1);
    PutInt32(cxf::kLayer, layer);
    PutInt32(cxf::kType, static_cast<std::int32_t>(type));
  }

  std::int32_t Marker() const { return GetInt32(cxf::kMarker); }
  std::int32_t Layer() const { return GetInt32(cxf::kLayer); }
  std::int32_t Type() const { return GetInt32(cxf::kType); }

  // The field accessors are inline: the compiler builds a record for every
  // line and face it writes.
  void PutInt32(std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  std::int32_t GetInt32(std::size_t offset) const {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes_[offset + i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
  }
  void PutDouble(std::size_t offset, double value) {
    const std::uint64_t bits = LittleEndian(std::bit_cast<std::uint64_t>(value));
    std::memcpy(bytes_.data() + offset, &bits, sizeof bits);
  }
  double GetDouble(std::size_t offset) const {
    std::uint64_t bits = 0;
    std::memcpy(&bits, bytes_.data() + offset, sizeof bits);
    return std::bit_cast<double>(LittleEndian(bits));
  }
  void PutPoint(std::size_t offset, const TPoint3D& point) {
    PutDouble(offset, point.x);
    PutDouble(offset + 8, point.y);
    PutDouble(offset + 16, point.z);
  }
  TPoint3D GetPoint(std::size_t offset) const {
    return {GetDouble(offset), GetDouble(offset + 8), GetDouble(offset + 16)};
  }
  void PutByte(std::size_t offset, std::uint8_t value) { bytes_[offset] = value; }
  std::uint8_t GetByte(std::size_t offset) const { return bytes_[offset]; }

  // A length byte and at most maxLength single-byte characters; the bytes
  // after the text are left as they are.
  void PutShortString(std::size_t offset, std::size_t maxLength, std::string_view bytes);
  // The text of a short string; a length byte beyond maxLength counts as maxLength.
  std::string GetShortString(std::size_t offset, std::size_t maxLength) const;

  const TBytes& Bytes() const { return bytes_; }
  TBytes& Bytes() { return bytes_; }

 private:
  // The file is little-endian whatever the machine; the swap is its own inverse.
  static std::uint64_t LittleEndian(std::uint64_t bits) {
    if constexpr (std::endian::native == std::endian::little) {
      return bits;
    } else {
      std::uint64_t swapped = 0;
      for (int i = 0; i < 8; ++i) swapped |= ((bits >> (8 * i)) & 0xFF) << (8 * (7 - i));
      return swapped;
    }
  }

  TBytes bytes_{};
};

}  // namespace zo
