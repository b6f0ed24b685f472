#pragma once
// Writes uncompressed BMP files of 1, 4, 8 or 24 bits per pixel, written out
// by hand from the file layout so that texture tests do not lean on the
// picture reader they check.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace zo::test {

struct TRgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const TRgb&, const TRgb&) = default;
};

// The colour of pixel (x, y), y counted from the top. For paletted depths the
// palette is the grey ramp of 2^bits entries and the pixel's index is its red
// value modulo the palette size.
using TPixelFunction = std::function<TRgb(int x, int y)>;

inline void WriteBmp(const std::filesystem::path& path, int width, int height, int bits, const TPixelFunction& pixel) {
  const int paletteSize = bits <= 8 ? 1 << bits : 0;
  const int rowBytes = (width * bits + 31) / 32 * 4;
  const std::uint32_t offset = 14 + 40 + 4 * paletteSize;
  const std::uint32_t fileSize = offset + static_cast<std::uint32_t>(rowBytes * height);
  std::vector<std::uint8_t> bytes;
  auto put16 = [&bytes](std::uint32_t v) {
    bytes.push_back(v & 0xFF);
    bytes.push_back((v >> 8) & 0xFF);
  };
  auto put32 = [&put16](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  bytes.push_back('B');
  bytes.push_back('M');
  put32(fileSize);
  put32(0);
  put32(offset);
  put32(40);
  put32(static_cast<std::uint32_t>(width));
  put32(static_cast<std::uint32_t>(height));
  put16(1);
  put16(static_cast<std::uint32_t>(bits));
  put32(0);
  put32(static_cast<std::uint32_t>(rowBytes * height));
  put32(2835);
  put32(2835);
  put32(static_cast<std::uint32_t>(paletteSize));
  put32(0);
  for (int i = 0; i < paletteSize; ++i) {
    const auto grey = static_cast<std::uint8_t>(paletteSize > 1 ? i * 255 / (paletteSize - 1) : 0);
    bytes.insert(bytes.end(), {grey, grey, grey, 0});
  }
  for (int row = height - 1; row >= 0; --row) {  // bottom-up
    std::vector<std::uint8_t> line(static_cast<std::size_t>(rowBytes), 0);
    for (int x = 0; x < width; ++x) {
      const TRgb c = pixel(x, row);
      if (bits == 24) {
        line[static_cast<std::size_t>(x * 3)] = c.b;
        line[static_cast<std::size_t>(x * 3 + 1)] = c.g;
        line[static_cast<std::size_t>(x * 3 + 2)] = c.r;
      } else {
        const int index = c.r % paletteSize;
        const int bit = x * bits;
        line[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(index << (8 - bits - bit % 8));
      }
    }
    bytes.insert(bytes.end(), line.begin(), line.end());
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A pattern that tells every pixel of a picture up to 256 x 256 apart.
inline TRgb Pattern(int x, int y) {
  return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>((x + y) & 0xFF)};
}

}  // namespace zo::test
