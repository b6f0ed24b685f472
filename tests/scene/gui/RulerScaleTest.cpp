#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/gui/RulerScale.h"

namespace zo {
namespace {

TEST(RulerScale, WantedIntervalsAreWholeCentimetres) {
  const double mmPerPixel = 25.4 / 96;
  EXPECT_EQ(RulerTickTargets(378, mmPerPixel), 10);  // 100.01 mm
  EXPECT_EQ(RulerTickTargets(377, mmPerPixel), 9);   // 99.75 mm
  EXPECT_EQ(RulerTickTargets(50, mmPerPixel), 3);    // 13 mm, raised to 3
  EXPECT_EQ(RulerTickTargets(40000, mmPerPixel), 5);
}

TEST(RulerScale, StepWithTheIntervalCountNearestTheWantedOne) {
  struct Case {
    double Extent;
    std::int32_t Wanted;
    double Step;
  };
  const Case cases[] = {
      {100, 10, 10},      // 10 intervals exactly
      {1, 10, 0.1},       // 10 intervals of 0.1
      {7.3, 5, 2},        // 3 of 2 and 7 of 1 are as near: the first wins
      {37, 4, 10},        // 3 intervals, nearer than 2 of 15 or 7 of 5
      {-100, 10, 10},     // the extent's sign does not matter
      {1e8, 5, 2e7},      // every step would give too many intervals
      {0.0025, 3, 0.001}, // 2 of 0.001 against 25 of 0.0001
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ChooseRulerStep(c.Extent, c.Wanted), c.Step) << c.Extent;
  }
}

TEST(RulerScale, DecimalsShowTheStep) {
  const std::pair<double, std::int32_t> cases[] = {{1000, 0}, {15, 0}, {10, 0}, {1, 0},     {0.5, 1},
                                                   {0.2, 1},  {0.1, 1}, {0.05, 2}, {0.01, 2}, {0.001, 3},
                                                   {0.0001, 4}};
  for (const auto& [step, decimals] : cases) EXPECT_EQ(RulerDecimals(step), decimals) << step;
}

TEST(RulerScale, LabelsDropTheLeadingZero) {
  struct Case {
    double Value;
    std::int32_t Decimals;
    const char* Text;
  };
  const Case cases[] = {{0.5, 1, ".5"},   {-0.5, 1, "-.5"},       {0, 0, "0"},     {1e-7, 2, "0"},
                        {10, 0, "10"},    {0.4, 0, "0"},          {0.6, 0, "1"},   {-12.25, 2, "-12.25"},
                        {2.5, 1, "2.5"},  {-0.001, 3, "-.001"},   {100, 0, "100"}, {-1, 1, "-1.0"}};
  for (const Case& c : cases) EXPECT_EQ(FormatRulerLabel(c.Value, c.Decimals), c.Text) << c.Value;
}

std::vector<std::string> Labels(const std::vector<TRulerTick>& ticks) {
  std::vector<std::string> labels;
  for (const TRulerTick& tick : ticks) {
    if (!tick.Label.empty()) labels.push_back(tick.Label);
  }
  return labels;
}

TEST(RulerScale, TenCentimetreRulerOverAHundredUnits) {
  const std::vector<TRulerTick> ticks = RulerTicks(0, 100, 378, 10);
  ASSERT_EQ(ticks.size(), 101u);
  EXPECT_EQ(Labels(ticks),
            (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
  // One unit is 3.78 pixels: 5 lands on 18.9, 10 on 37.8, 100 on 378.
  EXPECT_EQ(ticks[5].Pixel, 19);
  EXPECT_EQ(ticks[5].Mark, TRulerMark::Medium);
  EXPECT_EQ(ticks[10].Pixel, 38);
  EXPECT_EQ(ticks[10].Mark, TRulerMark::Long);
  EXPECT_EQ(ticks[1].Mark, TRulerMark::Short);
  EXPECT_EQ(ticks[100].Pixel, 378);
  EXPECT_EQ(std::count_if(ticks.begin(), ticks.end(), [](const TRulerTick& t) { return t.Mark == TRulerMark::Medium; }),
            10);
}

TEST(RulerScale, BackwardAndNegativeWindows) {
  // Backwards, the ticks run from the other end.
  const std::vector<TRulerTick> backward = RulerTicks(100, 0, 378, 10);
  ASSERT_EQ(backward.size(), 101u);
  EXPECT_EQ(backward.front().Label, "0");
  EXPECT_EQ(backward.front().Pixel, 378);
  EXPECT_EQ(backward.back().Label, "100");
  EXPECT_EQ(backward.back().Pixel, 0);
  // -1..1 wanting 4: step .5 with one decimal, ticks every .05.
  const std::vector<TRulerTick> around = RulerTicks(-1, 1, 200, 4);
  EXPECT_EQ(around.size(), 41u);
  EXPECT_EQ(Labels(around), (std::vector<std::string>{"-1.0", "-.5", "0", ".5", "1.0"}));
  // A window that does not start on a tick: 3.3..7.7 wanting 4, step 1.
  const std::vector<TRulerTick> offset = RulerTicks(3.3, 7.7, 440, 4);
  EXPECT_EQ(Labels(offset), (std::vector<std::string>{"4", "5", "6", "7"}));
  EXPECT_EQ(offset.front().Pixel, 0);  // 3.3 itself
  EXPECT_EQ(offset[7].Pixel, 70);      // 4.0 is 0.7 units of 100 pixels in
}

TEST(RulerScale, DegenerateWindowsDrawNoTicks) {
  EXPECT_TRUE(RulerTicks(5, 5, 300, 5).empty());
  EXPECT_TRUE(RulerTicks(0, 5e-7, 300, 5).empty());
  EXPECT_TRUE(RulerTicks(0, 3e9, 300, 5).empty());
  EXPECT_TRUE(RulerTicks(0, 100, 0, 5).empty());
}

}  // namespace
}  // namespace zo
