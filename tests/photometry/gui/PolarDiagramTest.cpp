// The polar diagram drawn into a bitmap: black and white change places on a
// bitmap, so the background (index 0) comes out white and the texts and axes
// (index 15) black. The picture of the batwing is kept in the build folder.

#include <gtest/gtest.h>

#include <QImage>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <tuple>

#include "app/AppSettings.h"
#include "app/geometry/Angles.h"
#include "app/gui/DrawingOutput.h"
#include "app/gui/OffscreenApplication.h"
#include "photometry/PhotometryFixtures.h"
#include "photometry/gui/DrawPolarDiagram.h"

namespace zo {
namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGrid = qRgb(0, 0, 255);  // index 9
const QRgb kCyan = qRgb(0, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kMagenta = qRgb(255, 0, 255);

std::string Titles(int id) { return id == 2019 ? "Planes" : id == 2020 ? "Maximum" : "?"; }

class PolarDiagramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }

  void SetUp() override {
    saved = AppSettings().Interface;
    AppSettings().Interface.TextHeightGlb = 13;
    AppSettings().Interface.TextWidthGlb = 11;
  }
  void TearDown() override { AppSettings().Interface = saved; }

  QImage Draw(const TIntensityTable& table, const TPolarDiagramStyle& style, QSize size = {400, 400}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(100, 100, 100));
    QPainter painter(&image);
    out.InitPalettes();
    // Texts on a bitmap are sized by its share of the screen: here one to one.
    out.Screen.ScreenWidth = size.width();
    out.Screen.ScreenHeight = size.height();
    out.SetOutputDevice(kBitmapDevice);
    out.SetOutputCanvas(&painter, nullptr);
    result = DrawPolarDiagram(out, style, table, Titles);
    painter.end();
    out.SetOutputCanvas(nullptr, nullptr);
    return image;
  }
  static TPolarDiagramStyle Style() {
    TPolarDiagramStyle style;
    style.BackgroundIndex = 0;
    style.TextIndex = 15;
    style.GridIndex = 9;
    style.CurveWidth = 2;
    return style;
  }
  // A pixel of the colour within two pixels of the device point of (x, y).
  bool Near(const QImage& image, double x, double y, QRgb color) const {
    std::int32_t dx = 0, dy = 0;
    if (!out.WorldToDevice(x, y, dx, dy)) return false;
    for (int i = -2; i <= 2; ++i)
      for (int j = -2; j <= 2; ++j)
        if (image.valid(dx + i, dy + j) && image.pixel(dx + i, dy + j) == color) return true;
    return false;
  }
  // Pixels of text: glyphs are smoothed, so any dark grey counts.
  static int Dark(const QImage& image, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
  }
  static int Count(const QImage& image, QRgb color, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == color;
    return n;
  }

  TDrawingOutput out;
  TPolarDiagramResult result;
  decltype(AppSettings().Interface) saved;
};

// The batwing K·cos g·(1 + 3 sin² g cos² C), K = 4000/7π, peaks where
// sin² g = 5/9 at 16K/9 = 323.4 cd in C0 and C180: circles every 75.
TEST_F(PolarDiagramTest, TheBatwingShowsGridBothPlanesAndTitles) {
  const auto table = test::MakeTable(24, test::Batwing);
  const QImage image = Draw(*table, Style());
  image.save(QString::fromUtf8(ZO_BINARY_DIR) + "/polar-diagram-batwing.png");

  const double k = 4000 / (7 * kPi);
  EXPECT_NEAR(result.Maximum, 16 * k / 9, 0.05);
  EXPECT_EQ(result.MaximumPlane, 1);
  EXPECT_EQ(result.LegendCount, 2);

  // Grid: a column just left of the axis, above the centre where no light
  // goes, crosses the circles of radius 75, 150, 225 and 300.
  std::int32_t x = 0, y0 = 0, y1 = 0, unused = 0;
  ASSERT_TRUE(out.WorldToDevice(-10, -60, x, y0));
  ASSERT_TRUE(out.WorldToDevice(-10, -(result.Maximum - 5), unused, y1));
  int runs = 0;
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
    runs += image.pixel(x, y) == kGrid && image.pixel(x, y - 1) != kGrid;
  EXPECT_EQ(runs, 4);
  EXPECT_TRUE(Near(image, 0, 0.5 * result.Maximum, kBlack));    // the vertical axis
  EXPECT_TRUE(Near(image, -0.5 * result.Maximum, 0, kBlack));   // the horizontal axis

  // Both planes at gamma 48, C0-C180 in cyan on either side, C90-C270 in red.
  const double g = 48 * kDegToRad;
  const double c0 = test::Batwing(0, 48), c90 = test::Batwing(90, 48);
  EXPECT_TRUE(Near(image, c0 * std::sin(g), c0 * std::cos(g), kCyan));
  EXPECT_TRUE(Near(image, -c0 * std::sin(g), c0 * std::cos(g), kCyan));
  EXPECT_TRUE(Near(image, c90 * std::sin(g), c90 * std::cos(g), kRed));
  EXPECT_TRUE(Near(image, -c90 * std::sin(g), c90 * std::cos(g), kRed));
  EXPECT_EQ(Count(image, kMagenta, image.rect()), 0);  // the maximum lies in C0: no third pair

  // The two title lines: black in each band top left, and nothing of them
  // when the titles are off.
  TPolarDiagramStyle untitled = Style();
  untitled.ShowTitle = false;
  const QImage bare = Draw(*table, untitled);
  const int line = out.LinesToDeviceHeight(1);
  ASSERT_GT(line, 8);
  const QRect first(10, 3, 100, line), second(10, line + 6, 100, line);
  EXPECT_GT(Dark(image, first), 20);
  EXPECT_GT(Dark(image, second), 20);
  EXPECT_LT(Dark(bare, first) + Dark(bare, second), Dark(image, first) + Dark(image, second) - 40);

  // The legend bottom left, the last record lowest: a red box in the bottom
  // line, a cyan one in the line above it.
  EXPECT_GE(Count(image, kRed, QRect(7, 399 - line, 20, line)), 20 * (line - 3));
  EXPECT_GE(Count(image, kCyan, QRect(7, 399 - 2 * line - 2, 20, line)), 20 * (line - 3));
}

