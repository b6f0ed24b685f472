/*
 * Turns stored bytes into a fixed-size curve block, choosing between inflating and plain copying
 * by build number; either way the caller gets a full block or nullopt.
 */
#include "photometry/CurveBlob.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace zo {
namespace {

std::optional<TCurveData> Inflate(std::span<const std::uint8_t> stored) {
  // One byte of room beyond the block tells an oversized stream from an exact one.
  std::array<Bytef, TCurveData::kSize + 1> inflated{};
  uLongf inflatedSize = inflated.size();
  // inflatedSize goes in as the buffer's capacity and comes back as the length written, hence the
  // size test after it.
  const int status = uncompress(inflated.data(), &inflatedSize, stored.data(), stored.size());
  if (status != Z_OK || inflatedSize != TCurveData::kSize) return std::nullopt;
  TCurveData data;
  std::copy_n(inflated.begin(), TCurveData::kSize, data.Bytes().begin());
  return data;
}

}  // namespace

std::optional<TCurveData> DecodeCurveBlob(std::span<const std::uint8_t> stored,
                                          std::optional<std::int64_t> buildNo) {
  // The boundary build itself and rows without a number count as raw.
  if (buildNo && *buildNo > kLastUncompressedBuild) return Inflate(stored);
  if (stored.size() < TCurveData::kSize) return std::nullopt;
  TCurveData data;
  std::copy_n(stored.begin(), TCurveData::kSize, data.Bytes().begin());
  return data;
}

}  // namespace zo
