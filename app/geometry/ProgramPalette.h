#pragma once
// The program palette of the drawing output: 80 colours addressed by index,
// and the colour values made from it. Colour values are Windows colour values
// (red in the low byte, then green, then blue); a value taken from the palette
// carries 2 in the top byte (a palette-relative colour). -1 means no colour.

#include <array>
#include <cstdint>

namespace zo {

inline constexpr int kPaletteSize = 80;

// The output devices of the drawing output.
inline constexpr std::uint8_t kScreenDevice = 0;
inline constexpr std::uint8_t kPrinterDevice = 1;
inline constexpr std::uint8_t kBitmapDevice = 2;

inline constexpr std::int32_t kPaletteRelative = 0x02000000;
inline constexpr std::int32_t kWhiteRgb = 0xFFFFFF;
inline constexpr std::uint8_t kReservedEntry = 0x01;  // the entry may be animated (PC_RESERVED)

struct TPaletteEntry {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  std::uint8_t Flags = 0;
};

// A logical palette: kPaletteSize + 1 entries, of which the first
// kPaletteSize are announced.
struct TLogicalPalette {
  std::uint16_t Version = 0x300;
  std::uint16_t EntryCount = 0;
  std::array<TPaletteEntry, kPaletteSize + 1> Entries{};
};

void SetPaletteEntry(TLogicalPalette& palette, int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                     std::uint8_t flags);

// The program's colours; entries 74 and above stay black.
TLogicalPalette CreateProgramPalette();

// The palette-relative colour value of an index: 0 for a null table, an index
// outside 0..kPaletteSize, or a device other than screen, printer and bitmap.
std::int32_t ColorOfIndex(const TLogicalPalette* palette, std::uint8_t device, int index);

// red + green*256 + blue*65536 of an index with its components; -1 (outputs
// untouched) for a null table or an index outside 0..kPaletteSize.
std::int32_t ColorComponentsOfIndex(const TLogicalPalette* palette, int index, std::uint8_t& red,
                                    std::uint8_t& green, std::uint8_t& blue);

// Drawings are made for a black screen: on paper (printer and bitmap output,
// or when forced) black and white change places.
// Index: 0 becomes 15, 7 (near-white) and 15 become 0.
int MapColorIndexForOutput(int index, bool onPaper);
// Value: 0 becomes white, white (plain or palette-relative) becomes 0.
std::int32_t MapRgbForOutput(std::int32_t color, bool onPaper);

}  // namespace zo
