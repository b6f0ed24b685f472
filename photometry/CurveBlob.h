#pragma once
// The decode step of the curve loader: the stored "Dati" bytes of a section
// row into a curve data block. Rows written by builds after 20020902 (the
// curve row's "BuildNo") hold the block zlib-compressed; older rows hold it raw.

#include <cstdint>
#include <optional>
#include <span>

#include "photometry/CurveData.h"

namespace zo {

inline constexpr std::int64_t kLastUncompressedBuild = 20020902;

// buildNo is the curve row's "BuildNo", nullopt when the row has no such field.
// A compressed block must inflate to exactly 2,172 bytes; a raw block must
// hold at least 2,172 bytes, of which the first 2,172 are taken.
std::optional<TCurveData> DecodeCurveBlob(std::span<const std::uint8_t> stored,
                                          std::optional<std::int64_t> buildNo);

}  // namespace zo
