#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/geometry/WorldWindow.h"

namespace zo {
namespace {

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A control of 200 x 100 client pixels at screen position (10, 20): its
// drawable rectangle reaches one pixel past the client area.
TWorldWindow ControlWindow() {
  TWorldWindow w;
  EXPECT_TRUE(SetWorldWindow(w, {10, 20, 210, 120}, {10, 20}, 0, 0, 100, 50));
  return w;
}

TEST(WorldWindowTest, MapsTheWindowOntoTheDrawableRectangle) {
  const TWorldWindow w = ControlWindow();
  EXPECT_EQ(w.DeviceWidth, 201);
  EXPECT_EQ(w.DeviceHeight, 101);
  EXPECT_DOUBLE_EQ(w.ScaleX, 2.01);
  EXPECT_DOUBLE_EQ(w.ScaleY, -2.02);
  EXPECT_DOUBLE_EQ(w.WorldOriginY, 50);

  struct Case {
    double x, y;
    std::int32_t X, Y;
  };
  // x1 on the left edge, y2 on the top edge; x2 and y1 one device size further;
  // the middle falls on 100.5 and 50.5 pixels, which round to even.
  for (const Case& c : {Case{0, 50, 10, 20}, Case{100, 0, 211, 121}, Case{50, 25, 110, 70}, Case{-10, 60, -10, 0}}) {
    std::int32_t X = 0, Y = 0;
    ASSERT_TRUE(WorldToDevice(w, c.x, c.y, X, Y)) << c.x << "," << c.y;
    EXPECT_EQ(X, c.X) << c.x;
    EXPECT_EQ(Y, c.Y) << c.y;
  }
  double x = -1, y = -1;
  DeviceToWorld(w, {10, 20}, 10, 20, x, y);
  EXPECT_DOUBLE_EQ(x, 0);
  EXPECT_DOUBLE_EQ(y, 50);
  DeviceToWorld(w, {10, 20}, 211, 121, x, y);
  EXPECT_NEAR(x, 100, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
}

TEST(WorldWindowTest, HalvesRoundToEven) {
  TWorldWindow w;  // one pixel per world unit, y upward
  ASSERT_TRUE(SetWorldWindow(w, {0, 0, 99, 99}, {0, 0}, 0, 0, 100, 100));
  struct Case {
    double x, y;
    std::int32_t X, Y;
  };
  for (const Case& c : {Case{0.5, 99.5, 0, 0}, Case{1.5, 98.5, 2, 2}, Case{2.5, 97.5, 2, 2}, Case{-0.5, 100.5, 0, 0},
                        Case{-1.5, 101.5, -2, -2}, Case{3.4999, 96.6, 3, 3}}) {
    std::int32_t X = 7, Y = 7;
    ASSERT_TRUE(WorldToDevice(w, c.x, c.y, X, Y));
    EXPECT_EQ(X, c.X) << c.x;
    EXPECT_EQ(Y, c.Y) << c.y;
  }
}

TEST(WorldWindowTest, PointsBeyondTheDeviceLimitOrNotFiniteFail) {
  TWorldWindow w;  // scale 2
  ASSERT_TRUE(SetWorldWindow(w, {0, 0, 199, 199}, {0, 0}, 0, 0, 100, 100));
  std::int32_t X = 7, Y = 7;
  EXPECT_TRUE(WorldToDevice(w, 16250, 100, X, Y));
  EXPECT_EQ(X, 32500);
  for (const auto& [x, y] : {std::pair{16250.5, 100.0}, std::pair{20000.0, 50.0}, std::pair{50.0, -20000.0},
                             std::pair{kNotANumber, 1.0}, std::pair{1.0, kInfinity}, std::pair{-kInfinity, 1.0}, std::pair{1e300, 1.0}}) {
    X = Y = 7;
    EXPECT_FALSE(WorldToDevice(w, x, y, X, Y)) << x << "," << y;
    EXPECT_EQ(X, 7);
    EXPECT_EQ(Y, 7);
  }
  TDevicePosition a{1, 1}, b{2, 2};
  EXPECT_FALSE(WorldRectToDevice(w, 0, 0, 20000, 0, a, b));
  EXPECT_EQ(a.X, 0);  // the first corner converted before the second failed
  EXPECT_EQ(b.X, 2);
}

TEST(WorldWindowTest, DegenerateWindowsAreRefusedAndKeepThePreviousMapping) {
  const TWorldWindow before = ControlWindow();
  struct Case {
    TDeviceRect drawable;
    double x1, y1, x2, y2;
  };
  const Case cases[] = {
      {{10, 20, 210, 120}, 5, 5, 5, 10},        // no width
      {{10, 20, 210, 120}, 0, 3, 100, 3},       // no height
      {{10, 20, 210, 120}, 0, 0, 1e-8, 50},     // narrower than 1e-7
      {{10, 20, 9, 120}, 0, 0, 100, 50},        // drawable rectangle without pixels
      {{10, 20, 0, 120}, 0, 0, 100, 50},        // ... or of negative width
      {{10, 20, 210, 120}, kNotANumber, 0, 100, 50},   // not finite
      {{10, 20, 210, 120}, 0, 0, kInfinity, 50},
      {{10, 20, 210, 120}, -1e308, 0, 1e308, 50},  // width overflows
  };
  for (const Case& c : cases) {
    TWorldWindow w = before;
    EXPECT_FALSE(SetWorldWindow(w, c.drawable, {0, 0}, c.x1, c.y1, c.x2, c.y2)) << c.x1 << " " << c.x2;
    EXPECT_EQ(w.ScaleX, before.ScaleX);
    EXPECT_EQ(w.WorldOriginX, before.WorldOriginX);
    EXPECT_EQ(w.WorldX2, before.WorldX2);
    EXPECT_EQ(w.DeviceOriginX, before.DeviceOriginX);
    std::int32_t X = 0, Y = 0;
    ASSERT_TRUE(WorldToDevice(w, 100, 0, X, Y));
    EXPECT_EQ(X, 211);
    EXPECT_EQ(Y, 121);
  }
}

TEST(WorldWindowTest, ReversedWindowsMirror) {
  TWorldWindow w;  // x to the left, y downward: a window given from right to left
  ASSERT_TRUE(SetWorldWindow(w, {0, 0, 99, 49}, {0, 0}, 100, 50, 0, 0));
  std::int32_t X = 0, Y = 0;
  ASSERT_TRUE(WorldToDevice(w, 100, 0, X, Y));
  EXPECT_EQ(std::pair(X, Y), std::pair(0, 0));
  ASSERT_TRUE(WorldToDevice(w, 0, 50, X, Y));
  EXPECT_EQ(std::pair(X, Y), std::pair(100, 50));
}

TEST(WorldWindowTest, NormalisedFractionsOfTheScreenAndBitmap) {
  TOutputSpace screen{0, 1279, 1023, 0, 0, {}};
  std::int32_t X = 0, Y = 0;
  ASSERT_TRUE(NormalizedToDevice(screen, 0.5, 0.5, X, Y));
  EXPECT_EQ(std::pair(X, Y), std::pair(640, 512));  // 639.5 and 511.5 to even
  double nx = -1, ny = -1;
  DeviceToNormalized(screen, 1279, 1023, nx, ny);
  EXPECT_EQ(std::pair(nx, ny), std::pair(1.0, 1.0));
  EXPECT_FALSE(NormalizedToDevice(screen, kNotANumber, 0.5, X, Y));
  EXPECT_FALSE(NormalizedToDevice(screen, 1e10, 0.5, X, Y));

  const TOutputSpace bitmap{2, 1279, 1023, 101, 51, {}};
  ASSERT_TRUE(NormalizedToDevice(bitmap, 0.25, 1, X, Y));
  EXPECT_EQ(std::pair(X, Y), std::pair(25, 50));
  DeviceToNormalized(bitmap, 50, 25, nx, ny);
  EXPECT_EQ(std::pair(nx, ny), std::pair(0.5, 0.5));

  // No screen recorded, a bitmap of one pixel: no division by zero.
  for (const TOutputSpace& empty : {TOutputSpace{0, 0, 0, 0, 0, {}}, TOutputSpace{2, 0, 0, 1, 1, {}}}) {
    nx = ny = 9;
    DeviceToNormalized(empty, 5, 5, nx, ny);
    EXPECT_EQ(std::pair(nx, ny), std::pair(0.0, 0.0));
  }
}

TEST(WorldWindowTest, ScreenAndPrinterPixelsConvertThroughTheMapping) {
  TPrinterMapping m;  // a 600 dpi page whose printable area starts at (30, 40)
  m.PrinterLeft = 30;
  m.PrinterTop = 40;
  m.ScreenToPrinterX = m.ScreenToPrinterY = 6.25;
  m.PrinterToScreenX = m.PrinterToScreenY = 0.16;
  std::int32_t X = 0, Y = 0;
  ASSERT_TRUE(ScreenToPrinterPoint(m, 130, 40.2, X, Y));
  EXPECT_EQ(std::pair(X, Y), std::pair(625, 1));  // 1.25 rounds to 1
  ASSERT_TRUE(PrinterToScreenPoint(m, 625, 100, X, Y));
  EXPECT_EQ(std::pair(X, Y), std::pair(130, 56));
  X = Y = 7;
  EXPECT_FALSE(ScreenToPrinterPoint(m, 6000, 0, X, Y));  // 37,312 page pixels
  EXPECT_FALSE(PrinterToScreenPoint(m, kNotANumber, 0, X, Y));
  EXPECT_EQ(std::pair(X, Y), std::pair(7, 7));

  const TOutputSpace printer{1, 1279, 1023, 0, 0, m};
  ASSERT_TRUE(NormalizedToDevice(printer, 0.5, 0, X, Y));
  EXPECT_EQ(X, 3812);  // screen 640, then (640 - 30) * 6.25 = 3812.5 to even
}

TEST(WorldWindowTest, PixelsBecomeTypographicPoints) {
  // A device of 254 mm over 1000 pixels: 10 pixels are 2.54 mm, a point is
  // 0.3514598 mm.
  double across = 0, down = 0;
  PixelsToPoints(254, 254, 1000, 1000, 10, 0, across, down);
  EXPECT_NEAR(across, 2.54 / 0.3514598, 1e-12);
  EXPECT_NEAR(down, 0.254 / 0.3514598, 1e-12);  // 0 pixels count as one
  PixelsToPoints(254, 254, 0, 1000, 10, 10, across, down);
  EXPECT_EQ(std::pair(across, down), std::pair(0.0, 0.0));
}

}  // namespace
}  // namespace zo