// On a printer page the background is always index 0, white on paper, the
// device limits are widened only for the drawing, and a PDF page takes the
// same drawing.
TEST_F(PolarDiagramTest, APrintedPageTakesTheSameDrawing) {
  const auto table = test::MakeTable(24, test::Batwing);
  TPolarDiagramStyle style = Style();
  style.BackgroundIndex = 9;  // ignored while printing
  QImage page(400, 400, QImage::Format_RGB32);
  page.fill(qRgb(100, 100, 100));
  {
    QPainter painter(&page);
    out.InitPalettes();
    out.SetOutputDevice(kPrinterDevice);
    out.SetPrinterOutput(&painter, {0, 0, 400, 400});
    const auto limits = std::tuple(out.DrawingLimitMin, out.DrawingLimitMaxX, out.DrawingLimitMaxY);
    result = DrawPolarDiagram(out, style, *table, Titles);
    EXPECT_EQ(std::tuple(out.DrawingLimitMin, out.DrawingLimitMaxX, out.DrawingLimitMaxY), limits);
    out.SetOutputCanvas(nullptr, nullptr);
  }
  EXPECT_EQ(page.pixel(395, 200), kWhite);
  EXPECT_GT(Count(page, kCyan, page.rect()), 100);
  EXPECT_GT(Count(page, kRed, page.rect()), 100);

  const QString pdf = QString::fromUtf8(ZO_BINARY_DIR) + "/polar-diagram-batwing.pdf";
  {
    QPdfWriter writer(pdf);
    QPainter painter(&writer);
    TDrawingOutput paper;
    paper.InitPalettes();
    paper.SetOutputDevice(kPrinterDevice);
    paper.SetPrinterOutput(&painter, {0, 0, writer.width(), writer.height()});
    EXPECT_GT(DrawPolarDiagram(paper, style, *table, Titles).Maximum, 300);
    paper.SetOutputCanvas(nullptr, nullptr);
  }
  EXPECT_GT(QFileInfo(pdf).size(), 2000);
}

TEST_F(PolarDiagramTest, AMaskOfOneDrawsOnlyTheFirstPair) {
  auto table = test::MakeTable(8, test::Batwing);
  table->Intensities[1][30] = 400;  // the maximum in C45: a third pair
  TPolarDiagramStyle style = Style();
  style.ShowLegend = false;
  EXPECT_GT(Count(Draw(*table, style), kMagenta, QRect(0, 0, 400, 400)), 0);
  style.Mask = 1;
  const QImage image = Draw(*table, style);
  EXPECT_GT(Count(image, kCyan, image.rect()), 0);
  EXPECT_EQ(Count(image, kRed, image.rect()), 0);
  EXPECT_EQ(Count(image, kMagenta, image.rect()), 0);
}

TEST_F(PolarDiagramTest, ARotationalTableDrawsOneCurveAndItsMirror) {
  const auto table = test::MakeTable(1, test::CosineDownlight);
  const QImage image = Draw(*table, Style());
  EXPECT_EQ(result.LegendCount, 1);
  const double i = 1000 / kPi * std::cos(60 * kDegToRad);
  EXPECT_TRUE(Near(image, i * std::sin(60 * kDegToRad), i * std::cos(60 * kDegToRad), kCyan));
  EXPECT_TRUE(Near(image, -i * std::sin(60 * kDegToRad), i * std::cos(60 * kDegToRad), kCyan));
  EXPECT_EQ(Count(image, kRed, image.rect()), 0);
}

TEST_F(PolarDiagramTest, AnUnusableMaximumLeavesTheCanvasUntouched) {
  for (const double value : {0.0, 5000001.0}) {
    const auto table = test::MakeTable(4, [value](double, double) { return value; });
    const QImage image = Draw(*table, Style());
    EXPECT_EQ(Count(image, qRgb(100, 100, 100), image.rect()), 400 * 400) << value;
    EXPECT_EQ(result.Maximum, value);
  }
}

}  // namespace
}  // namespace zo
