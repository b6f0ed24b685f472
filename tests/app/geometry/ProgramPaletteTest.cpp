/*
 * Checks the program palette, the fill and line style tables and the classing of screens, with
 * tables of inputs set against literal results. The palette tests build their own palette and read
 * it back through index lookups, so they share no state. The style tests feed the fill code of a
 * style into the brush lookup, as the two tables have to agree. Colour values carry red in the low
 * byte and blue in the third, and values read from the palette add 0x02 on top.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "app/geometry/FillStyles.h"
#include "app/geometry/ProgramPalette.h"
#include "app/geometry/ScreenClasses.h"

namespace zo {
namespace {

struct Components {
  int index;
  int red, green, blue;
};

TEST(ProgramPaletteTest, EntriesHoldTheProgramColours) {
  const TLogicalPalette palette = CreateProgramPalette();
  // Index 80 is still readable with an EntryCount of 80; 81 is the first index refused in the next
  // test.
  EXPECT_EQ(palette.Version, 0x300);
  EXPECT_EQ(palette.EntryCount, 80);
  // Spot values of each block of the palette, 74..80 black.
  const Components cases[] = {{0, 0, 0, 0},         {7, 240, 251, 255},   {12, 255, 0, 0},   {15, 255, 255, 255},
                              {16, 192, 192, 192},  {20, 32, 32, 255},    {26, 128, 0, 0},   {28, 100, 60, 80},
                              {29, 34, 34, 34},     {44, 239, 239, 239},  {45, 0, 0, 0},     {46, 67, 180, 163},
                              {53, 141, 153, 128},  {61, 251, 204, 117},  {69, 168, 253, 196}, {73, 154, 140, 231},
                              {74, 0, 0, 0},        {80, 0, 0, 0}};
  for (const Components& c : cases) {
    // Starting at 9 shows an output that was never written, which a start at 0 would hide for the
    // black entries.
    std::uint8_t r = 9, g = 9, b = 9;
    // The return value packs the components without the 0x02 byte: index 16 gives 192 + 192 * 256
    // + 192 * 65536 = 0xC0C0C0.
    EXPECT_EQ(ColorComponentsOfIndex(&palette, c.index, r, g, b), c.red + c.green * 256 + c.blue * 65536) << c.index;
    EXPECT_EQ(std::make_tuple(int(r), int(g), int(b)), std::make_tuple(c.red, c.green, c.blue)) << c.index;
    EXPECT_EQ(palette.Entries[c.index].Flags, kReservedEntry);
  }
}

TEST(ProgramPaletteTest, ColourValuesArePaletteRelativeAndBounded) {
  const TLogicalPalette palette = CreateProgramPalette();
  EXPECT_EQ(ColorOfIndex(&palette, kScreenDevice, 16), 0x02C0C0C0);
  EXPECT_EQ(ColorOfIndex(&palette, kPrinterDevice, 9), 0x02FF0000);  // blue in the high byte
  EXPECT_EQ(ColorOfIndex(&palette, kBitmapDevice, 15), 0x02FFFFFF);
  // A refused index gives a plain 0, without the 0x02 top byte that the valid entries above carry.
  for (int index : {-1, 81, 1000}) EXPECT_EQ(ColorOfIndex(&palette, kScreenDevice, index), 0) << index;
  EXPECT_EQ(ColorOfIndex(&palette, 3, 15), 0);  // no such device
  EXPECT_EQ(ColorOfIndex(nullptr, kScreenDevice, 15), 0);

  std::uint8_t r = 7, g = 7, b = 7;
  // Failure is -1 here, since 0 is the packed value of a black entry.
  EXPECT_EQ(ColorComponentsOfIndex(&palette, 81, r, g, b), -1);
  EXPECT_EQ(ColorComponentsOfIndex(nullptr, 3, r, g, b), -1);
  EXPECT_EQ(r + g + b, 21);  // outputs untouched
}

TEST(ProgramPaletteTest, BlackAndWhiteChangePlacesOnPaperOnly) {
  struct Case {
    int index, onScreen, onPaper;
  };
  // Index 7, almost white, also prints as black. The mapping must be applied just once: 0 becomes
  // 15, and a second pass would turn it back into 0.
  for (const Case& c : {Case{0, 0, 15}, Case{7, 7, 0}, Case{15, 15, 0}, Case{12, 12, 12}, Case{-1, -1, -1},
                        Case{8, 8, 8}}) {
    EXPECT_EQ(MapColorIndexForOutput(c.index, false), c.onScreen) << c.index;
    EXPECT_EQ(MapColorIndexForOutput(c.index, true), c.onPaper) << c.index;
  }
  struct RgbCase {
    std::int32_t value, onPaper;
  };
  // White is recognised with or without the 0x02 byte, but black only as plain 0: 0x02000000
  // passes unchanged, and so does -1.
  for (const RgbCase& c : {RgbCase{0, 0xFFFFFF}, RgbCase{0xFFFFFF, 0}, RgbCase{0x02FFFFFF, 0},
                           RgbCase{0x0000FF, 0x0000FF}, RgbCase{-1, -1}, RgbCase{0x02000000, 0x02000000}}) {
    EXPECT_EQ(MapRgbForOutput(c.value, true), c.onPaper) << std::hex << c.value;
    EXPECT_EQ(MapRgbForOutput(c.value, false), c.value) << std::hex << c.value;
  }
}

TEST(FillStylesTest, StylesBecomeFillCodesBrushesAndDashes) {
  struct Case {
    int style;
    std::int32_t fillCode;
    TBrushKind brush;
    TPenDash dash;
  };
  // Styles 2 to 4 take the next higher code, 5 goes back to 2 and 6 takes 0, so code 0 is a real
  // hatch and not a missing one. Styles outside 0..6 and 100..103 fall back to solid, and the
  // pattern styles keep their number as code but draw solid lines.
  const Case cases[] = {
      {0, 1, TBrushKind::Solid, TPenDash::Solid},
      {1, 1, TBrushKind::Solid, TPenDash::Solid},
      {2, 3, TBrushKind::BackwardDiagonal, TPenDash::Dash},
      {3, 4, TBrushKind::Cross, TPenDash::Dot},
      {4, 5, TBrushKind::DiagonalCross, TPenDash::DashDot},
      {5, 2, TBrushKind::ForwardDiagonal, TPenDash::DashDotDot},
      {6, 0, TBrushKind::Horizontal, TPenDash::Solid},
      {7, 1, TBrushKind::Solid, TPenDash::Solid},
      {100, 100, TBrushKind::Pattern, TPenDash::Solid},
      {103, 103, TBrushKind::Pattern, TPenDash::Solid},
      {104, 1, TBrushKind::Solid, TPenDash::Solid},
      {-3, 1, TBrushKind::Solid, TPenDash::Solid},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillCodeOfStyle(c.style), c.fillCode) << c.style;
    EXPECT_EQ(BrushKindOfFillCode(FillCodeOfStyle(c.style)), c.brush) << c.style;
    EXPECT_EQ(PenDashOfLineStyle(c.style), c.dash) << c.style;
  }
  EXPECT_EQ(BrushKindOfFillCode(-1), TBrushKind::Solid);
}

TEST(FillStylesTest, PatternBitmapsAreTheFourCheckerboardsAndDots) {
  // One-pixel checkerboard: every pixel differs from its right and lower neighbour.
  const auto fine = PatternRows(100);
  // x stops at 6 because each pixel is compared with the one at x + 1. Rows wrap, so row 7 is
  // compared with row 0 and the tile must also fit under itself.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 7; ++x) {
      const bool here = fine[y] & (0x80 >> x);
      EXPECT_NE(here, bool(fine[y] & (0x80 >> (x + 1))));
      EXPECT_NE(here, bool(fine[(y + 1) % 8] & (0x80 >> x)));
    }
  // Two-pixel checkerboard: 2 x 2 blocks.
  const auto coarse = PatternRows(101);
  // Row 0 has to be 11001100 and row 2 its opposite, 00110011.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(bool(coarse[y] & (0x80 >> x)), ((x / 2) + (y / 2)) % 2 == 0) << x << "," << y;
  // Sparse dots: 10 and 4 white pixels.
  const auto count = [](const std::array<std::uint8_t, 8>& rows) {
    int n = 0;
    for (auto row : rows) n += __builtin_popcount(row);
    return n;
  };
  EXPECT_EQ(count(PatternRows(102)), 10);
  EXPECT_EQ(count(PatternRows(103)), 4);
  // The count says nothing of the position, so one dot is pinned down: 0x10 is 0x80 >> 3, the
  // fourth pixel from the left.
  EXPECT_EQ(PatternRows(103)[1], 0x10);
}

TEST(ScreenClassesTest, ScreensAreClassedBySizeColoursAndCard) {
  struct Case {
    int width, height;  // in pixels
    std::int64_t colors;
    const char* card;
    bool lowResolution, vgaSized, trueColor, svga256;
  };
  // The card name can outweigh the size: "VGA" makes even 1280 x 1024 a low resolution screen and
  // takes it out of the 256-colour class, which 800 x 600 with its own card name reaches.
  const Case cases[] = {
      {640, 480, 16777216, "HIRES", true, false, true, false},
      {1024, 768, 16777216, "VGA", true, false, true, false},
      {1024, 768, 16777216, "vga", false, false, true, false},  // card names compare exactly
      {720, 576, 16777216, "HIRES", false, true, true, false},
      {800, 600, 256, "800x600", false, false, false, true},
      {1280, 1024, 256, "VGA", true, false, false, false},
      {639, 1024, 16, "HIRES", true, false, false, false},
  };
  for (const Case& c : cases) {
    // The metrics hold the last pixel index, not the size: 640 x 480 is stored as 639 and 479, as
    // the literals after the loop are written.
    const TScreenMetrics s{c.width - 1, c.height - 1, c.colors, c.card};
    EXPECT_EQ(IsLowResolutionScreen(s), c.lowResolution) << c.width << "x" << c.height << " " << c.card;
    EXPECT_EQ(IsVgaSizedScreen(s), c.vgaSized) << c.width << "x" << c.height;
    EXPECT_EQ(IsScreenTrueColor(s), c.trueColor) << c.width << "x" << c.height;
    EXPECT_EQ(IsSvga256(s), c.svga256) << c.width << "x" << c.height;
  }
  EXPECT_TRUE(IsVga16({639, 479, 16, "VGA"}));
  EXPECT_TRUE(IsSvga16({799, 599, 16, "800x600"}));
  EXPECT_FALSE(IsScreen256Colors({799, 599, 16, "800x600"}));
}

}  // namespace
}  // namespace zo
