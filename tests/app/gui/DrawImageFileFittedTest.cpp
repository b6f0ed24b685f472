#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <fstream>

#include "TempFolder.h"
#include "app/gui/DrawImageFileFitted.h"
#include "app/gui/FitImageSize.h"
#include "app/gui/OffscreenApplication.h"

namespace zo {
namespace {

TEST(FitImageSizeTest, KeepsTheProportionsInsideTheBox) {
  struct TCase {
    QSize picture, box, fitted;
  };
  for (const TCase& c : {TCase{{20, 10}, {40, 40}, {40, 20}},    // wide: the box width
                         TCase{{10, 20}, {40, 40}, {20, 40}},    // tall: the box height
                         TCase{{30, 10}, {10, 10}, {10, 3}},     // 3.33 truncated
                         TCase{{100, 60}, {50, 20}, {33, 20}},   // the box is the wider: its height
                         TCase{{3, 3}, {2, 5}, {2, 2}},          // shrunk
                         TCase{{640, 480}, {164, 123}, {164, 123}},  // exactly 123 high, not 122.99...
                         TCase{{0, 10}, {40, 30}, {0, 30}},      // no width: a line as high as the box
                         TCase{{10, 10}, {0, 5}, {0, 0}},
                         TCase{{10, 0}, {40, 30}, {40, 30}}}) {  // no height: the whole box
    SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " in " << c.box.width()
                                    << "x" << c.box.height());
    EXPECT_EQ(FitImageSize(c.picture, c.box), c.fitted);
  }
}

// Every picture up to 120 x 120 in boxes of several shapes against the
// largest rectangle of the picture's proportions inside the box, worked out
// in whole numbers: the scale is the smaller of box width / picture width
// and box height / picture height, and each side is cut to whole pixels.
TEST(FitImageSizeTest, IsTheLargestRectangleOfThePicturesShapeInTheBox) {
  const QSize boxes[] = {{164, 123}, {100, 100}, {1, 1}, {37, 91}, {640, 1}, {333, 250}};
  int checked = 0;
  for (const QSize& box : boxes) {
    const long long bw = box.width(), bh = box.height();
    for (int pw = 0; pw <= 120; ++pw) {
      for (int ph = 1; ph <= 120; ++ph) {
        // Scale bw / pw when bw / pw <= bh / ph, else bh / ph.
        const bool byWidth = bw * ph <= bh * pw;
        const QSize expected = byWidth ? QSize(static_cast<int>(bw), static_cast<int>(bw * ph / pw))
                                       : QSize(static_cast<int>(bh * pw / ph), static_cast<int>(bh));
        const QSize fitted = FitImageSize({pw, ph}, box);
        if (fitted != expected)
          ADD_FAILURE() << pw << "x" << ph << " in " << bw << "x" << bh << ": " << fitted.width() << "x"
                        << fitted.height() << ", not " << expected.width() << "x" << expected.height();
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 6 * 121 * 120);
}

class DrawImageFileFittedTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }
  void SetUp() override {
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Saved as PNG under a JPEG name: the format comes from the content.
    ASSERT_TRUE(picture.save(QString::fromStdString(File("pic.jpg")), "PNG"));
    std::ofstream(File("notes.jpg")) << "no picture here";
    canvas.fill(Qt::white);
  }
  std::string File(const char* name) const { return (folder.path() / name).string(); }

  test::TempFolder folder;
  QImage canvas{60, 60, QImage::Format_RGB32};
};

TEST_F(DrawImageFileFittedTest, FillsTheRectangleBlackAndDrawsThePictureFittedAtItsCorner) {
  QPainter painter(&canvas);
  // Rectangle 39 x 39 at (5, 5): the box is 40 x 40, the 2:1 picture 40 x 20.
  ASSERT_TRUE(DrawImageFileFitted(File("pic.jpg"), &painter, QRect(5, 5, 39, 39), QPainter::CompositionMode_SourceOver));
  EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
  painter.end();
  EXPECT_EQ(canvas.pixel(5, 5), QColor(Qt::red).rgb());
  EXPECT_EQ(canvas.pixel(43, 24), QColor(Qt::red).rgb());
  EXPECT_EQ(canvas.pixel(44, 24), QColor(Qt::red).rgb());  // the box is one pixel wider than the rectangle
  EXPECT_EQ(canvas.pixel(20, 25), QColor(Qt::black).rgb());
  EXPECT_EQ(canvas.pixel(43, 43), QColor(Qt::black).rgb());
  EXPECT_EQ(canvas.pixel(44, 43), QColor(Qt::white).rgb());  // outside the rectangle and below the picture
  EXPECT_EQ(canvas.pixel(4, 5), QColor(Qt::white).rgb());
}

TEST_F(DrawImageFileFittedTest, DrawsInTheGivenModeAndRestoresThePainters) {
  QPainter painter(&canvas);
  painter.setCompositionMode(QPainter::CompositionMode_Xor);
  // Destination mode keeps what is there: the black fill.
  ASSERT_TRUE(DrawImageFileFitted(File("pic.jpg"), &painter, QRect(0, 0, 20, 20), QPainter::CompositionMode_Destination));
  EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_Xor);
  painter.end();
  EXPECT_EQ(canvas.pixel(2, 2), QColor(Qt::black).rgb());
}

TEST_F(DrawImageFileFittedTest, RefusesWithoutPainterFileOrPictureAndDrawsNothing) {
  QPainter painter(&canvas);
  const QRect rect(0, 0, 30, 30);
  EXPECT_FALSE(DrawImageFileFitted(File("pic.jpg"), nullptr, rect, QPainter::CompositionMode_SourceOver));
  EXPECT_FALSE(DrawImageFileFitted(File("missing.jpg"), &painter, rect, QPainter::CompositionMode_SourceOver));
  EXPECT_FALSE(DrawImageFileFitted(File("notes.jpg"), &painter, rect, QPainter::CompositionMode_SourceOver));
  EXPECT_FALSE(DrawImageFileFitted(folder.path().string(), &painter, rect, QPainter::CompositionMode_SourceOver));
  painter.end();
  EXPECT_EQ(canvas.pixel(1, 1), QColor(Qt::white).rgb());
}

}  // namespace
}  // namespace zo
