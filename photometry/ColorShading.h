#pragma once
// Colour routines of the scene: the grey level of a colour and the shading of
// a colour through a colour look-up table. Nothing in the program fills the
// table, so while it stays empty every shaded colour is black.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zo {

using TRgbBytes = std::array<std::uint8_t, 3>;

struct TColorLut {
  std::vector<std::uint8_t> Table;  // Count entries; a channel's index picks its byte
  std::int32_t Count = 0;
  double Scale = 1.0;
  double Lower = 0.5;     // channels are limited to Lower .. Upper before the look-up
  double Upper = 1000.0;
  std::vector<std::uint8_t> Aux;  // the second table, 2,048 bytes once made
};

// (red + green + blue) / 3 / 255.
double GreyLevel(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Each channel limited to Upper, then raised to Lower, times Scale rounded
// half to even and limited to 0 .. Count - 1, is the index of its byte;
// black while the table has no entries.
TRgbBytes MapColorThroughLut(const TColorLut& lut, double red, double green, double blue);

// The colour's channels as fractions of its largest (all 0 for black), times
// x, mapped through the table.
void ShadeColor(const TColorLut& lut, TRgbBytes& colour, double x);

// Release the table (of `size` bytes) or the second table; nothing to do for
// one that was never made.
void FreeColorLut(TColorLut& lut, std::size_t size);
void FreeColorLutAux(TColorLut& lut);

}  // namespace zo
