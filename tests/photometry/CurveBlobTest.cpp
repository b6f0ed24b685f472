/*
 * Feeds DecodeCurveBlob synthetic blocks, raw and zlib-compressed, and checks which come back as
 * curve data. The build number passed along selects the form: none or up to 20020902 means raw,
 * 20020903 means compressed.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "photometry/CurveBlob.h"

namespace zo {
namespace {

// The pattern i·7 + 3 is cut to a byte (entry 36 is 255, entry 37 is 262 - 256 = 6), so shifted
// data would not compare equal.
std::vector<std::uint8_t> SampleBlock(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

// size goes in as the capacity and comes back as the length used, hence the second resize.
std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& bytes) {
  uLongf size = compressBound(bytes.size());
  std::vector<std::uint8_t> out(size);
  EXPECT_EQ(compress(out.data(), &size, bytes.data(), bytes.size()), Z_OK);
  out.resize(size);
  return out;
}

// Compares only as many bytes as the decoded block has, so a 3000-byte input matches by its
// beginning; bytes must not be shorter than the block.
bool HoldsBlock(const std::optional<TCurveData>& data, const std::vector<std::uint8_t>& bytes) {
  return data && std::equal(data->Bytes().begin(), data->Bytes().end(), bytes.begin());
}

TEST(CurveBlob, ReadsTheRawFormUpToTheLastUncompressedBuild) {
  const auto block = SampleBlock(2172);
  EXPECT_TRUE(HoldsBlock(DecodeCurveBlob(block, std::nullopt), block));
  EXPECT_TRUE(HoldsBlock(DecodeCurveBlob(block, 20020902), block));
  const auto longer = SampleBlock(3000);
  EXPECT_TRUE(HoldsBlock(DecodeCurveBlob(longer, 1), longer));
  EXPECT_FALSE(DecodeCurveBlob(SampleBlock(2171), std::nullopt));
  EXPECT_FALSE(DecodeCurveBlob({}, std::nullopt));
}

TEST(CurveBlob, InflatesTheCompressedFormToExactlyOneBlock) {
  const auto block = SampleBlock(2172);
  EXPECT_TRUE(HoldsBlock(DecodeCurveBlob(Compress(block), 20020903), block));
  EXPECT_FALSE(DecodeCurveBlob(Compress(SampleBlock(2171)), 20020903));
  EXPECT_FALSE(DecodeCurveBlob(Compress(SampleBlock(2173)), 20020903));
  EXPECT_FALSE(DecodeCurveBlob(block, 20020903));  // raw bytes under a compressed build

  auto damaged = Compress(block);
  damaged.resize(damaged.size() / 2);
  EXPECT_FALSE(DecodeCurveBlob(damaged, 20020903));
  EXPECT_FALSE(DecodeCurveBlob({}, 20020903));
}

}  // namespace
}  // namespace zo
