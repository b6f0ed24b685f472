// Where a view label goes when the luminaire's parts or other labels take
// its first place, and the colour it is written in.

#include <gtest/gtest.h>

#include <vector>

#include "ui/gui/ViewLabels.h"

namespace zo {
namespace {

TEST(ViewLabelsTest, ALabelMovesTheShortestWayOffWhatIsTakenAndStaysInTheView) {
  const QRect view(0, 0, 400, 200);
  const QRect label(100, 90, 40, 20);  // rows 90..109
  const struct {
    const char* name;
    std::vector<QRect> taken;
    QRect expected;
  } cases[] = {
      {"nothing in the way", {}, label},
      // A part over rows 80..119: just below it beats just above it (rows 70..89, as far).
      {"below a part", {QRect(0, 80, 400, 40)}, QRect(100, 120, 40, 20)},
      // Below is the view's edge: above.
      {"above a part on the bottom", {QRect(0, 80, 400, 120)}, QRect(100, 60, 40, 20)},
      // A part the view's height across columns 90..149: right of it, tried before left.
      {"beside a tall part", {QRect(90, 0, 60, 200)}, QRect(150, 90, 40, 20)},
      // Everything taken: pulled inside the view where it stood.
      {"no room at all", {view}, label},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceLabelBeside(label, c.taken, view), c.expected) << c.name;
  // A label first put past the view's corner comes back inside it.
  EXPECT_EQ(PlaceLabelBeside(QRect(380, 190, 40, 20), {view}, view), QRect(360, 180, 40, 20));
}

TEST(ViewLabelsTest, LabelsAreWhiteOnDarkViewsAndBlackOnLightOnes) {
  EXPECT_EQ(LabelTextColour(QColor(0x4B, 0x4B, 0x4D)), QColor(Qt::white));
  EXPECT_EQ(LabelTextColour(QColor(Qt::black)), QColor(Qt::white));
  EXPECT_EQ(LabelTextColour(QColor(220, 228, 236)), QColor(Qt::black));
  // Mid grey #777 reads better in black (contrast 4.7) than in white (4.5).
  EXPECT_EQ(LabelTextColour(QColor(0x77, 0x77, 0x77)), QColor(Qt::black));
}

}  // namespace
}  // namespace zo
