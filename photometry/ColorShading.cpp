/*
 * Computes grey levels and shades colours by turning each channel into an index into a byte table.
 * ShadeColor reduces a colour to its proportions, scales them by x and leaves the look-up to
 * MapColorThroughLut.
 */
#include "photometry/ColorShading.h"

#include <algorithm>

#include "platform/NumberFormat.h"

namespace zo {

double GreyLevel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return (static_cast<double>(red) + green + blue) / 3 / 255;
}

TRgbBytes MapColorThroughLut(const TColorLut& lut, double red, double green, double blue) {
  // The smaller of the two counts keeps the index inside the table when Count and the vector
  // disagree.
  const std::int32_t count = std::min<std::int64_t>(lut.Count, static_cast<std::int64_t>(lut.Table.size()));
  if (count <= 0) return {0, 0, 0};
  TRgbBytes out{};
  const double channels[] = {red, green, blue};
  for (int c = 0; c < 3; ++c) {
    const double limited = std::max(std::min(channels[c], lut.Upper), lut.Lower);
    const std::int64_t index = std::clamp<std::int64_t>(RoundHalfEven(limited * lut.Scale), 0, count - 1);
    out[c] = lut.Table[index];
  }
  return out;
}

void ShadeColor(const TColorLut& lut, TRgbBytes& colour, double x) {
  const double largest = *std::max_element(colour.begin(), colour.end());
  double fraction[3] = {0, 0, 0};
  // Black skips the division by zero. For (200, 100, 50) and x = 10 the channels looked up are 10,
  // 5 and 2.5.
  if (largest > 0)
    for (int c = 0; c < 3; ++c) fraction[c] = colour[c] / largest;
  colour = MapColorThroughLut(lut, x * fraction[0], x * fraction[1], x * fraction[2]);
}

void FreeColorLut(TColorLut& lut, std::size_t) {
  lut.Table.clear();
  lut.Table.shrink_to_fit();
  lut.Count = 0;
}

void FreeColorLutAux(TColorLut& lut) {
  lut.Aux.clear();
  lut.Aux.shrink_to_fit();
}

}  // namespace zo
