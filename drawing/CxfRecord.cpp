/*
 * Stores text in a record as a length byte followed by the characters, cutting it to maxLength.
 */
#include "drawing/CxfRecord.h"

#include <algorithm>

namespace zo {

void TCxfRecord::PutShortString(std::size_t offset, std::size_t maxLength, std::string_view bytes) {
  // The length must fit one byte, and offset + 1 + maxLength must stay within the 128 bytes.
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
