/*
 * Drives the drawing output and its primitives on in-memory images and checks single pixels, pixel
 * counts and the recorded state. Most tests go through the fixture's Draw, which binds a painter
 * to the screen, printer or bitmap device, runs the drawing code and hands back the image.
 * Colours, fill, line and font settings live in the output object and are set before a primitive
 * uses them. Printer and bitmap exchange black and white, which many expected colours rest on. Two
 * tests change the application-wide settings and put them back at the end.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <tuple>
#include <stdexcept>

#include "app/gui/OffscreenApplication.h"
#include "app/AppSettings.h"
#include "app/GrDeviceBlock.h"
#include "app/gui/DrawingOutput.h"
#include "app/gui/DrawingPrimitives.h"

namespace zo {
namespace {

const QRgb kPaper = qRgb(100, 100, 100);  // in no palette entry
const QRgb kRed = qRgb(255, 0, 0);        // index 12
const QRgb kBlue = qRgb(0, 0, 255);       // index 9
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

class DrawingOutputTest : public ::testing::Test {
 protected:
  // Widgets and fonts need a running Qt application, so it is created before the first test of the
  // suite.
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }

  // Draws on a fresh image of paper colour through `out` bound to `device`
  // (a printer page or a bitmap covering the image, or the screen without a
  // control) and gives the image.
  static QImage Draw(TDrawingOutput& out, std::uint8_t device, const std::function<void()>& draw,
                     QSize size = {64, 64}) {
    QImage image(size, QImage::Format_RGB32);
    // The paper colour tells pixels that were never drawn from those painted black or white.
    image.fill(kPaper);
    QPainter painter(&image);
    out.InitPalettes();
    out.SetOutputDevice(device);
    // The printer takes its painter together with the printable rectangle, here the whole image;
    // the other devices take a painter and a control, which is null here.
    if (device == kPrinterDevice)
      out.SetPrinterOutput(&painter, {0, 0, size.width(), size.height()});
    else
      out.SetOutputCanvas(&painter, nullptr);
    draw();
    painter.end();
    // The caller's `out` may live on while this painter is destroyed on return, so the canvas is
    // unbound first.
    out.SetOutputCanvas(nullptr, nullptr);
    return image;
  }
  // For tests that need only the image: the output object is made here and gone afterwards. Tests
  // that read its state later pass their own to the other overload.
  static QImage Draw(std::uint8_t device, const std::function<void(TDrawingOutput&)>& draw, QSize size = {64, 64}) {
    TDrawingOutput out;
    return Draw(out, device, [&] { draw(out); }, size);
  }

  // Counts exact matches only, so a blended edge pixel would belong to no colour.
  static int Count(const QImage& image, QRgb color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
    return n;
  }
};

TEST_F(DrawingOutputTest, PaletteColoursOnScreenAndBlackAndWhiteExchangedOnPaper) {
  struct Case {
    std::uint8_t device;
    int index;
    QRgb expected;
  };
  // Index 7 is almost white on the screen but black on printer and bitmap, like 15. An index
  // outside the palette draws black on the screen.
  const Case cases[] = {
      {kScreenDevice, 0, kBlack},          {kScreenDevice, 15, kWhite},
      {kScreenDevice, 7, qRgb(240, 251, 255)}, {kScreenDevice, 16, qRgb(192, 192, 192)},
      {kScreenDevice, 64, qRgb(173, 95, 41)},  {kPrinterDevice, 0, kWhite},
      {kPrinterDevice, 15, kBlack},        {kPrinterDevice, 7, kBlack},
      {kPrinterDevice, 12, kRed},          {kBitmapDevice, 0, kWhite},
      {kBitmapDevice, 7, kBlack},          {kBitmapDevice, 9, kBlue},
      {kScreenDevice, 81, kBlack},         {kScreenDevice, -1, kBlack},  // outside the palette
  };
  for (const Case& c : cases) {
    const QImage image = Draw(c.device, [&](TDrawingOutput& out) {
      out.SetColorIndex(c.index);
      DrawRectDevice(out, 10, 10, 30, 30, true);
    });
    // The inside is painted by the brush and the left edge by the pen, so the two checks prove
    // that SetColorIndex sets both.
    EXPECT_EQ(image.pixel(20, 20), c.expected) << "device " << int(c.device) << " index " << c.index;  // fill
    EXPECT_EQ(image.pixel(10, 20), c.expected) << "device " << int(c.device) << " index " << c.index;  // outline
  }
  // These values carry red in the low byte, the reverse of QRgb: 0x00FF0000 is blue and 0x0000FF
  // red.
  struct RgbCase {
    std::uint8_t device;
    std::int32_t value;
    QRgb expected;
  };
  for (const RgbCase& c : {RgbCase{kBitmapDevice, 0, kWhite}, RgbCase{kBitmapDevice, 0xFFFFFF, kBlack},
                           RgbCase{kPrinterDevice, 0x02FFFFFF, kBlack}, RgbCase{kScreenDevice, 0, kBlack},
                           RgbCase{kScreenDevice, 0x00FF0000, kBlue}, RgbCase{kBitmapDevice, 0x0000FF, kRed}}) {
    const QImage image = Draw(c.device, [&](TDrawingOutput& out) {
      out.SetPenColorRgb(c.value);
      out.SetBrushColorRgb(c.value);
      DrawRectDevice(out, 10, 10, 30, 30, true);
    });
    EXPECT_EQ(image.pixel(20, 20), c.expected) << "device " << int(c.device) << " value " << c.value;
  }
}

TEST_F(DrawingOutputTest, ReappliedColoursAreExchangedOnce) {
  // Index 0 becomes white on the bitmap; a new fill style, line style or
  // width re-applies that white, not black.
  const QImage image = Draw(kBitmapDevice, [](TDrawingOutput& out) {
    out.SetColorIndex(0);
    // Each of these setters applies the stored colour anew. If they sent it through the exchange
    // again, the white would turn back into black.
    out.SetFillStyle(1, -1);
    out.SetLineStyle(1, -1);
    out.SetLineWidth(2);
    DrawRectDevice(out, 10, 10, 30, 30, true);
    // The field holds the colour after the exchange, here palette white with its 0x02 byte, not
    // the colour of index 0.
    EXPECT_EQ(out.BrushColor, 0x02FFFFFF);
    EXPECT_EQ(out.PenColor, 0x02FFFFFF);
  });
  EXPECT_EQ(image.pixel(20, 20), kWhite);
  EXPECT_EQ(image.pixel(10, 20), kWhite);
}

TEST_F(DrawingOutputTest, LinesInDevicePixelsWorldUnitsWidthsAndDashes) {
  QImage image = Draw(kScreenDevice, [](TDrawingOutput& out) {
    out.SetPenColorIndex(12);
    DrawLineDevice(out, 5, 10, 50, 10);
    out.SetLineWidth(3);
    DrawLineDevice(out, 5, 30, 50, 30);
  });
  for (int x : {6, 25, 49}) EXPECT_EQ(image.pixel(x, 10), kRed) << x;
  EXPECT_EQ(image.pixel(25, 9), kPaper);
  EXPECT_EQ(image.pixel(25, 11), kPaper);
  // A width of 3 spreads evenly about the line: row 30 and one row on each side.
  for (int y : {29, 30, 31}) EXPECT_EQ(image.pixel(25, y), kRed) << y;
  EXPECT_EQ(image.pixel(25, 27), kPaper);
  EXPECT_EQ(image.pixel(25, 33), kPaper);

  // A 100 x 100 bitmap showing world 0..100 with y upward: world y 20 is row 80.
  image = Draw(
      kBitmapDevice,
      [](TDrawingOutput& out) {
        ASSERT_TRUE(out.SetWorldWindow(0, 0, 100, 100));
        out.SetPenColorIndex(9);
        DrawLineWorld(out, 10, 20, 90, 20);
        // The line is dropped as a whole and not clipped; a clipped one would have coloured (95,
        // 80), which is checked below.
        DrawLineWorld(out, 10, 20, 40000, 20);  // beyond the device limit: skipped
      },
      {100, 100});
  EXPECT_EQ(image.pixel(50, 80), kBlue);
  EXPECT_EQ(image.pixel(50, 20), kPaper);
  EXPECT_EQ(image.pixel(95, 80), kPaper);

  // Dashes of 18 on and 6 off, dots of 3 and 3; gaps keep the paper or take
  // the background colour.
  image = Draw(kScreenDevice, [](TDrawingOutput& out) {
    out.SetPenColorIndex(12);
    // A background of -1 leaves the gaps transparent, while the dotted line below fills them with
    // index 9.
    out.SetLineStyle(2, -1);
    DrawLineDevice(out, 0, 10, 63, 10);
    out.SetLineStyle(3, 9);
    DrawLineDevice(out, 0, 20, 63, 20);
    out.SetLineStyle(1, 9);
    DrawLineDevice(out, 0, 30, 63, 30);
  });
  // The dash pattern repeats every 24 pixels: 40 is 16 into the second dash, and 43 is 19 in,
  // already in the gap.
  for (int x : {1, 16, 25, 40}) EXPECT_EQ(image.pixel(x, 10), kRed) << x;
  for (int x : {19, 22, 43}) EXPECT_EQ(image.pixel(x, 10), kPaper) << x;
  // The dots repeat every 6 pixels: 6 and 8 lie in the second dot, 9 in the gap after it.
  for (int x : {0, 2, 6, 8}) EXPECT_EQ(image.pixel(x, 20), kRed) << x;
  for (int x : {3, 5, 9}) EXPECT_EQ(image.pixel(x, 20), kBlue) << x;
  EXPECT_EQ(Count(image.copy(0, 30, 64, 1), kRed), 63);  // solid again, the end point left out
}

// Which hatch lines a fill shows: whole rows, whole columns, and diagonals
// falling ("\") or rising ("/") from left to right.
struct Hatch {
  bool rows = false, columns = false, falling = false, rising = false;
  // Compares all four flags, so a hatch with one kind of line too many fails as well.
  bool operator==(const Hatch&) const = default;
};

// Sorts a fill by the lines found in it: one row or column of pure ink across the inspected square
// is enough, and for diagonals one unbroken run of 8 pixels.
Hatch HatchOf(const QImage& image, QRgb ink) {
  Hatch h;
  // The square covers pixels 8 to 47, clear of the rectangle's outline at 0 and 63, which would
  // otherwise count as a full row and column.
  const QRect inside(8, 8, 40, 40);
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    bool full = true;
    for (int x = inside.left(); x <= inside.right(); ++x) full &= image.pixel(x, y) == ink;
    h.rows |= full;
  }
  for (int x = inside.left(); x <= inside.right(); ++x) {
    bool full = true;
    for (int y = inside.top(); y <= inside.bottom(); ++y) full &= image.pixel(x, y) == ink;
    h.columns |= full;
  }
  // A diagonal run of 8 pixels.
  for (int y = inside.top(); y <= inside.bottom() - 8; ++y)
    for (int x = inside.left(); x <= inside.right() - 8; ++x) {
      // `down` runs from (x, y) to (x + 7, y + 7) and `up` from (x, y + 7) to (x + 7, y). The
      // loops stop 8 short of the edge, so both stay inside the square.
      bool down = true, up = true;
      for (int i = 0; i < 8; ++i) {
        down &= image.pixel(x + i, y + i) == ink;
        up &= image.pixel(x + i, y + 7 - i) == ink;
      }
      h.falling |= down;
      h.rising |= up;
    }
  return h;
}

TEST_F(DrawingOutputTest, FillStylesHatchTheBrushOverTransparentOrColouredGaps) {
  struct Case {
    int style;
    Hatch hatch;
  };
  // The flags are in the order rows, columns, falling, rising.
  const Case cases[] = {
      {6, {true, false, false, false}},  // horizontal
      {3, {true, true, false, false}},   // cross
      {5, {false, false, true, false}},  // forward diagonal
      {2, {false, false, false, true}},  // backward diagonal
      {4, {false, false, true, true}},   // diagonal cross
  };
  for (const Case& c : cases) {
    const QImage clear = Draw(kScreenDevice, [&](TDrawingOutput& out) {
      out.SetColorIndex(12);
      out.SetFillStyle(c.style, -1);
      DrawRectDevice(out, 0, 0, 64, 64, true);
    });
    EXPECT_EQ(HatchOf(clear, kRed), c.hatch) << "style " << c.style;
    EXPECT_GT(Count(clear, kPaper), 64 * 64 / 2) << "style " << c.style;  // the gaps show the paper

    const QImage filled = Draw(kScreenDevice, [&](TDrawingOutput& out) {
      out.SetColorIndex(12);
      out.SetFillStyle(c.style, 9);
      DrawRectDevice(out, 0, 0, 64, 64, true);
    });
    EXPECT_EQ(Count(filled, kPaper), 0) << "style " << c.style;
    // Red and blue together make up all 4096 pixels, so hatch lines are drawn without blended
    // edges.
    EXPECT_EQ(Count(filled, kRed) + Count(filled, kBlue), 64 * 64) << "style " << c.style;
  }
  const QImage solid = Draw(kScreenDevice, [](TDrawingOutput& out) {
    out.SetColorIndex(12);
    // A solid fill has no gaps for the background to show in, yet the opaque state is still
    // recorded.
    out.SetFillStyle(1, 3);
    DrawRectDevice(out, 0, 0, 64, 64, true);
    EXPECT_TRUE(out.OpaqueBackground);
  });
  EXPECT_EQ(Count(solid, kRed), 64 * 64);

  // A transparent background leaves filled shapes to their outline.
  const QImage outline = Draw(kScreenDevice, [](TDrawingOutput& out) {
    out.SetColorIndex(12);
    // Called after the colour is set, this takes the filling away but leaves the pen, so only the
    // outline appears.
    out.SetTransparentBackground(-1);
    DrawRectDevice(out, 0, 0, 64, 64, true);
  });
  EXPECT_EQ(outline.pixel(0, 30), kRed);
  EXPECT_EQ(outline.pixel(30, 30), kPaper);
}

TEST_F(DrawingOutputTest, PatternFillsRepeatTheirEightByEightBitmaps) {
  // Rows of each pattern, high bit leftmost; a set bit is a white pixel of
  // the bitmap and shows the background, a clear bit takes the brush colour.
  const std::pair<int, std::array<int, 8>> patterns[] = {
      {100, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},
      {101, {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33}},
      {102, {0x24, 0x00, 0x92, 0x00, 0x49, 0x00, 0x24, 0x00}},
      {103, {0x00, 0x10, 0x01, 0x00, 0x00, 0x40, 0x00, 0x04}},
  };
  for (const auto& [style, rows] : patterns) {
    for (int background : {-1, 9}) {
      const QImage image = Draw(kScreenDevice, [&](TDrawingOutput& out) {
        out.SetColorIndex(12);
        out.SetFillStyle(style, background);
        DrawRectDevice(out, 0, 0, 64, 64, true);
      });
      const QRgb gap = background < 0 ? kPaper : kBlue;
      // These 16 x 16 pixels hold four repeats of the bitmap and keep clear of the outline.
      for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) {
          // The pattern is anchored at the device origin, hence the plain remainders. For style
          // 100 in row 8, 0xAA has its high bit set: x = 8 shows the gap and x = 9 the brush.
          const bool white = rows[y % 8] & (0x80 >> (x % 8));
          // ASSERT ends the test at the first wrong pixel instead of reporting hundreds.
          ASSERT_EQ(image.pixel(x, y), white ? gap : kRed) << "pattern " << style << " at " << x << "," << y;
        }
    }
  }
}

TEST_F(DrawingOutputTest, RectanglesEllipsesAndMarkers) {
  // Marker 4 at (100, 100): the box from (95, 95) to (105, 105), right and
  // bottom edge outside; marker 5 its outline only; marker 6 nothing.
  QImage image = Draw(
      kScreenDevice,
      [](TDrawingOutput& out) {
        out.SetPenColorIndex(12);
        out.SetBrushColorIndex(9);
        DrawMarker(out, 100, 100, 4);
        DrawMarker(out, 40, 40, 5);
        DrawMarker(out, 160, 160, 6);
      },
      {200, 200});
  EXPECT_EQ(image.pixel(95, 95), kRed);
  EXPECT_EQ(image.pixel(104, 104), kRed);
  EXPECT_EQ(image.pixel(100, 100), kBlue);
  EXPECT_EQ(image.pixel(105, 105), kPaper);
  EXPECT_EQ(image.pixel(94, 100), kPaper);
  EXPECT_EQ(image.pixel(35, 35), kRed);
  // Marker 5 includes its right edge, 40 + 5 = 45, whereas marker 4 ends one pixel before 105.
  EXPECT_EQ(image.pixel(45, 40), kRed);
  EXPECT_EQ(image.pixel(40, 40), kPaper);
  EXPECT_EQ(Count(image.copy(140, 140, 40, 40), kPaper), 40 * 40);

  // Corners in either order fill the same box.
  const auto box = [](int x1, int y1, int x2, int y2) {
    return Draw(kScreenDevice, [&](TDrawingOutput& out) {
      out.SetColorIndex(12);
      DrawRectDevice(out, x1, y1, x2, y2, true);
    });
  };
  EXPECT_EQ(box(10, 10, 0, 0), box(0, 0, 10, 10));
  // Right and bottom edge are left out, so corners 0 and 10 cover 10 x 10 pixels.
  EXPECT_EQ(Count(box(0, 0, 10, 10), kRed), 100);

  // Markers 1 and 2 leave the pen one pixel wide.
  TDrawingOutput out;
  // The output object belongs to the test, so its pen width can be read after Draw has returned.
  Draw(out, kScreenDevice, [&] {
    out.SetPenColorIndex(12);
    out.SetLineWidth(2);
    DrawMarker(out, 20, 20, 1);
  });
  EXPECT_EQ(out.PenWidth, 1);

  // An ellipse of world radii (20, 10) on a window with y upward.
  image = Draw(
      kBitmapDevice,
      [](TDrawingOutput& out) {
        ASSERT_TRUE(out.SetWorldWindow(0, 0, 100, 100));
        // With a negative scale the upper and lower edge of the ellipse change places, and it must
        // be drawn all the same.
        ASSERT_LT(out.World.ScaleY, 0);
        out.SetColorIndex(12);
        DrawEllipseWorld(out, 50, 50, 20, 10);
      },
      {100, 100});
  // The ellipse spans x 30 to 70 and y 40 to 60. The red samples lie just within its ends and the
  // paper samples 5 pixels beyond them.
  EXPECT_EQ(image.pixel(50, 50), kRed);
  EXPECT_EQ(image.pixel(33, 50), kRed);
  EXPECT_EQ(image.pixel(50, 43), kRed);
  EXPECT_EQ(image.pixel(50, 35), kPaper);
  EXPECT_EQ(image.pixel(25, 50), kPaper);
}

TEST_F(DrawingOutputTest, OutputDeviceAndPrintState) {
  TDrawingOutput out;
  out.SetOutputDevice(kPrinterDevice);
  EXPECT_TRUE(out.IsPrinting());
  // While printing, a change to the bitmap is ignored; going back to the screen, as below, ends
  // the print and makes the bitmap selectable.
  out.SetOutputDevice(kBitmapDevice);
  EXPECT_EQ(out.GetOutputDevice(), kPrinterDevice);  // the print is still active
  EXPECT_FALSE(out.IsBitmapOutput());
  out.SetOutputDevice(kScreenDevice);
  EXPECT_FALSE(out.IsPrinting());
  out.SetOutputDevice(kBitmapDevice);
  EXPECT_TRUE(out.IsBitmapOutput());
  // An unknown device number is accepted but has no canvas, and a world window cannot be set on
  // it.
  out.SetOutputDevice(3);
  EXPECT_EQ(out.OutputCanvas(), nullptr);
  EXPECT_FALSE(out.SetWorldWindow(0, 0, 1, 1));

  // Without a painter nothing is drawn and nothing fails.
  out.SetOutputDevice(kScreenDevice);
  out.InitPalettes();
  out.SetColorIndex(12);
  out.SetFillStyle(6, 3);
  out.SetLineStyle(2, 3);
  DrawRectDevice(out, 0, 0, 5, 5, true);
  DrawLineDevice(out, 0, 0, 5, 5);
  DrawScreenTextIndexed(out, 5, 5, 12, -1, 0, "x");
  // Without a canvas the setters record no colour, so the pen is still unset after
  // SetColorIndex(12).
  EXPECT_EQ(out.PenColor, -1);
  EXPECT_FALSE(out.SetWorldWindow(0, 0, 1, 1));  // no screen control
}

TEST_F(DrawingOutputTest, WorldWindowOnAScreenControlAndOnAPrinterPage) {
  QWidget control;
  control.resize(200, 100);
  // The widget has no parent, so its position is the screen origin that device coordinates
  // include.
  control.move(10, 20);
  TDrawingOutput out;
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(kPaper);
  QPainter painter(&image);
  out.InitPalettes();
  out.SetOutputCanvas(&painter, &control);
  ASSERT_EQ(out.ControlScreenOrigin().X, 10);
  ASSERT_EQ(out.ControlScreenOrigin().Y, 20);
  ASSERT_TRUE(out.SetWorldWindow(0, 0, 100, 50));
  // The drawable rectangle reaches one pixel past the client area, so 200 x 100 pixels count as
  // 201 x 101.
  EXPECT_EQ(out.World.DeviceWidth, 201);
  EXPECT_EQ(out.World.DeviceHeight, 101);
  std::int32_t X = 0, Y = 0;
  ASSERT_TRUE(out.WorldToDevice(100, 0, X, Y));
  // 100 units at 2.01 pixels are 201, plus the control's 10; 50 units at 2.02 are 101, plus its
  // 20.
  EXPECT_EQ(std::pair(X, Y), std::pair(211, 121));
  double x = -1, y = -1;
  out.DeviceToWorld(10, 20, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(0.0, 50.0));
  EXPECT_EQ(out.ClientToScreenPoint(5, 6).X, 15);
  const TDeviceRect client = out.OutputClientRect();
  const TDeviceRect onScreen = out.OutputScreenRect();
  EXPECT_EQ(std::tuple(client.Left, client.Top, client.Right, client.Bottom), std::tuple(0, 0, 200, 100));
  EXPECT_EQ(std::tuple(onScreen.Left, onScreen.Top, onScreen.Right, onScreen.Bottom), std::tuple(10, 20, 210, 120));
  // Normalised fractions of a 1,001 x 501 screen: world (100, 0) is pixel (211, 121).
  out.Screen.ScreenWidth = 1000;
  // The screen fields hold the last pixel index, which is the divisor of the fractions: 10 / 1000
  // = 0.01, 20 / 500 = 0.04 and 121 / 500 = 0.242.
  out.Screen.ScreenHeight = 500;
  double nx1 = 0, ny1 = 0, nx2 = 0, ny2 = 0;
  ASSERT_TRUE(out.WorldRectToNormalized(0, 50, 100, 0, nx1, ny1, nx2, ny2));
  EXPECT_EQ(std::tuple(nx1, ny1, nx2, ny2), std::tuple(0.01, 0.04, 0.211, 0.242));
  // A corner beyond the device limit makes the whole conversion fail.
  EXPECT_FALSE(out.WorldRectToNormalized(0, 50, 1e6, 0, nx1, ny1, nx2, ny2));
  ASSERT_TRUE(out.NormalizedToWorld(0.211, 0.242, x, y));
  EXPECT_NEAR(x, 100, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
  // Lines land in the control's own pixels: world (0, 25) is client (0, 50).
  out.SetPenColorIndex(12);
  // World y 25 lies 50.5 pixels below the top edge, which rounds to the even 50. The painter works
  // in the control's own pixels, so the screen origin must not appear in the image.
  DrawLineWorld(out, 0, 25, 50, 25);
  painter.end();
  EXPECT_EQ(image.pixel(20, 50), kRed);
  EXPECT_EQ(image.pixel(20, 49), kPaper);

  // The printer page: device pixels of the page, the world window on the
  // printable rectangle, no control origin even with a screen control bound.
  QImage page(120, 80, QImage::Format_RGB32);
  page.fill(kPaper);
  QPainter pagePainter(&page);
  out.SetOutputDevice(kPrinterDevice);
  out.SetPrinterOutput(&pagePainter, {10, 20, 110, 70});
  EXPECT_EQ(out.ControlScreenOrigin().X, 0);
  // SetPrinterOutput also records the printable rectangle in the shared device block.
  EXPECT_EQ(GrDevice().PrintableRect.Right, 110);
  ASSERT_TRUE(out.SetWorldWindow(0, 0, 100, 50));
  // Page columns 10 to 110 are counted with both ends: 101 pixels.
  EXPECT_EQ(out.World.DeviceWidth, 101);
  ASSERT_TRUE(out.WorldToDevice(0, 50, X, Y));
  // The upper left world corner falls on the corner of the printable rectangle, without the
  // control's offset.
  EXPECT_EQ(std::pair(X, Y), std::pair(10, 20));
  out.SetPenColorIndex(15);  // white on the screen: black on paper
  DrawLineWorld(out, 0, 25, 50, 25);  // row 20 + 25.5, to even
  pagePainter.end();
  EXPECT_EQ(page.pixel(30, 46), kBlack);
  EXPECT_EQ(page.pixel(30, 45), kPaper);
  out.SetOutputDevice(kScreenDevice);
}

TEST_F(DrawingOutputTest, TextCellsAndLinesInDevicePixels) {
  TInterfaceSettings& ui = AppSettings().Interface;
  // Settings and device block are shared by the whole program, so copies are taken here and
  // written back at the end.
  const TInterfaceSettings savedUi = ui;
  const TGrDeviceBlock savedDevice = GrDevice();
  ui.TextWidthGlb = 11;
  ui.TextHeightGlb = 13;
  GrDevice().ScreenDpiX = GrDevice().ScreenDpiY = 96;
  GrDevice().PrinterDpiX = GrDevice().PrinterDpiY = 600;
  TDrawingOutput out;
  // On the screen a character takes 0.8 of the global width: 10 * 11 * 0.8 = 88. Lines take 0.92
  // of the global height, 2 * 13 * 0.92 = 23.92.
  EXPECT_EQ(out.CharsToDeviceWidth(10), 88);
  EXPECT_EQ(out.LinesToDeviceHeight(2), 24);  // 23.92
  out.SetOutputDevice(kPrinterDevice);
  // The screen width is made whole before it is scaled; 24.2 * 600 / 96 would give 151 instead of
  // 150.
  EXPECT_EQ(out.CharsToDeviceWidth(4), 150);   // 24.2 screen pixels, 24 * 600 / 96
  EXPECT_EQ(out.LinesToDeviceHeight(2), 162);  // 26 screen pixels, 162.5 to even
  out.SetOutputDevice(kBitmapDevice);
  out.Screen.ScreenWidth = 0;
  EXPECT_EQ(out.CharsToDeviceWidth(10), 0);  // no screen recorded: no division by zero
  // A bitmap of 100 pixels at 96 dpi is 26 mm (26.46 rounded) wide: 10 of its
  // pixels are 2.6 mm, 7.40 points of 0.3514598 mm.
  out.BitmapWidth = out.BitmapHeight = 100;
  out.BitmapDpi = 96;
  double across = 0, down = 0;
  // A length of 0 pixels counts as one, so `down` is 0.26 mm, a tenth of `across`.
  out.OutputPixelsToPoints(10, 0, across, down);
  EXPECT_NEAR(across, 7.3977, 1e-4);
  EXPECT_NEAR(down, 0.73977, 1e-5);
  ui = savedUi;
  GrDevice() = savedDevice;
}

// The expected families are looked up on the machine, so the test needs the Liberation Sans and
// DejaVu Sans fonts installed.
TEST_F(DrawingOutputTest, WindowsFacesMapToInstalledMetricCompatibleFonts) {
  for (const char* face : {"Arial", "Tahoma", "MS Sans Serif", "ms sans serif"}) {
    TFontRequest request;
    request.Face = face;
    request.Height = -20;
    // QFontInfo reports the family Qt really found, where QFont would only repeat the requested
    // name.
    EXPECT_EQ(QFontInfo(FontOfRequest(request)).family(), "Liberation Sans") << face;
  }
  EXPECT_EQ(InstalledFontFamily("DejaVu Sans"), "DejaVu Sans");

  // A positive height is the cell, a negative one the character; a width sets
  // the average character width.
  TFontRequest request;
  request.Face = "Arial";
  request.Height = 30;
  EXPECT_NEAR(QFontMetrics(FontOfRequest(request)).height(), 30, 1);
  request.Height = -30;
  EXPECT_EQ(FontOfRequest(request).pixelSize(), 30);
  // Size is the wanted average character width, and the font is stretched or narrowed to it at the
  // same height.
  request.Size = 10;
  EXPECT_NEAR(QFontMetrics(FontOfRequest(request)).averageCharWidth(), 10, 1);
}

TEST_F(DrawingOutputTest, FontsAreMadeOnlyWhenTheirLookChanges) {
  TDrawingOutput out;
  TFontRequest request;
  request.Face = "Arial";
  request.Height = 14;
  request.Quality = 1;
  out.SelectTextFont(request);
  request.Quality = 2;  // quality, character set, precisions and pitch are not compared
  request.CharSet = 1;
  out.SelectTextFont(request);
  ASSERT_TRUE(out.FontRequest);
  // The first request is still stored, which shows that the second call kept the existing font.
  EXPECT_EQ(out.FontRequest->Quality, 1);
  request.Height = 15;
  out.SelectTextFont(request);
  // The height is part of the comparison, so this request replaced the stored one, including its
  // other fields.
  EXPECT_EQ(out.FontRequest->Height, 15);
  request.Face = "arial";  // faces compare exactly
  out.SelectTextFont(request);
  EXPECT_EQ(out.FontRequest->Face, "arial");

  EXPECT_GT(out.TextExtentOf("WWWW").Width, out.TextExtentOf("iiii").Width);
  EXPECT_GT(out.TextExtentOf("x").Height, 0);
  const std::string longText(300, 'W');
  // Measuring stops at 255 characters: 300 and 255 of them come out equally wide.
  EXPECT_EQ(TDrawingOutput::MeasureText(longText, 300, out.Font).Width,
            TDrawingOutput::MeasureText(longText.substr(0, 255), 255, out.Font).Width);
  // The second argument limits the characters measured, and a count beyond the end of the text is
  // cut to its length.
  EXPECT_EQ(TDrawingOutput::MeasureText("WWW", 2, out.Font).Width, TDrawingOutput::MeasureText("WW", 9, out.Font).Width);
}

// The box of the pixels of a colour.
QRect InkBox(const QImage& image, QRgb ink) {
  // A null rectangle united with a pixel gives that pixel. Without any ink the box stays empty,
  // which callers check before they read its edges.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == ink) box |= QRect(x, y, 1, 1);
  return box;
}

TEST_F(DrawingOutputTest, TextsSitOnTheirLowerLeftCorner) {
  QImage image = Draw(
      kScreenDevice,
      [](TDrawingOutput& out) { DrawScaledTextIndexed(out, 10, 40, 8, 20, 12, -1, 0, "HH", ""); }, {100, 60});
  QRect ink = InkBox(image, kRed);
  ASSERT_FALSE(ink.isEmpty());
  // The point (10, 40) is the lower left corner and the height 20, so the ink must stay right of
  // column 10 and between rows 20 and 40.
  EXPECT_GE(ink.left(), 10);
  EXPECT_LE(ink.bottom(), 40);
  EXPECT_GE(ink.top(), 20);

  // With a background index the text box is filled; on the bitmap red stays
  // red and black (index 0) becomes white.
  image = Draw(
      kBitmapDevice,
      [](TDrawingOutput& out) { DrawScaledTextIndexed(out, 10, 40, 8, 20, 12, 0, 0, "HH", "Tahoma"); }, {100, 60});
  // The filled box ends at the text's lower edge: row 39 has the background, row 41 the paper.
  EXPECT_EQ(image.pixel(11, 39), kWhite);
  EXPECT_EQ(image.pixel(11, 41), kPaper);
  EXPECT_GT(Count(image, kRed), 0);

  // A quarter turn writes upward from the point, escapement 900.
  TDrawingOutput out;
  image = Draw(out, kScreenDevice, [&] { DrawTextQuarterTurn(out, 40, 80, 20, 8, 12, -1, 1, "HHHH"); }, {100, 100});
  ASSERT_TRUE(out.FontRequest);
  // Escapement counts tenths of a degree, so 900 is a quarter turn counterclockwise.
  EXPECT_EQ(out.FontRequest->Escapement, 900);
  EXPECT_EQ(out.FontRequest->PitchAndFamily, 48);
  ink = InkBox(image, kRed);
  ASSERT_FALSE(ink.isEmpty());
  // The turned text stands on column 40 with its letters to the left, and its first letter starts
  // at row 80.
  EXPECT_LE(ink.right(), 40);
  EXPECT_LE(ink.bottom(), 80);
  EXPECT_GT(ink.height(), ink.width());

  // Nothing at a negative position, for an empty text or a size below 1.
  image = Draw(kScreenDevice, [](TDrawingOutput& out) {
    // Each call breaks one condition: a negative x, a width of 0, a negative y and an empty text.
    DrawScaledTextIndexed(out, -1, 40, 8, 20, 12, -1, 0, "HH", "");
    DrawScaledTextIndexed(out, 10, 40, 0, 20, 12, -1, 0, "HH", "");
    DrawScreenTextIndexed(out, 10, -1, 12, -1, 0, "HH");
    DrawScreenTextRgb(out, 10, 40, 0x0000FF, -1, 0, "");
  });
  EXPECT_EQ(Count(image, kPaper), 64 * 64);
}

TEST_F(DrawingOutputTest, TextColoursAndTheirRefusals) {
  TDrawingOutput out;
  const QImage image = Draw(out, kScreenDevice, [&] {
    out.SetTextColorIndex(12, -1);
    EXPECT_EQ(out.TextColorIndex, 12);
    EXPECT_EQ(out.TextColor, 0x020000FF);
    EXPECT_FALSE(out.TextOpaque);
    // The background -2 is neither an index nor the -1 for transparent. The recorded indices are
    // reset, but the colour already in use stays.
    out.SetTextColorIndex(9, -2);  // refused: the canvas keeps red
    EXPECT_EQ(out.TextColorIndex, -1);
    EXPECT_EQ(out.TextBackColor, -1);
    EXPECT_EQ(out.TextColor, 0x020000FF);
    // A negative text colour is refused in the same way, and the red from the first call remains.
    out.SetTextColorRGB(-5, -1);
    EXPECT_EQ(out.TextColor, 0x020000FF);
    out.SetTextColorRGB(0x00FF0000, 0x0000FF);
    EXPECT_EQ(out.TextColor, 0x00FF0000);
    EXPECT_EQ(out.TextBackColor, 0x0000FF);
  });
  (void)image;
}

TEST_F(DrawingOutputTest, PrintedTextsUseTheScalableFontAndScreenTextsTheControlFont) {
  TInterfaceSettings& ui = AppSettings().Interface;
  const TInterfaceSettings saved = ui;
  ui.ControlFontName = "DejaVu Sans";
  ui.ControlFontHeight = -11;
  TDrawingOutput out;
  out.TextFontName = "Tahoma";
  // On paper the 25 and 7 become height and width of the font; the screen call below ignores them
  // and takes the control font's height.
  Draw(out, kPrinterDevice, [&] { DrawTextIndexed(out, 5, 30, 25, 7, 12, -1, 0, "Aa"); });
  ASSERT_TRUE(out.FontRequest);
  EXPECT_EQ(out.FontRequest->Face, "Tahoma");
  EXPECT_EQ(out.FontRequest->Height, 25);
  EXPECT_EQ(out.FontRequest->Size, 7);
  // The request keeps the Windows face name, and only the font made from it carries the installed
  // family.
  EXPECT_EQ(out.Font.family(), "Liberation Sans");
  Draw(out, kScreenDevice, [&] { DrawTextIndexed(out, 5, 30, 25, 7, 12, -1, 0, "Aa"); });
  EXPECT_EQ(out.FontRequest->Face, "DejaVu Sans");
  EXPECT_EQ(out.FontRequest->Height, -11);
  out.TextFontName.clear();  // an empty print face falls back to the control font
  Draw(out, kPrinterDevice, [&] { DrawTextIndexed(out, 5, 30, 25, 7, 12, -1, 0, "Aa"); });
  // The fallback is written into TextFontName itself, so later prints use it too.
  EXPECT_EQ(out.TextFontName, "DejaVu Sans");
  ui = saved;
}

// A tool with a preset answer that counts its Finish calls through a pointer, so the count can
// still be read after the tool has been freed.
class RecordingTool : public TMouseTool {
 public:
  explicit RecordingTool(int* finished, bool answer = true, bool throws = false)
      : finished_(finished), answer_(answer), throws_(throws) {}
  void Finish() override { ++*finished_; }
  bool MouseEvent(std::int32_t, std::int32_t, int) override {
    if (throws_) throw std::runtime_error("tool");
    return answer_;
  }

 private:
  // Not owned: the counter must outlive the tool.
  int* finished_;
  bool answer_, throws_;
};

TEST_F(DrawingOutputTest, MouseToolsAnswerUnlessAbsentPrintingOrFailing) {
  TDrawingOutput out;
  int finished = 0;
  EXPECT_FALSE(MouseToolEvent(out, 1, 2, 0, nullptr));
  RecordingTool handles(&finished, true);
  EXPECT_TRUE(MouseToolEvent(out, 1, 2, 0, &handles));
  RecordingTool declines(&finished, false);
  EXPECT_FALSE(MouseToolEvent(out, 1, 2, 0, &declines));
  RecordingTool throws(&finished, true, true);
  // The exception must not leave MouseToolEvent; a failing tool counts as one that did not handle
  // the event.
  EXPECT_FALSE(MouseToolEvent(out, 1, 2, 0, &throws));

  std::unique_ptr<TMouseTool> tool = std::make_unique<RecordingTool>(&finished);
  out.SetOutputDevice(kPrinterDevice);
  // This tool would answer true, so the refusal comes from the print state alone.
  EXPECT_FALSE(MouseToolEvent(out, 1, 2, 0, tool.get()));
  // The pointer goes in by reference: FreeMouseTool empties it when it frees the tool and leaves
  // it alone while printing.
  FreeMouseTool(out, tool);
  EXPECT_NE(tool, nullptr);  // kept while printing
  out.SetOutputDevice(kScreenDevice);
  FreeMouseTool(out, tool);
  EXPECT_EQ(tool, nullptr);
  // One call only: neither the mouse events nor the refused release during printing finished a
  // tool.
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace zo
