/*
 * Checks the choices behind a polar diagram of an intensity table: the spacing of its circles, the
 * plane that holds the maximum, and the half-planes and legend drawn for it. FindGridMaximum
 * reports its plane counted from 1, and PolarLayout takes the maximum plane in the same counting.
 */
#include <gtest/gtest.h>

#include "photometry/PolarDiagramLayout.h"

namespace zo {
namespace {

TEST(PolarDiagramLayout, CircleSpacingFollowsTheMaximum) {
  // The pairs sit on both sides of several limits, and a limit belongs to the lower range: 1000
  // still gives 150, 1000.1 already 500.
  const std::pair<double, double> cases[] = {{80, 15},      {100, 15},     {100.5, 25},      {300, 50},
                                             {1000, 150},   {1000.1, 500}, {45000, 8000},    {1000000, 150000},
                                             {1000001, 200000}};
  for (const auto& [maximum, step] : cases) EXPECT_EQ(GridStep(maximum), step) << maximum;
}

TEST(PolarDiagramLayout, FirstPlaneAndGammaWinTies) {
  auto table = std::make_unique<TIntensityTable>();
  table->PlaneCount = 3;
  table->Intensities[1][40] = 7;
  table->Intensities[2][10] = 7;
  table->Intensities[1][50] = 7;
  // Index 1 is plane 2. It wins although index 2 reaches the same 7 at a smaller gamma, so plane
  // order counts before gamma.
  EXPECT_EQ(FindGridMaximum(*table).Plane, 2);
  EXPECT_EQ(FindGridMaximum(*table).Value, 7);
  table->Intensities[0][0] = -1;  // planes beyond PlaneCount are not looked at
  table->Intensities[3][0] = 99;
  EXPECT_EQ(FindGridMaximum(*table).Value, 7);
}

TEST(PolarDiagramLayout, SlotsAndLegendByPlaneCountAndMaximumPlane) {
  struct TCase {
    int planes, maximumPlane;
    std::vector<int> slots;
    std::vector<std::string> labels;
  };
  // A maximum outside the two main planes adds a third pair: plane 14 of 24 stands at 13 · 15 =
  // 195°, so 15 and 195 are appended. With four planes the maximum lies in a main pair, and only
  // that label gets the mark.
  const TCase cases[] = {
      {1, 1, {0}, {"C 0°-180°"}},
      {2, 2, {0, 90}, {"C 0°-180°", "C 90°-270°"}},
      {4, 2, {0, 180, 90, 270}, {"C 0°-180°", "C 90°-270° max *"}},
      {4, 3, {0, 180, 90, 270}, {"C 0°-180° max *", "C 90°-270°"}},
      {8, 2, {0, 180, 90, 270, 45, 225}, {"C 0°-180°", "C 90°-270°", "C 45 - 225 max *"}},
      {5, 2, {0, 180, 90, 270, 60, 240}, {"C 0°-180°", "C 90°-270°", "C 60 - 240 max *"}},  // odd: 360/6
      {24, 14, {0, 180, 90, 270, 15, 195}, {"C 0°-180°", "C 90°-270°", "C 15 - 195 max *"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.planes << " planes, maximum in " << c.maximumPlane);
    const TPolarLayout layout = PolarLayout(c.planes, c.maximumPlane);
    EXPECT_EQ(layout.Slots, c.slots);
    std::vector<std::string> labels;
    for (const TLegendRecord& record : layout.Legend) labels.push_back(record.Label);
    EXPECT_EQ(labels, c.labels);
  }
  const TPolarLayout full = PolarLayout(8, 2);
  EXPECT_EQ(full.Legend[2].AnchorC, 45);
  EXPECT_EQ(full.Legend[2].AnchorGamma, 30);
  EXPECT_EQ(full.Legend[1].AnchorGamma, 110);
  EXPECT_EQ(full.Legend[2].ColorIndex, 13);
}

}  // namespace
}  // namespace zo
