// The diagram of a demo curve drawn into a control on the screen device.

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>

#include "app/gui/DrawingOutput.h"
#include "app/geometry/Angles.h"
#include "app/gui/OffscreenApplication.h"
#include "photometry/data/DemoDatabase.h"
#include "photometry/gui/DrawPhotometricCurve.h"

namespace zo {
namespace {

class DrawPhotometricCurveTest : public test::DemoDatabaseTest {
 protected:
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }

  bool Draw(const std::string& code, const TCurveLoadOptions& options, QImage& image) {
    QWidget control;
    control.resize(image.size());
    QPainter painter(&image);
    TDrawingOutput out;
    out.InitPalettes();
    out.SetOutputDevice(kScreenDevice);
    TPolarDiagramStyle style;
    style.GridIndex = 9;
    style.Mask = 1;  // every pair is drawn whatever the caller asks
    const bool drawn = DrawPhotometricCurve(out, layer, Tables(), code, &painter, &control, options, style,
                                            [](int) { return std::string("t"); }, result);
    out.SetOutputCanvas(nullptr, nullptr);
    return drawn;
  }

  TPolarDiagramResult result;
};

// The batwing of 3000 lm, 3·K·cos g·(1 + 3 sin² g) in C0, K = 4000/7π, is
// stored every 5° and read linearly between: its largest sample, at gamma 50,
// is the maximum.
TEST_F(DrawPhotometricCurveTest, DrawsAStoredCurveWithEveryPair) {
  QImage image(300, 300, QImage::Format_RGB32);
  image.fill(qRgb(100, 100, 100));
  // The loader fills the table of a regular curve through its filters.
  TCurveLoadOptions options;
  options.ApplyFilters = true;
  ASSERT_TRUE(Draw("ZD-BAT", options, image));
  const double s = std::sin(50 * kDegToRad);
  EXPECT_NEAR(result.Maximum, 3 * 4000 / (7 * kPi) * std::cos(50 * kDegToRad) * (1 + 3 * s * s), 1e-6);
  EXPECT_EQ(result.MaximumPlane, 1);
  int cyan = 0, red = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) {
      cyan += image.pixel(x, y) == qRgb(0, 255, 255);
      red += image.pixel(x, y) == qRgb(255, 0, 0);
    }
  EXPECT_GT(cyan, 100);
  EXPECT_GT(red, 100);
}

TEST_F(DrawPhotometricCurveTest, NothingIsDrawnForAnEmptyOrMissingCode) {
  for (const char* code : {"", "NONE"}) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(qRgb(100, 100, 100));
    EXPECT_FALSE(Draw(code, {}, image)) << code;
    EXPECT_EQ(image.pixel(50, 50), qRgb(100, 100, 100));
  }
}

}  // namespace
}  // namespace zo
