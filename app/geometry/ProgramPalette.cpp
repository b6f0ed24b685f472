/*
 * Builds the program's colour table as a logical palette and turns palette indices into colour
 * values. CreateProgramPalette fills a palette that the caller owns and passes to the two lookup
 * routines. Independently of any palette, the two mapping routines swap black and white for paper,
 * one on indices and one on colour values.
 */
#include "app/geometry/ProgramPalette.h"

namespace zo {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// The position in this table is the colour index, so entries must not be moved:
// MapColorIndexForOutput relies on black at 0 and the whites at 7 and 15.
constexpr std::array<Rgb, 74> kProgramColors = {{
    {0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0},     {128, 0, 128},
    {128, 128, 0},   {240, 251, 255}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
    {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255}, {192, 192, 192}, {60, 60, 255},
    {0, 60, 0},      {60, 60, 0},     {32, 32, 255},   {64, 64, 64},    {219, 219, 219}, {128, 0, 0},
    {128, 0, 0},     {128, 0, 0},     {128, 0, 0},     {150, 80, 0},    {100, 60, 80},   {34, 34, 34},
    {51, 51, 51},    {68, 68, 68},    {85, 85, 85},    {99, 99, 99},    {114, 114, 114}, {128, 128, 128},
    {136, 136, 136}, {153, 153, 153}, {170, 170, 170}, {187, 187, 187}, {204, 204, 204}, {221, 221, 221},
    {222, 222, 222}, {238, 238, 238}, {239, 239, 239}, {0, 0, 0},       {67, 180, 163},  {167, 236, 255},
    {227, 250, 255}, {188, 194, 235}, {234, 164, 57},  {147, 152, 172}, {186, 203, 189}, {141, 153, 128},
    {179, 187, 170}, {235, 215, 122}, {254, 244, 241}, {238, 233, 254}, {251, 210, 202}, {219, 213, 236},
    {192, 182, 222}, {251, 204, 117}, {157, 196, 172}, {143, 197, 166}, {173, 95, 41},   {80, 92, 91},
    {65, 131, 115},  {179, 253, 166}, {244, 140, 164}, {168, 253, 196}, {123, 79, 70},   {214, 136, 84},
    {95, 155, 66},   {154, 140, 231},
}};

// The upper bound is inclusive because Entries holds one element more than kPaletteSize: index 80
// is valid, 81 is not.
bool InPalette(const TLogicalPalette* palette, int index) {
  return palette != nullptr && index >= 0 && index <= kPaletteSize;
}

}  // namespace

void SetPaletteEntry(TLogicalPalette& palette, int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                     std::uint8_t flags) {
  if (index < 0 || index > kPaletteSize) return;
  palette.Entries[static_cast<std::size_t>(index)] = {red, green, blue, flags};
}

TLogicalPalette CreateProgramPalette() {
  TLogicalPalette palette;
  palette.EntryCount = kPaletteSize;
  // Fills 81 entries although EntryCount says 80, so a lookup of index 80 finds a defined black
  // entry.
  for (int i = 0; i <= kPaletteSize; ++i) {
    const Rgb c = i < static_cast<int>(kProgramColors.size()) ? kProgramColors[static_cast<std::size_t>(i)] : Rgb{0, 0, 0};
    SetPaletteEntry(palette, i, c.r, c.g, c.b, kReservedEntry);
  }
  return palette;
}

std::int32_t ColorOfIndex(const TLogicalPalette* palette, std::uint8_t device, int index) {
  // The refusal value 0 differs from a black palette entry, which carries the marker and returns
  // 0x02000000.
  if (!InPalette(palette, index) || device > kBitmapDevice) return 0;
  const TPaletteEntry& e = palette->Entries[static_cast<std::size_t>(index)];
  // Index 7 holds (240, 251, 255), or F0, FB, FF in hexadecimal, and gives 0x02FFFBF0.
  return kPaletteRelative | e.Red | (e.Green << 8) | (e.Blue << 16);
}

std::int32_t ColorComponentsOfIndex(const TLogicalPalette* palette, int index, std::uint8_t& red,
                                    std::uint8_t& green, std::uint8_t& blue) {
  // Failure is -1 here because 0 is the legitimate result for black.
  if (!InPalette(palette, index)) return -1;
  const TPaletteEntry& e = palette->Entries[static_cast<std::size_t>(index)];
  red = e.Red;
  green = e.Green;
  blue = e.Blue;
  return e.Red | (e.Green << 8) | (e.Blue << 16);
}

int MapColorIndexForOutput(int index, bool onPaper) {
  if (!onPaper) return index;
  if (index == 0) return 15;
  // Two indices become 0, so the mapping cannot be undone: 7 goes to 0, and mapping that again
  // gives 15.
  if (index == 7 || index == 15) return 0;
  return index;
}

std::int32_t MapRgbForOutput(std::int32_t color, bool onPaper) {
  if (!onPaper) return color;
  if (color == 0) return kWhiteRgb;
  // White is recognised in both forms, since ColorOfIndex adds the palette marker and other
  // sources may not.
  if (color == kWhiteRgb || color == (kPaletteRelative | kWhiteRgb)) return 0;
  return color;
}

}  // namespace zo
