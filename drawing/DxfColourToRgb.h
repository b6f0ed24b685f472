#pragma once
// The colours with which compiled drawings are shaded: the system's own table
// over the 256 DXF colour numbers.

#include <cstdint>

namespace zo {

struct TRgbaColour {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  std::uint8_t Alpha = 255;
};

// Numbers outside 0..255 give opaque black.
TRgbaColour DxfColourToRgb(std::int32_t colourNumber);

}  // namespace zo
