#pragma once
// A texture picture as the scene keeps it: at most 128 x 128 pixels cut from
// the top-left corner of the picture file, held as top-down rows of red,
// green, blue bytes, each row padded to a multiple of 4 bytes as OpenGL's
// default unpack alignment reads them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace zo {

inline constexpr int kMaxTextureSide = 128;

struct TTextureBitmap {
  int Width = 0;
  int Height = 0;
  // Bits per pixel of the picture file; below 8 the texture is never uploaded.
  int BitsPerPixel = 0;
  std::vector<std::uint8_t> Rows;

  std::size_t RowSize() const { return (static_cast<std::size_t>(Width) * 3 + 3) / 4 * 4; }
};

// The picture of the file, cropped; null when the file cannot be read as a
// picture.
std::unique_ptr<TTextureBitmap> LoadTextureBitmap(const std::filesystem::path& path);

}  // namespace zo
