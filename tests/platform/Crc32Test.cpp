#include "platform/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace zo {
namespace {

std::uint32_t Zlib(std::uint32_t crc, std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The check values of CRC-32: the nine digits, and texts that fill the
// folding steps of 64 and 16 bytes exactly, by one byte less and one more.
TEST(Crc32, GivesTheValuesOfCrc32) {
  EXPECT_EQ(Crc32(0, ""), 0u);
  EXPECT_EQ(Crc32(0, "123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(0, "The quick brown fox jumps over the lazy dog"), 0x414FA339u);
  for (const std::size_t size : {63, 64, 65, 79, 80, 81, 127, 128, 129, 4096}) {
    const std::string zeros(size, '\0'), ones(size, '\xFF');
    EXPECT_EQ(Crc32(0, zeros), Zlib(0, zeros)) << size;
    EXPECT_EQ(Crc32(0, ones), Zlib(0, ones)) << size;
  }
}

// Seeded: bytes of any length and alignment, continuing any CRC, in pieces
// of any size, give zlib's value.
TEST(Crc32, RandomBytesGiveZlibsValue) {
  std::mt19937 random(1050);
  std::string bytes(70000, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  for (int round = 0; round < 3000; ++round) {
    const std::size_t start = random() % 64;
    const std::size_t size = round % 3 == 0 ? random() % 300 : random() % (bytes.size() - start);
    const std::string_view run = std::string_view(bytes).substr(start, size);
    const std::uint32_t crc = round % 2 ? static_cast<std::uint32_t>(random()) : 0;
    ASSERT_EQ(Crc32(crc, run), Zlib(crc, run)) << start << ' ' << size;
    const std::size_t cut = size ? random() % size : 0;
    ASSERT_EQ(Crc32(Crc32(crc, run.substr(0, cut)), run.substr(cut)), Zlib(crc, run)) << cut;
  }
}

}  // namespace
}  // namespace zo
